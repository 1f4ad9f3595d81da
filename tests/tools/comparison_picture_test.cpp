// searchcompare's picture and animation, read back (the PNG with cairo, the GIF with giflib)
// and checked tile by tile against the engine's own boards, searched here the way gridroute
// searches them.
#include <gtest/gtest.h>

#include <cairo.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "core/quiet_stream.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tests/support/gridroute_start.h"
#include "tests/support/tool_run.h"
#include "tests/support/xml_check.h"
#include "tools/comparepic/comparison_drawing.h"
#include "tools/comparepic/picture_palette.h"
#include "tools/comparepic/picture_pieces.h"
#include "tools/searchkit/search_runs.h"

namespace {

const std::string runDir = VIEWERS_RUN_DIR;

bool fileExists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

long fileSize(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? long(s.st_size) : -1;
}

struct Colour {
    int r = 0, g = 0, b = 0;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Colour& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// gridroute's tile colours as picture bytes: each channel times 255, rounded to the nearest.
enum Shade { Free, Blocked, Reached, Path, Start, Goal };
const Colour kShadeColours[] = {
    {77, 77, 102},   // free (0.3, 0.3, 0.4)
    {51, 51, 77},    // blocked (0.2, 0.2, 0.3)
    {89, 128, 26},   // reached (0.35, 0.5, 0.1)
    {255, 255, 0},   // path
    {0, 255, 0},     // start
    {255, 0, 0},     // goal
};
// The light palette's: white free, black blocked, and the search's colours far apart in lightness.
const Colour kLightColours[] = {
    {255, 255, 255}, {0, 0, 0}, {173, 216, 255}, {235, 130, 0}, {0, 130, 60}, {150, 0, 50},
};
const char* const kShadeNames[] = {"free", "blocked", "reached", "path", "start", "goal"};

// An RGB picture, row 0 at the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<Colour> pixels;
    Colour at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture readPng(const std::string& path) {
    Picture p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < p.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < p.width; ++x) {
                p.pixels.push_back(Colour{int(row[x] >> 16 & 255), int(row[x] >> 8 & 255), int(row[x] & 255)});
            }
        }
    }
    cairo_surface_destroy(s);
    return p;
}

// What a GIF holds besides its pictures.
struct AnimationFacts {
    bool read = false;
    int frames = 0;
    std::vector<int> delays;  // hundredths of a second
    std::vector<Colour> palette;
    bool loops = false;
    bool onlyKeptFrames = true;  // every frame leaves the picture for the next one to draw over
};

// Reads a GIF and hands every frame to `shown` as a viewer shows it: drawn over the frames
// before it, its transparent pixels letting them through.
AnimationFacts readGif(const std::string& path, const std::function<void(int, const Picture&)>& shown) {
    AnimationFacts facts;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return facts;
    if (DGifSlurp(gif) != GIF_OK || gif->SColorMap == nullptr) {
        DGifCloseFile(gif, &error);
        return facts;
    }
    facts.read = true;
    const ColorMapObject* global = gif->SColorMap;
    for (int i = 0; i < global->ColorCount; ++i) {
        facts.palette.push_back(Colour{global->Colors[i].Red, global->Colors[i].Green, global->Colors[i].Blue});
    }
    Picture canvas;
    canvas.width = gif->SWidth;
    canvas.height = gif->SHeight;
    canvas.pixels.assign(size_t(canvas.width) * size_t(canvas.height), Colour{-1, -1, -1});
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1) {
                facts.loops = true;
            }
        }
        GraphicsControlBlock control;
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        facts.delays.push_back(control.DelayTime);
        facts.onlyKeptFrames = facts.onlyKeptFrames &&
                               (control.DisposalMode == DISPOSAL_UNSPECIFIED || control.DisposalMode == DISPOSE_DO_NOT);
        if (!shown) continue;
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : global;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
                const int cx = d.Left + x, cy = d.Top + y;
                if (index == control.TransparentColor || cx >= canvas.width || cy >= canvas.height) continue;
                const GifColorType c = map->Colors[std::min(index, map->ColorCount - 1)];
                canvas.pixels[size_t(cy) * size_t(canvas.width) + size_t(cx)] = Colour{c.Red, c.Green, c.Blue};
            }
        }
        shown(i, canvas);
    }
    facts.frames = gif->ImageCount;
    DGifCloseFile(gif, &error);
    return facts;
}

// One method searched here as gridroute searches it (the goal, then a restart at the start,
// then a step per displayed frame), on its own board.
struct MethodRun {
    TileBoard board;
    QuietStream quiet;
    PathSearch search{SearchStyle::Gridroute};
    int frames = 0;  // displayed frames stepped
    // The last step opened the goal from a new neighbour (its parent changed) and went on: a step
    // paints the goal first, so in that frame it shows the reached colour that opening gave it.
    bool goalOpenedLast = false;
    std::vector<bool> path;  // tiles on the path, after stepTo

    MethodRun(const ObjModel& model, float tileSize, SearchMethod method, int start, int goal, int stepsPerFrame) {
        buildBoard(board, model, tileSize, SearchStyle::Gridroute);
        startLikeGridroute(search, board, quiet, method, start, goal, stepsPerFrame);
    }
    void stepTo(int frame) {
        while (frames < frame) stepOnce();
        findPath();
    }
    void finish() {
        while (search.running) stepOnce();
        findPath();
    }
    void stepOnce() {
        const int parentBefore = board.isTile(search.goal) ? board.tiles[search.goal].parent : -1;
        search.step();
        frames += 1;
        goalOpenedLast = board.isTile(search.goal) && search.outcome == SearchOutcome::Running &&
                         board.tiles[search.goal].parent != parentBefore;
    }
    // The path: the goal and its parents, once the goal is reached.
    void findPath() {
        path.assign(size_t(board.tileCount()), false);
        if (search.outcome != SearchOutcome::GoalReached) return;
        int steps = 0;
        for (int p = search.goal; board.isTile(p) && steps <= board.tileCount(); p = board.tiles[p].parent, ++steps) {
            path[size_t(p)] = true;
        }
    }
    // What tile t shows now, told from the search's marks and its path rather than from colours.
    Shade shade(int t) const {
        if (frames >= 1 && t == search.goal) return goalOpenedLast ? Reached : Goal;
        if (frames >= 1 && t == search.start) return Start;
        if (path[size_t(t)]) return Path;
        const Tile& tile = board.tiles[t];
        if (tile.open || tile.closed) return Reached;
        return tile.blocked ? Blocked : Free;
    }
};

// The four methods, in the panels' order: Breadth first, Dijkstra, A* Manhattan, A* Breaking Ties.
struct FourRuns {
    std::vector<std::unique_ptr<MethodRun>> runs;
    int start = 0, goal = 0;

    FourRuns(const std::string& maze, float tileSize, int stepsPerFrame) {
        ObjModel model;
        EXPECT_TRUE(loadMaze(model, maze)) << maze;
        TileBoard probe;
        buildBoard(probe, model, tileSize, SearchStyle::Gridroute);
        start = firstFreeTile(probe);
        goal = lastFreeTile(probe);
        for (SearchMethod m : {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies}) {
            runs.push_back(std::make_unique<MethodRun>(model, tileSize, m, start, goal, stepsPerFrame));
        }
        freeObjModel(model);
    }
    const TileBoard& board() const { return runs[0]->board; }
    // Displayed frames until the last search stopped; leaves all four finished.
    int finish() {
        int frames = 0;
        for (auto& r : runs) {
            r->finish();
            frames = std::max(frames, r->frames);
        }
        for (auto& r : runs) r->stepTo(frames);
        return frames;
    }
    void stepTo(int frame) {
        for (auto& r : runs) r->stepTo(frame);
    }
};

// The middle of the cell that holds tile t, in picture pixels, on panel k.
void cellCentre(const ComparisonLayout& layout, int k, int t, double& x, double& y) {
    const BoardScale& s = layout.scale;
    x = layout.boardX[k] + (t % s.columns / s.blockTiles + 0.5) * s.tilePixels;
    y = layout.boardY[k] + (t / s.columns / s.blockTiles + 0.5) * s.tilePixels;
}

// On boards of cells under 9 pixels the start and the goal carry a ring in their colours; a
// pixel of that colour within 6 pixels of its cell's middle is taken for the ring.
bool markerPixel(const ComparisonLayout& layout, const FourRuns& four, int k, int x, int y, const Colour& got,
                 const Colour* colours) {
    if (layout.scale.tilePixels >= 9) return false;
    for (const auto& [tile, shade] : {std::make_pair(four.start, Start), std::make_pair(four.goal, Goal)}) {
        double cx = 0, cy = 0;
        cellCentre(layout, k, tile, cx, cy);
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (got == colours[shade] && dx * dx + dy * dy <= 36.0) return true;
    }
    return false;
}

// Checks every pixel of every panel's board against the runs: each cell (a tile, or a block of
// tiles in a reduced picture) a square of one colour, the colour of its state, but for the
// rings round start and goal. A block shows start or goal, then path, then reached, then
// blocked when at least half its tiles are, else free. Counts the states seen per panel into
// `seen`. The states' colours are gridroute's unless `colours` gives others.
void expectBoards(const Picture& picture, const ComparisonLayout& layout, const FourRuns& four, const std::string& what,
                  int seen[4][6] = nullptr, const Colour* colours = kShadeColours) {
    const BoardScale& s = layout.scale;
    const TileBoard& board = four.board();
    const int columns = board.lastColumn + 1, rows = board.lastRow + 1, b = s.blockTiles;
    ASSERT_EQ(s.columns, columns);
    ASSERT_EQ(picture.width, layout.width) << what;
    ASSERT_EQ(picture.height, layout.height) << what;
    for (int k = 0; k < 4; ++k) {
        const MethodRun& run = *four.runs[size_t(k)];
        int wrong = 0;
        for (int cr = 0; cr * b < rows; ++cr) {
            for (int cc = 0; cc * b < columns; ++cc) {
                bool has[6] = {};
                int blocked = 0, all = 0;
                for (int r = cr * b; r < std::min(rows, cr * b + b); ++r) {
                    for (int c = cc * b; c < std::min(columns, cc * b + b); ++c) {
                        const Shade shade = run.shade(r * columns + c);
                        has[shade] = true;
                        blocked += shade == Blocked;
                        all += 1;
                    }
                }
                std::vector<Shade> allowed;
                if (has[Start] || has[Goal]) {
                    if (has[Start]) allowed.push_back(Start);
                    if (has[Goal]) allowed.push_back(Goal);
                } else if (has[Path]) {
                    allowed.push_back(Path);
                } else if (has[Reached]) {
                    allowed.push_back(Reached);
                } else {
                    allowed.push_back(2 * blocked >= all ? Blocked : Free);
                }
                const int x0 = layout.boardX[k] + cc * s.tilePixels, y0 = layout.boardY[k] + cr * s.tilePixels;
                for (int y = y0; y < y0 + s.tilePixels; ++y) {
                    for (int x = x0; x < x0 + s.tilePixels; ++x) {
                        const Colour got = picture.at(x, y);
                        const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                                    [&](Shade a) { return colours[a] == got; }) ||
                                        markerPixel(layout, four, k, x, y, got, colours);
                        if (!ok && ++wrong <= 3) {
                            ADD_FAILURE() << what << ", panel " << k << ", cell column " << cc << " row " << cr
                                          << ", pixel (" << x << ", " << y << "): " << got << ", expected "
                                          << kShadeNames[allowed[0]] << " " << colours[allowed[0]];
                        }
                    }
                }
                if (seen != nullptr) seen[k][allowed[0]] += 1;
            }
        }
        EXPECT_EQ(wrong, 0) << what << ", panel " << k << ": wrong pixels";
    }
}

class ComparisonPictureTest : public ScratchFolderTest {};

}  // namespace

// A small maze with loops: the picture shows each method's finished board, every GIF frame shows
// the four boards as they stand after that many displayed frames, and the last frame, held three
// seconds, shows the same boards as the picture.
TEST_F(ComparisonPictureTest, PictureAndEveryAnimationFrameShowTheEnginesBoards) {
    const std::string maze = dir + "/maze.obj";
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 5x4 --corridor 1.6 --seed 3 --loops 3 " + maze).status, 0);
    const int every = 3;
    Outcome o = run(SEARCHCOMPARE_PATH, "--picture " + dir + "/four.png --animation " + dir + "/four.gif --every " +
                                            std::to_string(every) + " " + maze);
    ASSERT_EQ(o.status, 0) << o.out;

    FourRuns four(maze, 0.5f, 2);
    const int frames = four.finish();
    const ComparisonLayout layout = layoutComparison(four.board().lastColumn + 1, four.board().lastRow + 1, 480);
    EXPECT_EQ(layout.scale.blockTiles, 1);
    EXPECT_GE(layout.scale.tilePixels, 8);  // a small board gets large tiles

    const Picture picture = readPng(dir + "/four.png");
    int seen[4][6] = {};
    expectBoards(picture, layout, four, "picture", seen);
    for (int k = 0; k < 4; ++k) {
        for (Shade s : {Start, Goal, Path, Reached, Blocked}) {
            EXPECT_GT(seen[k][s], 0) << "panel " << k << " " << kShadeNames[s];
        }
    }
    EXPECT_GT(seen[2][Free] + seen[3][Free], 0) << "the A* searches leave free tiles";

    FourRuns growing(maze, 0.5f, 2);
    Picture last;
    const AnimationFacts gif = readGif(dir + "/four.gif", [&](int i, const Picture& shown) {
        const int frame = std::min((i + 1) * every, frames);
        growing.stepTo(frame);
        expectBoards(shown, layout, growing, "GIF frame " + std::to_string(i) + " (displayed frame " +
                                                 std::to_string(frame) + ")");
        last = shown;
    });
    ASSERT_TRUE(gif.read);
    EXPECT_EQ(gif.frames, (frames + every - 1) / every);
    for (size_t i = 0; i + 1 < gif.delays.size(); ++i) EXPECT_EQ(gif.delays[i], 4) << "frame " << i;
    EXPECT_EQ(gif.delays.back(), 300);
    EXPECT_TRUE(gif.loops);
    EXPECT_TRUE(gif.onlyKeptFrames);
    for (const Colour& c : kShadeColours) {
        EXPECT_NE(std::find(gif.palette.begin(), gif.palette.end(), c), gif.palette.end()) << c;
    }

    // The last frame's boards, pixel for pixel, are the picture's.
    int differ = 0;
    for (int k = 0; k < 4; ++k) {
        for (int y = layout.boardY[k]; y < layout.boardY[k] + layout.scale.height(); ++y) {
            for (int x = layout.boardX[k]; x < layout.boardX[k] + layout.scale.width(); ++x) {
                differ += !(last.at(x, y) == picture.at(x, y));
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

// The number of GIF frames: one per k displayed frames and one for the end, k the fewest that
// keep the whole search within 300 frames unless --every gives it; maze6's animation stays
// under 10 MB.
TEST_F(ComparisonPictureTest, AnimationFrameCounts) {
    struct Case {
        const char* maze;
        int stepsPerFrame;
        int every;  // 0: not given
        int frames;  // displayed frames of the longest search (checked against the engine)
        int everyUsed;
        int gifFrames;
    } cases[] = {
        // maze2 at 0.5: Breadth first expands 1114 tiles, one a frame: k = 4.
        {"maze2.obj", 1, 0, 1114, 4, 279},
        {"maze2.obj", 50, 0, 23, 1, 23},
        {"maze2.obj", 2, 1000, 557, 1000, 1},
        {"maze2.obj", 2, 100, 557, 100, 6},
        // maze6 at 0.5: 1829 frames, k = 7.
        {"maze6.obj", 2, 0, 1829, 7, 262},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.maze) + ", " + std::to_string(c.stepsPerFrame) + " a frame";
        FourRuns four(runDir + "/" + c.maze, 0.5f, c.stepsPerFrame);
        ASSERT_EQ(four.finish(), c.frames) << what;
        const std::string gif = dir + "/a.gif";
        Outcome o = run(SEARCHCOMPARE_PATH, "--animation " + gif + " --steps-per-frame " +
                                                std::to_string(c.stepsPerFrame) +
                                                (c.every > 0 ? " --every " + std::to_string(c.every) : "") + " " +
                                                runDir + "/" + c.maze);
        ASSERT_EQ(o.status, 0) << what << "\n" << o.out;
        EXPECT_NE(o.out.find(std::to_string(c.gifFrames) + (c.gifFrames == 1 ? " GIF frame" : " GIF frames") +
                             ", one every " + std::to_string(c.everyUsed) +
                             " of the " + std::to_string(c.frames) + " displayed frames"),
                  std::string::npos)
            << what << "\n" << o.out;
        const AnimationFacts facts = readGif(gif, nullptr);
        EXPECT_EQ(facts.frames, c.gifFrames) << what;
        if (c.every == 0) {
            EXPECT_LE(facts.frames, 300) << what;
        }
        EXPECT_EQ(facts.delays.empty() ? 0 : facts.delays.back(), 300) << what;
        EXPECT_LT(fileSize(gif), 10L * 1000 * 1000) << what;
    }
}

// An animation is counted before it is written: more GIF frames than --max-frames (3000 by
// default) are refused with the smallest --every that fits, and the file that was there stays.
// On a terminal a run longer than a second shows its progress on standard error; a run whose
// standard error is not a terminal shows none.
TEST_F(ComparisonPictureTest, AnimationGuards) {
    const std::string maze2 = runDir + "/maze2.obj", gif = dir + "/a.gif";
    FourRuns fine(maze2, 0.25f, 1);
    const int displayed = fine.finish();
    ASSERT_GT(displayed, 3000);
    std::FILE* old = std::fopen(gif.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("the animation before", old);
    std::fclose(old);
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--tile-size 0.25 --steps-per-frame 1 --every 1 " + maze2, 1,
         "searchcompare: --every 1 gives " + std::to_string(displayed) + " GIF frames, more than 3000: use --every " +
             std::to_string((displayed + 2999) / 3000) + " or more, or raise the limit with --max-frames\n"},
        // maze2 at 0.5, 50 expansions a frame: 23 displayed frames.
        {"--steps-per-frame 50 --every 1 --max-frames 22 " + maze2, 1,
         "--every 1 gives 23 GIF frames, more than 22: use --every 2 or more"},
        {"--steps-per-frame 50 --every 3 --max-frames 7 " + maze2, 1,
         "--every 3 gives 8 GIF frames, more than 7: use --every 4"},
        {"--steps-per-frame 50 --max-frames 0 " + maze2, 2, "--max-frames"},
    };
    for (const Case& c : cases) {
        Outcome o = run(SEARCHCOMPARE_PATH, "--animation " + gif + " " + c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.args << "\n" << o.out;
        EXPECT_EQ(fileSize(gif), 20) << "the animation before stays: " << c.args;
        EXPECT_FALSE(fileExists(gif + ".part")) << c.args;
    }
    // --max-frames raises (or lowers) the limit: 23 frames fit in 23. Without --every the
    // animation keeps within the limit by itself.
    Outcome fits =
        run(SEARCHCOMPARE_PATH, "--animation " + gif + " --steps-per-frame 50 --every 1 --max-frames 23 " + maze2);
    EXPECT_EQ(fits.status, 0) << fits.out;
    EXPECT_EQ(readGif(gif, nullptr).frames, 23);
    Outcome chosen = run(SEARCHCOMPARE_PATH, "--animation " + gif + " --steps-per-frame 50 --max-frames 5 " + maze2);
    EXPECT_EQ(chosen.status, 0) << chosen.out;
    EXPECT_EQ(readGif(gif, nullptr).frames, 5);

    // Progress, on a terminal that `script` gives the tool. The run is made long without work:
    // its animation goes into a FIFO whose reader, there from the start, reads two seconds late.
    const std::string fifo = dir + "/slow.gif";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Outcome longRun = run("script", "-qec \"(exec 3<'" + fifo + "'; sleep 2; cat <&3 >/dev/null) & '" +
                                        std::string(SEARCHCOMPARE_PATH) + "' --animation '" + fifo +
                                        "' --steps-per-frame 50 " + maze2 + " >/dev/null; wait\" /dev/null");
    EXPECT_EQ(longRun.status, 0) << longRun.out;
    EXPECT_NE(longRun.out.find("animation: GIF frame "), std::string::npos) << longRun.out;
    EXPECT_NE(longRun.out.find(" of 23"), std::string::npos) << longRun.out;
    Outcome notTerminal = run(SEARCHCOMPARE_PATH, "--animation " + gif + " --steps-per-frame 50 " + maze2);
    EXPECT_EQ(notTerminal.status, 0) << notTerminal.out;
    EXPECT_EQ(notTerminal.out.find("animation:"), std::string::npos) << notTerminal.out;
}

// A board with more tiles than the panel has pixels: one pixel per block of tiles, each in its
// block's most telling state, and the tool says the picture is reduced. The big board is a
// maze at a fine tile size; the second case forces blocks of 5 x 5 tiles, with part-blocks at
// the far edges, on a small board.
TEST_F(ComparisonPictureTest, ReducedPictureShowsBlocks) {
    const std::string big = dir + "/big.obj", small = dir + "/small.obj";
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 14 --corridor 1.8 --seed 2 --loops 20 " + big).status, 0);
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 5x4 --corridor 1.6 --seed 3 --loops 3 " + small).status, 0);
    struct Case {
        std::string maze;
        float tileSize;
        int panelPixels;
        int block;
    } cases[] = {{big, 0.05f, 480, 2}, {small, 0.1f, 20, 5}};
    for (const Case& c : cases) {
        FourRuns four(c.maze, c.tileSize, 2);
        four.finish();
        const int columns = four.board().lastColumn + 1, rows = four.board().lastRow + 1;
        const ComparisonLayout layout = layoutComparison(columns, rows, c.panelPixels);
        ASSERT_EQ(layout.scale.blockTiles, c.block) << columns << " x " << rows;
        ASSERT_EQ(layout.scale.tilePixels, 1);
        EXPECT_EQ(layout.scale.width(), (columns + c.block - 1) / c.block);
        EXPECT_GT(std::max(columns, rows), c.panelPixels);
        char size[16];
        std::snprintf(size, sizeof size, "%g", double(c.tileSize));
        Outcome o = run(SEARCHCOMPARE_PATH, "--picture " + dir + "/reduced.png --tile-size " + size +
                                                " --panel-pixels " + std::to_string(c.panelPixels) + " " + c.maze);
        ASSERT_EQ(o.status, 0) << o.out;
        const std::string b = std::to_string(c.block);
        EXPECT_NE(o.out.find("reduced: one pixel per block of " + b + " x " + b + " tiles"), std::string::npos) << o.out;
        expectBoards(readPng(dir + "/reduced.png"), layout, four, c.maze + " reduced");
    }
}

// Big boards: by default a board of up to 600 tiles a side gets a pixel per tile, and the
// start and the goal a ring at least 9 pixels across in their own colours, drawn over the tiles
// round them; every other board pixel keeps its tile's exact colour (expectBoards). A 2-pixel
// board gets the rings too.
TEST_F(ComparisonPictureTest, BigBoardsOnePixelPerTileAndMarkedEnds) {
    const std::string big = dir + "/big.obj", mid = dir + "/mid.obj";
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 14 --corridor 1.8 --seed 2 --loops 20 " + big).status, 0);
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 5x4 --corridor 1.6 --seed 3 --loops 3 " + mid).status, 0);
    struct Case {
        std::string maze;
        float tileSize;
        int tilePixels;
    } cases[] = {{big, 0.055f, 1}, {mid, 0.05f, 2}};
    for (const Case& c : cases) {
        char size[16];
        std::snprintf(size, sizeof size, "%g", double(c.tileSize));
        const std::string what = c.maze + " at " + size;
        FourRuns four(c.maze, c.tileSize, 2);
        four.finish();
        const int columns = four.board().lastColumn + 1, rows = four.board().lastRow + 1;
        const int side = std::max(columns, rows);
        ASSERT_GT(side, 180) << what;
        ASSERT_LE(side, 600) << what;
        Outcome o = run(SEARCHCOMPARE_PATH, "--picture " + dir + "/big.png --steps-per-frame 2 --tile-size " + size +
                                                " " + c.maze);
        ASSERT_EQ(o.status, 0) << o.out;
        const std::string perTile = c.tilePixels == 1 ? "1 pixel per tile" : "2 pixels per tile";
        EXPECT_NE(o.out.find(perTile), std::string::npos) << what << "\n" << o.out;
        const ComparisonLayout layout = layoutComparison(columns, rows, std::max(480, side));
        ASSERT_EQ(layout.scale.tilePixels, c.tilePixels) << what;
        ASSERT_FALSE(layout.scale.reduced()) << what;
        const Picture picture = readPng(dir + "/big.png");
        expectBoards(picture, layout, four, what);
        // Each end's ring: pixels of its colour reaching at least 4 pixels out from its cell's
        // middle every way (at least 9 across), more of them than its own cell holds.
        for (int k = 0; k < 4; ++k) {
            for (const auto& [tile, shade] : {std::make_pair(four.start, Start), std::make_pair(four.goal, Goal)}) {
                double cx = 0, cy = 0;
                cellCentre(layout, k, tile, cx, cy);
                int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20), count = 0;
                for (int y = int(cy) - 8; y <= int(cy) + 8; ++y) {
                    for (int x = int(cx) - 8; x <= int(cx) + 8; ++x) {
                        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
                        if (!(picture.at(x, y) == kShadeColours[shade])) continue;
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                        ++count;
                    }
                }
                EXPECT_GE(right - left + 1, 9) << what << ", panel " << k << ", " << kShadeNames[shade];
                EXPECT_GE(bottom - top + 1, 9) << what << ", panel " << k << ", " << kShadeNames[shade];
                EXPECT_LE(left, int(cx) - 4) << what << ", panel " << k << ", " << kShadeNames[shade];
                EXPECT_GE(right, int(cx) + 4) << what << ", panel " << k << ", " << kShadeNames[shade];
                EXPECT_GT(count, 4 * c.tilePixels * c.tilePixels) << what << ", panel " << k;
            }
        }
    }
}

// Mistakes: options that make no sense are refused (status 2), files that cannot be written are
// reported (status 1) and leave nothing behind.
TEST_F(ComparisonPictureTest, WrongOptionsAndUnwritableFiles) {
    const std::string maze = runDir + "/maze2.obj";
    struct Case {
        std::string args;
        int status;
        std::string message;
        std::string leftOver;  // a file that must not exist afterwards
    } cases[] = {
        {"--every 5 " + maze, 2, "--every", ""},
        {"--max-frames 10 " + maze, 2, "--max-frames requires --animation", ""},
        {"--animation " + dir + "/a.gif --every 0 " + maze, 2, "--every", dir + "/a.gif"},
        {"--picture " + dir + "/a.png --panel-pixels 3 " + maze, 2, "--panel-pixels", dir + "/a.png"},
        {"--picture " + dir + "/missing/a.png " + maze, 1, "cannot write " + dir + "/missing/a.png", ""},
        {"--animation " + dir + "/missing/a.gif " + maze, 1, "cannot write " + dir + "/missing/a.gif", ""},
        // A folder in the way of the file: the folder stays as it was.
        {"--picture " + dir + " " + maze, 1, "cannot write", dir + ".part"},
        {"--animation " + dir + " " + maze, 1, "cannot write", dir + ".part"},
    };
    for (const Case& c : cases) {
        Outcome o = run(SEARCHCOMPARE_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.args << "\n" << o.out;
        if (!c.leftOver.empty()) {
            EXPECT_FALSE(fileExists(c.leftOver)) << c.args;
        }
        EXPECT_TRUE(fileExists(dir)) << c.args;
    }
}

// The light palette: every state's colour at a lightness far from every other's, so that a grey
// print keeps them apart (and the plot's method lines too, on white), and the tool draws the
// picture and every GIF frame in exactly those colours, none of gridroute's.
TEST_F(ComparisonPictureTest, LightPaletteKeepsTheStatesApartInGrey) {
    const PicturePalette& light = picturePalette(PaletteKind::Light);
    EXPECT_NEAR(lightness(Rgb8{255, 255, 255}), 100.0, 0.01);
    EXPECT_NEAR(lightness(Rgb8{119, 119, 119}), 50.0, 0.5);
    std::vector<Rgb8> states(std::begin(light.shades), std::end(light.shades));
    for (int k = 0; k < kTileShadeCount; ++k) {
        EXPECT_EQ(light.shades[k], (Rgb8{uint8_t(kLightColours[k].r), uint8_t(kLightColours[k].g), uint8_t(kLightColours[k].b)}))
            << kShadeNames[k];
    }
    states.push_back(light.jumpPoint);
    for (size_t a = 0; a < states.size(); ++a) {
        for (size_t b = a + 1; b < states.size(); ++b) {
            EXPECT_GE(std::fabs(lightness(states[a]) - lightness(states[b])), 15.0) << a << " and " << b;
        }
    }
    for (size_t a = 0; a < light.methods.size(); ++a) {
        EXPECT_GE(100.0 - lightness(light.methods[a]), 15.0) << "method " << a << " on white";
        for (size_t b = a + 1; b < light.methods.size(); ++b) {
            EXPECT_GE(std::fabs(lightness(light.methods[a]) - lightness(light.methods[b])), 12.0) << a << " and " << b;
        }
    }
    EXPECT_GE(light.methods.size(), 6u) << "the eight-connected methods each get their own";

    const std::string maze = dir + "/maze.obj";
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 5x4 --corridor 1.6 --seed 3 --loops 3 " + maze).status, 0);
    Outcome o = run(SEARCHCOMPARE_PATH, "--palette light --picture " + dir + "/light.png --animation " + dir +
                                            "/light.gif --every 5 " + maze);
    ASSERT_EQ(o.status, 0) << o.out;
    FourRuns four(maze, 0.5f, 2);
    const int frames = four.finish();
    const ComparisonLayout layout = layoutComparison(four.board().lastColumn + 1, four.board().lastRow + 1, 480);
    const Picture picture = readPng(dir + "/light.png");
    int seen[4][6] = {};
    expectBoards(picture, layout, four, "light picture", seen, kLightColours);
    for (int k = 0; k < 4; ++k) {
        for (Shade s : {Start, Goal, Path, Reached, Blocked}) EXPECT_GT(seen[k][s], 0) << "panel " << k << " " << kShadeNames[s];
    }
    for (const Colour& c : kShadeColours) {
        if (c == kLightColours[Free]) continue;
        EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), c), 0) << "gridroute's " << c;
    }
    FourRuns growing(maze, 0.5f, 2);
    const AnimationFacts gif = readGif(dir + "/light.gif", [&](int i, const Picture& shown) {
        const int frame = std::min((i + 1) * 5, frames);
        growing.stepTo(frame);
        expectBoards(shown, layout, growing, "light GIF frame " + std::to_string(i), nullptr, kLightColours);
    });
    ASSERT_TRUE(gif.read);
    for (const Colour& c : kLightColours) {
        EXPECT_NE(std::find(gif.palette.begin(), gif.palette.end(), c), gif.palette.end()) << c;
    }
    o = run(SEARCHCOMPARE_PATH, "--palette dark --picture " + dir + "/dark.png " + maze);
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find("--palette: takes one of gridroute, light, not dark"), std::string::npos) << o.out;
    EXPECT_FALSE(fileExists(dir + "/dark.png"));
    o = run(SEARCHCOMPARE_PATH, "--palette light " + maze);
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find("--palette applies to --picture, --animation and --plot"), std::string::npos) << o.out;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --picture NAME.svg: an SVG document of the same size, the boards as an image and every label,
// the panels' methods among them, as text.
TEST_F(ComparisonPictureTest, SvgPictureHoldsThePanelsLabels) {
    const std::string maze = runDir + "/maze2.obj", svg = dir + "/four.svg";
    const Outcome o = run(SEARCHCOMPARE_PATH, "--picture " + svg + " " + maze);
    ASSERT_EQ(o.status, 0) << o.out;
    FourRuns four(maze, 0.5f, 2);
    const ComparisonLayout layout = layoutComparison(four.board().lastColumn + 1, four.board().lastRow + 1, 480);
    const std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
    EXPECT_NE(o.out.find("picture written to " + svg + ": " + size), std::string::npos) << o.out;
    const std::string text = fileText(svg);
    std::string why;
    EXPECT_TRUE(wellFormedXml(text, why)) << why;
    EXPECT_EQ(text.compare(0, 5, "<?xml"), 0);
    EXPECT_NE(text.find("width=\"" + std::to_string(layout.width) + "px\" height=\"" + std::to_string(layout.height) + "px\""),
              std::string::npos);
    EXPECT_NE(text.find("<image image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\""), std::string::npos);
    for (SearchMethod m : {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies}) {
        EXPECT_NE(text.find(std::string(">") + PathSearch::methodLabel(m) + "</text>"), std::string::npos)
            << PathSearch::methodLabel(m);
    }
    for (const char* label : {">maze2.obj, tile size 0.5: ", ">reached</text>", ">goal</text>"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

// Ctrl-C while the pictures are under way: the run ends as the interrupt asks, says on one line
// which files it did not write, and leaves the files of the run before and no .part behind.
TEST_F(ComparisonPictureTest, InterruptedPicturesSaySo) {
    const std::string png = dir + "/four.png", gif = dir + "/four.gif";
    std::ofstream(png) << "the picture before";
    std::ofstream(gif) << "the animation before";
    // maze6, one expansion a frame and a GIF frame for each: thousands of frames to draw.
    const pid_t child = startInterruptible(SEARCHCOMPARE_PATH,
                                           {"--picture", png, "--animation", gif, "--steps-per-frame", "1", "--every",
                                            "1", "--max-frames", "100000", runDir + "/maze6.obj"},
                                           dir + "/errors.txt");
    ASSERT_GE(child, 0);
    // Once both files are open (their temporaries are there), the interrupt.
    for (int wait = 0; wait < 600 && !(fileExists(png + ".part") && fileExists(gif + ".part")); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    const std::string said = fileText(dir + "/errors.txt");
    const std::string line = said.substr(said.find("searchcompare: interrupted while "));
    EXPECT_EQ(line.find('\n'), line.size() - 1) << said;
    EXPECT_NE(line.find("; " + png + " and " + gif + " not written\n"), std::string::npos) << said;
    EXPECT_EQ(fileText(png), "the picture before");
    EXPECT_EQ(fileText(gif), "the animation before");
    EXPECT_FALSE(fileExists(png + ".part"));
    EXPECT_FALSE(fileExists(gif + ".part"));
}

// The picture goes by its panels, not by a count of four: a fifth method gets a fifth board,
// two a row, its own place below the others, drawn in its own cells' colours.
TEST(ComparisonLayoutTest, EveryPanelGetsItsBoard) {
    for (int panels : {1, 4, 5, 6}) {
        const ComparisonLayout layout = layoutComparison(20, 10, 200, panels);
        ASSERT_EQ(int(layout.boardX.size()), panels);
        ComparisonPicture picture;
        for (int k = 0; k < panels; ++k) {
            ComparisonPanel p;
            p.method = "method " + std::to_string(k);
            p.cells.assign(size_t(layout.scale.cellColumns()) * size_t(layout.scale.cellRows()), TileShade(k % kTileShadeCount));
            picture.panels.push_back(p);
        }
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height));
        drawComparison(surface.get(), layout, picture);
        const int w = layout.scale.width(), h = layout.scale.height();
        for (int k = 0; k < panels; ++k) {
            EXPECT_LE(layout.boardY[k] + h, layout.legendTop) << panels << " panels, board " << k;
            for (int j = 0; j < k; ++j) {
                const bool apart = layout.boardX[j] + w <= layout.boardX[k] || layout.boardX[k] + w <= layout.boardX[j] ||
                                   layout.boardY[j] + h <= layout.boardY[k] || layout.boardY[k] + h <= layout.boardY[j];
                EXPECT_TRUE(apart) << panels << " panels: boards " << j << " and " << k << " overlap";
            }
            for (const auto& [x, y] : {std::make_pair(2, 2), std::make_pair(w - 3, h - 3)}) {
                EXPECT_EQ(surfacePixel(surface.get(), layout.boardX[k] + x, layout.boardY[k] + y),
                          picturePalette().shade(TileShade(k % kTileShadeCount)))
                    << panels << " panels, board " << k;
            }
        }
        EXPECT_LE(layout.legendTop, layout.height);
    }
}

// Text that is not UTF-8 (a file name in Latin-1) is drawn with U+FFFD in place of each bad
// byte; valid text stays as it is. Without this cairo stops drawing any text at all.
TEST(PictureTextTest, TextIsMadeUtf8) {
    const std::string bad = "\xef\xbf\xbd";
    const struct {
        std::string in, out;
    } cases[] = {
        {"maze2.obj", "maze2.obj"},
        {"66 \u00d7 50 tiles, 3 \u00b5s, \xf0\x9f\x97\xba", "66 \u00d7 50 tiles, 3 \u00b5s, \xf0\x9f\x97\xba"},
        {"caf\xe9.map", "caf" + bad + ".map"},
        {"end \xe2\x82", "end " + bad + bad},   // cut short
        {"\xc0\x80", bad + bad},                // overlong
        {"\xed\xa0\x80", bad + bad + bad},      // a surrogate
        {"\xf4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
        {"\x80x\xff", bad + "x" + bad},
    };
    for (const auto& c : cases) EXPECT_EQ(displayable(c.in), c.out) << c.in;
}

// A maze whose name is not UTF-8 still gets its title, captions and legend, in the PNG and
// in the SVG, which stays a document an XML reader takes.
TEST_F(ComparisonPictureTest, NameThatIsNotUtf8KeepsTheText) {
    const std::string maze = dir + "/caf\xe9.obj";
    std::ofstream(maze, std::ios::binary) << fileText(runDir + "/maze2.obj");
    const Outcome o = run(SEARCHCOMPARE_PATH, "--picture " + dir + "/p.png '" + maze + "'");
    ASSERT_EQ(o.status, 0) << o.out;
    FourRuns four(runDir + "/maze2.obj", 0.5f, 2);
    const ComparisonLayout layout = layoutComparison(four.board().lastColumn + 1, four.board().lastRow + 1, 480);
    const Picture picture = readPng(dir + "/p.png");
    ASSERT_EQ(picture.width, layout.width);
    int dark = 0;  // pixels of the title's three lines, above the boards
    for (int y = 0; y < layout.boardY[0] - 2; ++y) {
        for (int x = 0; x < picture.width; ++x) dark += picture.at(x, y).r < 100 && picture.at(x, y).g < 100;
    }
    EXPECT_GT(dark, 500);
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, "--picture " + dir + "/p.svg '" + maze + "'").status, 0);
    const std::string svg = fileText(dir + "/p.svg");
    std::string why;
    EXPECT_TRUE(wellFormedXml(svg, why)) << why;
    EXPECT_NE(svg.find(">caf\xef\xbf\xbd.obj, tile size 0.5: "), std::string::npos);
    EXPECT_EQ(svg.find("caf\xe9"), std::string::npos);
}
