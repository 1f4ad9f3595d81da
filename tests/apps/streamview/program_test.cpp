// streamview as a whole: the real binary in a scratch folder with a fixture image, on the test
// display. The program is held right after chosen frames, so the screenshots show exactly those
// frames.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/tga_bytes.h"

namespace {

// Green ground; the arrows point along +x (red 128) except in cell 0 (red 37) and cell 11
// (red 64), whose values show in the console lines.
std::string groundImage() {
    return tga24(32, 32, [](int s) { return Rgb8{s == 0 ? 37 : s == 11 ? 64 : 128, 255, 0}; });
}

// Starts the program held after its first frame.
bool startHeldAfterFirstFrame(ProgramRun& run) {
    run.startHeldAfter = 1;
    return run.start();
}

// The window as frame `frame` left it: the program stands after that frame while the shot is
// taken, and goes on to the next hold.
ScreenImage shotAtFrame(ProgramRun& run, long long frame) {
    EXPECT_TRUE(run.holdAfterFrame(frame, 30.0)) << "the program did not reach frame " << frame;
    return run.screenshot();
}

class StreamviewProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!displayAvailable()) {
            GTEST_SKIP() << "no X display";
        }
    }
};

bool brightGround(const ScreenPixel& p) { return p.g > 240 && p.b < 20; }
bool dimGround(const ScreenPixel& p) { return p.g >= 95 && p.g <= 110 && p.b < 20; }
// Particles and their tails are grey to white; ground and arrows are not.
bool particleColour(const ScreenPixel& p) {
    return p.r > 100 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12;
}

TEST_F(StreamviewProgram, ConsoleGroundBrightnessAndMovingParticles) {
    ProgramRun run("streamview");
    run.addFile("32_sample4.tga", groundImage());
    ASSERT_TRUE(startHeldAfterFirstFrame(run));
    ASSERT_FALSE(run.findWindow("^camera class.s $").empty());

    ScreenImage first = shotAtFrame(run, 1);
    ScreenImage frame40 = shotAtFrame(run, 40);
    ScreenImage frame80 = shotAtFrame(run, 80);
    run.resumeFrames();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(frame40.empty());
    ASSERT_FALSE(frame80.empty());

    std::vector<std::string> expected = {
        "push: -0.0909091",
        "loading 32_sample4.tga   complete",
        "bob:37",
        "bob:0.0246399",
        "temp_x:0.999696 temp_z:-0.0246374",
        "0.0999981",    // cell 11, red 64: z, then x
        "0.000616003",
    };
    EXPECT_EQ(run.lines(), expected);

    // The ground takes the colour the arrows and particles leave behind: white only at first.
    EXPECT_GT(first.count(brightGround), 20000);
    EXPECT_EQ(first.count(dimGround), 0);
    EXPECT_EQ(frame40.count(brightGround), 0);
    EXPECT_GT(frame40.count(dimGround), 20000);

    // Nothing but the particles changes between frames 40 and 80 while no key is held.
    int changed = frame40.differingPixels(frame80);
    EXPECT_GT(changed, 200);
    int unexplained = 0;
    for (int y = 0; y < frame40.height; ++y) {
        for (int x = 0; x < frame40.width; ++x) {
            ScreenPixel a = frame40.at(x, y);
            ScreenPixel b = frame80.at(x, y);
            bool differs = a.r != b.r || a.g != b.g || a.b != b.b;
            if (differs && !particleColour(a) && !particleColour(b)) {
                ++unexplained;
            }
        }
    }
    EXPECT_EQ(unexplained, 0);

    EXPECT_TRUE(run.running());
}

// Images the field cannot use, or too small for 1000 particles: one line says so and the viewer
// keeps drawing frames.
TEST_F(StreamviewProgram, KeepsRunningWithUnusableOrSmallImages) {
    std::string bits32 = tga(2, 32, 32, 32, Bytes(32 * 32 * 4, 0x40));
    const std::string scale = "bob:0.0246399";
    const std::string trig = "temp_x:0.999696 temp_z:-0.0246374";
    const std::string noData = "flow field: the image has no 24-bit pixel data, no arrows and no particles";
    struct Case {
        const char* name;
        std::string image;  // empty: no file
        std::vector<std::string> lines;
    } cases[] = {
        {"missing", "", {"push: -0.0909091", "loading 32_sample4.tga   file not found", noData, scale, trig}},
        {"32-bit", bits32, {"push: -0.0909091", "loading 32_sample4.tga   complete", noData, scale, trig}},
        {"3 x 3",
         tga24(3, 3, [](int) { return Rgb8{128, 255, 0}; }),
         {"push: -0.0909091", "loading 32_sample4.tga   complete", "bob:128", scale, trig,
          "flow field: only 9 cells, particles are released into existing cells only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run("streamview");
        if (!c.image.empty()) {
            run.addFile("32_sample4.tga", c.image);
        }
        run.startHeldAfter = 1100;
        ASSERT_TRUE(run.start());
        EXPECT_TRUE(run.holdAfterFrame(1100, 120.0)) << "the program did not draw 1100 frames";
        EXPECT_EQ(run.lines(), c.lines);
        run.resumeFrames();
        EXPECT_TRUE(run.waitFrames(1));
        EXPECT_TRUE(run.running());
    }
}

}  // namespace
