// The Debian package, built with cpack from this build and unpacked with dpkg -x into a scratch
// root (never into the machine's own folders): its control fields and lintian's verdict, the
// unpacked tools at work, and the unpacked gridroute finding its data files from any folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/tool_run.h"

namespace {

const std::string version = VIEWERS_VERSION;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

std::string scratchFolder(const char* what) {
    std::string pattern = "/tmp/package-test-" + std::string(what) + "-XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}

// The number after `label` on the first line that holds it; -1 when there is none.
long numberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + label.size(), nullptr, 10);
}

class Package : public testing::Test {
protected:
    // One package for all tests: made once, unpacked once.
    static std::string scratch;   // cpack's folder, the .deb, the unpacked root
    static std::string deb;
    static std::string root;
    static std::string failure;   // why the package could not be made, if it could not

    static void SetUpTestSuite() {
        scratch = scratchFolder("deb");
        if (scratch.empty()) {
            failure = "cannot make a scratch folder";
            return;
        }
        Outcome made = run(CPACK_COMMAND, "-G DEB --config '" CPACK_CONFIG "' -B '" + scratch + "'");
        deb = scratch + "/mazeviewers_" + version + "_amd64.deb";
        if (made.status != 0 || !exists(deb)) {
            failure = "cpack failed:\n" + made.out;
            return;
        }
        root = scratch + "/root";
        Outcome unpacked = run("dpkg", "-x '" + deb + "' '" + root + "'");
        if (unpacked.status != 0) failure = "dpkg -x failed:\n" + unpacked.out;
    }
    static void TearDownTestSuite() {
        if (!scratch.empty()) std::system(("rm -rf '" + scratch + "'").c_str());
    }
    void SetUp() override { ASSERT_TRUE(failure.empty()) << failure; }
};

std::string Package::scratch;
std::string Package::deb;
std::string Package::root;
std::string Package::failure;

}  // namespace

// The control fields, Depends worked out from the shared libraries, the files a Debian package
// carries, and no error from lintian.
TEST_F(Package, FieldsFilesAndLintian) {
    struct Field {
        const char* name;
        std::string expected;  // the whole value, or "" for any non-empty value
    } fields[] = {{"Package", "mazeviewers"}, {"Version", version}, {"Maintainer", ""}, {"Description", ""}};
    for (const Field& f : fields) {
        Outcome o = run("dpkg-deb", "-f '" + deb + "' " + f.name);
        EXPECT_EQ(o.status, 0) << o.out;
        if (f.expected.empty()) {
            EXPECT_GT(o.out.size(), 1u) << f.name;
        } else {
            EXPECT_EQ(o.out, f.expected + "\n") << f.name;
        }
    }
    Outcome depends = run("dpkg-deb", "-f '" + deb + "' Depends");
    for (const char* library : {"libc6", "libstdc++6", "libglut", "libcairo2", "libgif"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << library << " missing from " << depends.out;

    for (const char* file :
         {"usr/share/doc/mazeviewers/copyright", "usr/share/doc/mazeviewers/changelog.gz",
          "usr/share/man/man1/mazegen.1.gz", "usr/share/man/man1/searchcompare.1.gz",
          "usr/share/man/man1/datagen.1.gz", "usr/share/man/man1/flowgen.1.gz", "usr/share/man/man1/gridroute.1.gz",
          "usr/share/man/man1/tilewalk.1.gz", "usr/share/man/man1/streamview.1.gz",
          "usr/share/man/man1/lookaround.1.gz", "usr/bin/lookaround", "usr/bin/tilewalk", "usr/bin/streamview",
          "usr/libexec/mazeviewers/lookaround",
          "usr/share/mazeviewers/maze1.obj", "usr/share/mazeviewers/32_sample4.tga"})
        EXPECT_TRUE(exists(root + "/" + file)) << file;

    Outcome lintian = run("lintian", "--fail-on error '" + deb + "'");
    EXPECT_EQ(lintian.status, 0) << lintian.out;
    EXPECT_EQ(lintian.out.find("\nE: "), std::string::npos) << lintian.out;
}

// The installed viewers' launchers answer --help and --version themselves, without starting
// the program (which would open a window and ask its questions), and without a display say so
// in one line instead of starting a program that cannot open its window.
TEST_F(Package, LaunchersAnswerThemselves) {
    for (const std::string viewer : {"gridroute", "tilewalk", "streamview", "lookaround"}) {
        const std::string launcher = root + "/usr/bin/" + viewer;
        Outcome o = run(launcher, "--version < /dev/null");
        EXPECT_EQ(o.status, 0) << viewer;
        EXPECT_EQ(o.out, viewer + " (mazeviewers) " + version + "\n");
        o = run(launcher, "--help < /dev/null");
        EXPECT_EQ(o.status, 0) << viewer;
        EXPECT_EQ(o.out.rfind("Usage: " + viewer + " [-display NAME]\n", 0), 0u) << o.out;
        EXPECT_NE(o.out.find("See man " + viewer), std::string::npos) << o.out;
        o = run("env", "-u DISPLAY '" + launcher + "' < /dev/null");
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_EQ(o.out, viewer + ": needs a display, and DISPLAY is not set; to run it without a screen use a "
                                  "virtual display: see DISPLAY in man " + viewer + "\n");
    }
}

// A launcher's --help names the folder its data files were really installed in: /usr/share/mazeviewers
// from the package, share/mazeviewers under any other prefix given to cmake --install, whatever
// prefix the build was configured with.
TEST_F(Package, HelpNamesTheInstalledDataFolder) {
    const std::string other = scratch + "/other-prefix";
    Outcome installed = run(CMAKE_COMMAND, "--install '" BUILD_DIR "' --prefix '" + other + "'");
    ASSERT_EQ(installed.status, 0) << installed.out;
    for (const std::string& prefix : {root + "/usr", other}) {
        SCOPED_TRACE(prefix);
        const std::string data = prefix + "/share/mazeviewers";
        ASSERT_TRUE(exists(data + "/maze1.obj"));
        for (const std::string viewer : {"gridroute", "tilewalk", "streamview", "lookaround"}) {
            Outcome o = run(prefix + "/bin/" + viewer, "--help < /dev/null");
            EXPECT_EQ(o.status, 0) << viewer;
            EXPECT_NE(o.out.find("otherwise from the installed ones (" + data + ").\n"), std::string::npos) << o.out;
            EXPECT_EQ(o.out.find("/usr/local"), std::string::npos) << o.out;
        }
    }
}

// The unpacked tools: their version, a generated maze searched, a batch over a text grid.
TEST_F(Package, UnpackedToolsRun) {
    const std::string bin = root + "/usr/bin/";
    const std::string work = scratchFolder("tools");
    ASSERT_FALSE(work.empty());
    for (const char* tool : {"mazegen", "searchcompare", "flowgen", "datagen"}) {
        Outcome o = run(bin + tool, "--version");
        EXPECT_EQ(o.status, 0) << tool;
        EXPECT_EQ(o.out, std::string(tool) + " (mazeviewers) " + version + "\n");
    }

    Outcome maze = run(bin + "mazegen", "--cells 8 --seed 3 --loops 4 '" + work + "/m.obj'");
    EXPECT_EQ(maze.status, 0) << maze.out;
    EXPECT_NE(fileText(work + "/m.obj").find("\nf "), std::string::npos);
    Outcome field = run(bin + "flowgen", "'" + work + "/m.obj' '" + work + "/m.tga'");
    EXPECT_EQ(field.status, 0) << field.out;
    EXPECT_EQ(field.out.compare(0, 10, "goal cell "), 0) << field.out;
    Outcome table = run(bin + "searchcompare", "'" + work + "/m.obj'");
    EXPECT_EQ(table.status, 0) << table.out;
    EXPECT_NE(table.out.find("A* Breaking Ties"), std::string::npos) << table.out;

    std::ofstream(work + "/grid.txt") << "......\n.##.#.\n......\n";
    std::ofstream(work + "/grid.scen") << "version 1\n0\tgrid.txt\t6\t3\t0\t0\t5\t2\t7\n1\tgrid.txt\t6\t3\t0\t2\t5\t0\t7\n";
    Outcome batch = run(bin + "searchcompare", "--scen '" + work + "/grid.scen' --threads 1 --csv '" + work +
                                                   "/rows.csv' '" + work + "/grid.txt'");
    EXPECT_EQ(batch.status, 0) << batch.out;
    std::istringstream rows(fileText(work + "/rows.csv"));
    std::string line;
    int found = 0, lines = 0;
    while (std::getline(rows, line)) {
        ++lines;
        found += line.find(",yes,") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1 + 2 * 4) << fileText(work + "/rows.csv");
    EXPECT_EQ(found, 2 * 4);
    std::system(("rm -rf '" + work + "'").c_str());
}

// The unpacked gridroute, started from a folder without data files, reads the installed ones; a
// maze of the user's own in the working folder wins over the installed one of that name.
TEST_F(Package, UnpackedGridrouteFindsItsData) {
    if (!displayAvailable()) GTEST_SKIP() << "no X display";
    const std::string gridroute = root + "/usr/bin/gridroute";
    struct Case {
        const char* what;
        bool ownMaze;
    } cases[] = {{"from an empty folder", false}, {"from a folder with the user's maze3.obj", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long expectedTiles = 3364;  // the installed maze3 at level of detail 0.5: 58 x 58 tiles
        ProgramRun program(gridroute);
        if (c.ownMaze) {
            const std::string work = scratchFolder("maze");
            Outcome own = run(root + "/usr/bin/mazegen", "--cells 5 --tile-size 0.5 '" + work + "/maze3.obj'");
            ASSERT_EQ(own.status, 0) << own.out;
            expectedTiles = numberAfter(own.out.substr(own.out.find("board at tile size 0.5:")), "= ");
            program.addFile("maze3.obj", fileText(work + "/maze3.obj"));
            std::system(("rm -rf '" + work + "'").c_str());
        }
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.writeInput("3\n0.5\n"));
        ASSERT_TRUE(program.waitForLine("initialising lighting lighting", 30.0)) << program.text() << program.errorText();
        const std::string out = program.text();
        EXPECT_EQ(out.find("no file of that name"), std::string::npos) << out;
        EXPECT_EQ(numberAfter(out, "grid size::"), expectedTiles) << out;
        // The user's folder holds no file.tga: the program runs there all the same.
        EXPECT_NE(out.find(c.ownMaze ? "loading file.tga   file not found" : "loading file.tga   complete"),
                  std::string::npos)
            << out;
        EXPECT_TRUE(program.running());
        program.stop();
        EXPECT_EQ(program.errorText().find("Sanitizer"), std::string::npos) << program.errorText();
    }
}
