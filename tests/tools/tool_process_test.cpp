// mazegen and searchcompare run as processes, on small mazes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "assets/obj_loader.h"
#include "core/quiet_stream.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tests/support/tool_run.h"
#include "tests/support/console_text.h"
#include "tools/mazekit/obj_write.h"
#include "tools/mazekit/wall_boxes.h"
#include "tools/searchkit/search_runs.h"

namespace {

const std::string runDir = VIEWERS_RUN_DIR;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ToolsTest : public ScratchFolderTest {};

// One line of searchcompare's table.
struct Row {
    std::string method;
    std::string path;  // a number or "no path"
    int expansions = -1;
    int frames = -1;
};

std::vector<Row> tableOf(const std::string& out) {
    std::vector<Row> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        for (const char* label : {"Breadth first", "Dijkstra", "A* Manhattan", "A* Breaking Ties"}) {
            std::string l = label;
            if (line.compare(0, l.size(), l) != 0 || line.size() <= l.size() || line[l.size()] != ' ') continue;
            Row row;
            row.method = l;
            std::istringstream rest(line.substr(l.size()));
            std::string first;
            rest >> first;
            if (first == "no") {
                rest >> first;
                row.path = "no path";
            } else {
                row.path = first;
            }
            rest >> row.expansions >> row.frames;
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

TEST_F(ToolsTest, HelpAndWrongOptions) {
    Outcome help = run(MAZEGEN_PATH, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--cells", "--seed", "--corridor", "--wall-height", "--loops", "--tilewalk", "--tile-size", "--from-map"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // The value ranges stand next to the options.
    for (const char* range : {"--cells N|CxR:each 1 to 500", "--seed INT:0 to 1000000000", "--tile-size T:0.05 to 100",
                              "--corridor FLOAT:above 0, up to 100", "0.25 to 3.5"})
        EXPECT_NE(help.out.find(range), std::string::npos) << range << "\n" << help.out;
    help = run(SEARCHCOMPARE_PATH, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--tile-size T:0.05 to 100", "--start", "--goal", "--steps-per-frame N:1 to 100000",
                               "--scen", "--bucket", "--limit N:1 to 1000000000", "--csv", "--threads N:1 to 1024",
                               "--panel-pixels P:16 to 4096"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
    // datagen has a help of its own, and takes no folder called --help.
    help = run(DATAGEN_PATH, "--help");
    EXPECT_EQ(help.status, 0) << help.out;
    EXPECT_NE(help.out.find("Usage: datagen [OPTIONS] [FOLDER]"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("cannot write"), std::string::npos) << help.out;

    struct Case {
        const char* program;
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {MAZEGEN_PATH, "", 2, "no output file"},
        {MAZEGEN_PATH, "--cells 0 " + dir + "/a.obj", 2, "--cells"},
        {MAZEGEN_PATH, "--cells 3x " + dir + "/a.obj", 2, "--cells"},
        {MAZEGEN_PATH, "--corridor -1 " + dir + "/a.obj", 2, "--corridor"},
        {MAZEGEN_PATH, "--seed", 2, "--seed needs a value"},
        {MAZEGEN_PATH, "--seed 1.5 " + dir + "/a.obj", 2, "--seed"},
        {MAZEGEN_PATH, "--wall-height=1e999 " + dir + "/a.obj", 2, "--wall-height"},
        {MAZEGEN_PATH, "--tile-size 0.3x " + dir + "/a.obj", 2, "--tile-size"},
        {MAZEGEN_PATH, "--colour red " + dir + "/a.obj", 2, "unknown option --colour"},
        {MAZEGEN_PATH, dir + "/a.obj " + dir + "/b.obj", 2, "more than one"},
        {MAZEGEN_PATH, dir + "/missing/a.obj", 1, "cannot write"},
        {SEARCHCOMPARE_PATH, "", 2, "no maze file"},
        {SEARCHCOMPARE_PATH, "--steps-per-frame 0 " + runDir + "/maze2.obj", 2, "--steps-per-frame"},
        {SEARCHCOMPARE_PATH, "--tile-size x " + runDir + "/maze2.obj", 2, "--tile-size"},
        {SEARCHCOMPARE_PATH, "--start 3x " + runDir + "/maze2.obj", 2, "--start"},
        {SEARCHCOMPARE_PATH, "--steps-per-frame 0x10 " + runDir + "/maze2.obj", 2, "--steps-per-frame"},
        {SEARCHCOMPARE_PATH, "--goal", 2, "--goal"},
        {SEARCHCOMPARE_PATH, "--colour=red " + runDir + "/maze2.obj", 2, "unknown option --colour"},
        {SEARCHCOMPARE_PATH, runDir + "/maze2.obj " + runDir + "/maze3.obj", 2, "more than one maze file"},
        {SEARCHCOMPARE_PATH, dir + "/none.obj", 1, "none.obj: cannot open: No such file or directory"},
        {SEARCHCOMPARE_PATH, "--goal 1444 " + runDir + "/maze2.obj", 1, "not on the board"},
        // A negative tile counts from the end of the board (-1 is the last tile); one past the first is off it.
        {SEARCHCOMPARE_PATH, "--start=-1445 " + runDir + "/maze2.obj", 1, "not on the board"},
        // maze2 at 0.5: the south wall covers row 0 from column 6 on.
        {SEARCHCOMPARE_PATH, "--start 6 " + runDir + "/maze2.obj", 1, "is blocked"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.program, c.args);
        EXPECT_EQ(o.status, c.status) << c.program << " " << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.program << " " << c.args << "\n" << o.out;
    }
}

// An option that takes one value, given twice, is refused in one line with status 2 before
// anything is written, in every tool: a second --csv does not quietly replace the first. Flags
// may still be repeated.
TEST_F(ToolsTest, RepeatedValueOptionsAreRefused) {
    const std::string grid = dir + "/grid.txt", scen = dir + "/grid.scen", a = dir + "/a", b = dir + "/b";
    std::ofstream(grid) << "......\n.##.#.\n......\n";
    std::ofstream(scen) << "version 1\n0\tgrid.txt\t6\t3\t0\t0\t5\t2\t7\n";
    struct Case {
        const char* tool;
        const char* program;
        std::string args;
        const char* option;
    } cases[] = {
        {"searchcompare", SEARCHCOMPARE_PATH, "--scen " + scen + " --csv " + a + " --csv " + b + " " + grid, "--csv"},
        {"searchcompare", SEARCHCOMPARE_PATH, "--moves 8 --scen " + scen + " --csv " + a + " --csv=" + a + " " + grid,
         "--csv"},
        {"searchcompare", SEARCHCOMPARE_PATH, "--picture " + a + ".png --picture " + b + ".png " + grid, "--picture"},
        {"mazegen", MAZEGEN_PATH, "--seed 1 --cells 4 --seed 2 " + a, "--seed"},
        {"flowgen", FLOWGEN_PATH, "--field uniform:45 --preview " + a + ".png --preview " + b + ".png " + a + ".tga",
         "--preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = run(c.program, c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_EQ(o.out, std::string(c.tool) + ": " + c.option + " is given more than once; it takes one value\n(" +
                             c.tool + " --help lists the options)\n");
        for (const std::string& written : {a, b, a + ".png", b + ".png", a + ".tga"})
            EXPECT_FALSE(std::ifstream(written).good()) << written;
    }
    Outcome flags = run(MAZEGEN_PATH, "--tilewalk --tilewalk --cells 4 " + a);
    EXPECT_EQ(flags.status, 0) << flags.out;
}

// Every tool answers --version with its name and the project's version on one line, before
// anything else is read or written, and datagen reads its folder like the other tools read theirs.
TEST_F(ToolsTest, VersionAndDatagenOptions) {
    struct Tool {
        const char* name;
        const char* path;
    } tools[] = {{"datagen", DATAGEN_PATH},
                 {"mazegen", MAZEGEN_PATH},
                 {"searchcompare", SEARCHCOMPARE_PATH},
                 {"flowgen", FLOWGEN_PATH}};
    for (const Tool& tool : tools) {
        const std::string expected = std::string(tool.name) + " (" VIEWERS_PROJECT_NAME ") " VIEWERS_VERSION "\n";
        for (const std::string& args : {std::string("--version"), "--version " + dir + "/out"}) {
            Outcome o = run(tool.path, args);
            EXPECT_EQ(o.status, 0) << tool.name << " " << args;
            EXPECT_EQ(o.out, expected) << tool.name << " " << args;
        }
        EXPECT_FALSE(std::ifstream(dir + "/out").good()) << tool.name << " wrote a file for --version";
        Outcome help = run(tool.path, "--help");
        EXPECT_EQ(help.status, 0) << tool.name;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << tool.name;
    }

    struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"", 2, "datagen: no folder given"},
        {dir + " " + dir, 2, "more than one folder"},
        {"--colour red " + dir, 2, "unknown option --colour"},
    };
    for (const Case& c : cases) {
        Outcome o = run(DATAGEN_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.args << "\n" << o.out;
    }
    // A missing folder, or a name that is no folder, is told of the folder, in one line, and
    // nothing is written anywhere.
    std::ofstream(dir + "/plain") << "kept";
    const struct {
        std::string folder;
        std::string line;
    } folders[] = {
        {dir + "/missing", "datagen: no folder " + dir + "/missing (datagen writes into a folder that exists)\n"},
        {dir + "/missing/deeper", "datagen: no folder " + dir + "/missing/deeper (datagen writes into a folder that exists)\n"},
        {dir + "/plain/under", "datagen: no folder " + dir + "/plain/under (datagen writes into a folder that exists)\n"},
        {dir + "/plain", "datagen: " + dir + "/plain is not a folder\n"},
    };
    for (const auto& f : folders) {
        Outcome o = run(DATAGEN_PATH, "'" + f.folder + "'");
        EXPECT_EQ(o.status, 1) << f.folder;
        EXPECT_EQ(o.out, f.line);
    }
    EXPECT_EQ(fileText(dir + "/plain"), "kept");
    EXPECT_FALSE(std::ifstream(dir + "/missing").good());
    Outcome written = run(DATAGEN_PATH, "'" + dir + "'");
    EXPECT_EQ(written.status, 0) << written.out;
    EXPECT_EQ(fileText(dir + "/maze3.obj"), fileText(runDir + "/maze3.obj"));
}

// A small maze: the file holds what was asked for, the facts match the project's own board
// over it, and the seed alone decides the maze.
TEST_F(ToolsTest, MazegenWritesTheMazeAndItsBoardFacts) {
    const std::string file = dir + "/small.obj";
    Outcome o = run(MAZEGEN_PATH, "--cells 4x3 --corridor 1.3 --seed 5 --wall-height 1.25 --tile-size 0.5 " + file);
    ASSERT_EQ(o.status, 0) << o.out;

    QuietStream quiet;
    objLoader loader;
    loader.console = &quiet;
    ObjModel model;
    ASSERT_TRUE(loader.import(model, file.c_str()));
    TileBoard board;
    board.console = &quiet;
    board.build(model, 0.5f, SearchStyle::Tilewalk);
    struct Release {
        ObjModel& m;
        ~Release() { freeObjModel(m); }
    } release{model};
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, maxY = 0;
    for (int v = 0; v < model.vertexArrayLength; ++v) {
        minX = std::min(minX, model.vertices[v].x), maxX = std::max(maxX, model.vertices[v].x);
        minZ = std::min(minZ, model.vertices[v].z), maxZ = std::max(maxZ, model.vertices[v].z);
        maxY = std::max(maxY, model.vertices[v].y);
    }
    // Cells of 1.3 + 0.2, walls 0.2 thick: 4 x 1.5 + 0.2 by 3 x 1.5 + 0.2.
    EXPECT_FLOAT_EQ(maxX - minX, 6.2f);
    EXPECT_FLOAT_EQ(maxZ - minZ, 4.7f);
    EXPECT_FLOAT_EQ(maxY, 1.25f);
    EXPECT_NEAR(minX + maxX, 0.0f, 1e-5f);

    int free = 0;
    for (int t = 0; t < board.tileCount(); ++t) free += board.tiles[t].blocked ? 0 : 1;
    std::ostringstream facts;
    facts << "board at tile size 0.5: " << board.lastColumn + 1 << " x " << board.lastRow + 1 << " = "
          << board.tileCount() << " tiles, " << free << " free\n";
    EXPECT_NE(o.out.find(facts.str()), std::string::npos) << o.out << "expected: " << facts.str();
    EXPECT_NE(o.out.find("free tiles connected: yes\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("tile 11111: off the board\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("usable as maze1.obj (tile size 0.3): no\n"), std::string::npos) << o.out;

    EXPECT_EQ(o.out.find("gridroute at level of detail"), std::string::npos) << "at 0.5 one board says all\n" << o.out;

    // At tilewalk's tile size 0.3 (the default) mazegen also gives gridroute's board at its
    // default level of detail, 0.5.
    Outcome both = run(MAZEGEN_PATH, "--cells 4x3 --corridor 1.3 --seed 5 --wall-height 1.25 " + dir + "/again.obj");
    ASSERT_EQ(both.status, 0) << both.out;
    TileBoard grid;
    grid.console = &quiet;
    grid.build(model, 0.5f, SearchStyle::Gridroute);
    std::ostringstream gridFacts;
    gridFacts << "board at tile size 0.3: ";
    EXPECT_NE(both.out.find(gridFacts.str()), std::string::npos) << both.out;
    gridFacts.str("");
    gridFacts << "gridroute at level of detail 0.5 (searchcompare's default too): " << grid.lastColumn + 1 << " x "
              << grid.lastRow + 1 << " = " << grid.tileCount() << " tiles, " << freeTileCount(grid)
              << " free, connected: yes\n";
    EXPECT_NE(both.out.find(gridFacts.str()), std::string::npos) << both.out << "expected: " << gridFacts.str();

    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 4x3 --corridor 1.3 --seed 6 --wall-height 1.25 " + dir + "/other.obj").status, 0);
    EXPECT_EQ(fileText(file), fileText(dir + "/again.obj"));
    EXPECT_NE(fileText(file), fileText(dir + "/other.obj"));
}

// The shipped maze1 is mazegen's maze with these options: the two files differ only in their
// title line, and mazegen finds it usable for tilewalk.
TEST_F(ToolsTest, MazegenMakesMaze1) {
    Outcome o = run(MAZEGEN_PATH, "--cells 16 --corridor 1.8 --seed 1 --tilewalk " + dir + "/maze1.obj");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("tile 44: free; tile 11111: free\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("tiles 44 and 11111 connected: yes"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("usable as maze1.obj (tile size 0.3): yes\n"), std::string::npos) << o.out;
    std::string made = fileText(dir + "/maze1.obj"), shipped = fileText(runDir + "/maze1.obj");
    EXPECT_EQ(made.substr(made.find('\n')), shipped.substr(shipped.find('\n')));
}

// searchcompare's numbers are those of the engine driven as gridroute drives it: goal, restart,
// then steps until it stops, with the console lines gridroute prints.
TEST_F(ToolsTest, SearchcompareMatchesTheEngineRunAsGridrouteRunsIt) {
    const std::string file = dir + "/maze.obj";
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 5x4 --corridor 1.6 --seed 3 --loops 3 " + file).status, 0);

    QuietStream quiet;
    ConsoleText console;
    objLoader loader;
    loader.console = &quiet;
    ObjModel model;
    loader.import(model, file.c_str());
    TileBoard board;
    board.console = &quiet;
    board.build(model, 0.25f, SearchStyle::Gridroute);
    freeObjModel(model);
    int first = -1, last = -1;
    for (int t = 0; t < board.tileCount(); ++t) {
        if (!board.tiles[t].blocked) {
            if (first < 0) first = t;
            last = t;
        }
    }
    std::vector<std::string> expected;
    for (SearchMethod m : {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies}) {
        for (int stepsPerFrame : {2, 1}) {
            PathSearch search(SearchStyle::Gridroute);
            search.console = &console;
            search.init(board, 0, 0);
            search.method = m;
            search.stepsPerFrame = stepsPerFrame;
            console.take();
            search.setGoal(last);
            search.restartAt(first);
            while (search.running) search.step();
            expected.push_back(console.take());
        }
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, board.tileCount() - 1);

    Outcome two = run(SEARCHCOMPARE_PATH, "--tile-size 0.25 " + file);
    Outcome one = run(SEARCHCOMPARE_PATH, "--tile-size=0.25 --steps-per-frame 1 " + file);
    ASSERT_EQ(two.status, 0) << two.out;
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_NE(two.out.find("start tile 0 (column 0, row 0), goal tile " + std::to_string(last)), std::string::npos)
        << two.out;
    std::vector<Row> rowsTwo = tableOf(two.out), rowsOne = tableOf(one.out);
    ASSERT_EQ(rowsTwo.size(), 4u) << two.out;
    ASSERT_EQ(rowsOne.size(), 4u) << one.out;
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 2; ++s) {
            const Row& row = s == 0 ? rowsTwo[k] : rowsOne[k];
            std::string lines = "total tiles covered on path: " + row.path + "\ncycles_taken: " +
                                std::to_string(row.frames) + "\n";
            EXPECT_EQ(lines, expected[k * 2 + s]) << row.method << " steps " << 2 - s;
        }
        // One expansion a frame: a frame per expansion; two a frame: the last frame may stop
        // after one.
        EXPECT_EQ(rowsOne[k].frames, rowsOne[k].expansions) << rowsOne[k].method;
        EXPECT_EQ(rowsTwo[k].frames, (rowsTwo[k].expansions + 1) / 2) << rowsTwo[k].method;
    }
}

TEST_F(ToolsTest, SearchcompareStartAtGoalAndGoalWalledOff) {
    // Start and goal on one tile: a path of that tile, found in the first frame.
    Outcome same = run(SEARCHCOMPARE_PATH, "--start 5 --goal 5 " + runDir + "/maze2.obj");
    ASSERT_EQ(same.status, 0) << same.out;
    std::vector<Row> rows = tableOf(same.out);
    ASSERT_EQ(rows.size(), 4u) << same.out;
    for (const Row& row : rows) {
        EXPECT_EQ(row.path, "1") << row.method;
        EXPECT_EQ(row.expansions, 1) << row.method;
        EXPECT_EQ(row.frames, 1) << row.method;
    }

    // One closed cell 4 wide: its inside cannot be reached from the board around it.
    MazeGrid cell(1, 1);
    WallStyle style;
    style.cellSize = 4.0;
    ASSERT_TRUE(writeTextFile(dir + "/closed.obj", objText(wallBoxes(cell, style), "closed cell")));
    // Tile size 0.5, extent -2.1 .. 2.1: 10 columns; the tile at column 4, row 4 is inside.
    Outcome closed = run(SEARCHCOMPARE_PATH, "--goal 44 " + dir + "/closed.obj");
    ASSERT_EQ(closed.status, 0) << closed.out;
    EXPECT_NE(closed.out.find("shortest way: none"), std::string::npos) << closed.out;
    rows = tableOf(closed.out);
    ASSERT_EQ(rows.size(), 4u) << closed.out;
    for (const Row& row : rows) {
        EXPECT_EQ(row.path, "no path") << row.method;
        EXPECT_GT(row.expansions, 10) << row.method;  // everything outside was searched
    }
}

// mazegen --from-map on maps the test writes: gridroute's board over the written file (the
// project's own loader and board) has map cell (x, y) at the tile the last line names, blocked
// exactly where the map is, and no way from a free cell leads outside the map (the board's
// margin past the far walls is free).
TEST_F(ToolsTest, MazegenFromMapGivesOneTilePerCell) {
    const std::string text = "#########\n"
                             "#.....#.#\n"
                             "#.###.#.#\n"
                             "#...#....\n"
                             "###.#####\n"
                             "  #.....#\n";
    const std::string octile = "type octile\nheight 4\nwidth 6\nmap\n"
                               "..@@TT\n"
                               "S.OW..\n"
                               "G.....\n"
                               "@@@.@@\n";
    std::ofstream(dir + "/drawn.txt") << text;
    std::ofstream(dir + "/bench.map") << octile;
    struct Case {
        std::string map;
        std::string options;  // the level of detail is 0.5 by default
        float levelOfDetail;
        std::vector<std::string> cells;  // '#' blocked
        std::string wayIn;
    } cases[] = {
        // Cell (0, 0) is blocked: the way in opens it and the cell next to the room.
        {"drawn.txt", "", 0.5f, {"..#######", "#.....#.#", "#.###.#.#", "#...#....", "###.#####", "..#.....#"},
         "way in: 2 cells opened from map cell (0, 0) to map cell (1, 0)\n"},
        {"drawn.txt", "--tile-size 0.3 --no-way-in", 0.3f,
         {"#########", "#.....#.#", "#.###.#.#", "#...#....", "###.#####", "..#.....#"}, ""},
        {"bench.map", "--tile-size 1.25", 1.25f, {"..####", "..##..", "......", "###.##"}, "way in: none needed\n"},
    };
    for (const Case& c : cases) {
        const std::string out = dir + "/out.obj";
        Outcome o = run(MAZEGEN_PATH, "--from-map " + dir + "/" + c.map + " " + c.options + " " + out);
        ASSERT_EQ(o.status, 0) << o.out;
        if (c.wayIn.empty()) {
            EXPECT_EQ(o.out.find("way in"), std::string::npos) << o.out;
        } else {
            EXPECT_NE(o.out.find(c.wayIn), std::string::npos) << o.out;
        }
        int first = -1, columns = -1;
        const size_t at = o.out.find("map cell (x, y) is tile ");
        ASSERT_NE(at, std::string::npos) << o.out;
        ASSERT_EQ(std::sscanf(o.out.c_str() + at, "map cell (x, y) is tile %d + y * %d + x", &first, &columns), 2);
        EXPECT_EQ(o.out.find("map cell", at + 1), std::string::npos) << "one line only\n" << o.out;
        EXPECT_EQ(first, 0) << "tile 0, where gridroute's cursor starts, is cell (0, 0)";

        ObjModel model;
        ASSERT_TRUE(loadMaze(model, out));
        TileBoard board;
        buildBoard(board, model, c.levelOfDetail, SearchStyle::Gridroute);
        // The form of the shipped mazes: every corner v/vt/vn, walls from y = 0 to 1.
        for (int f = 0; f < model.totalFaceCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(model.faces[f].texCoordIndex[k], 0);
                ASSERT_GE(model.faces[f].normalIndex[k], 0);
            }
        }
        for (int v = 0; v < model.vertexArrayLength; ++v) {
            EXPECT_TRUE(model.vertices[v].y == 0.0f || model.vertices[v].y == 1.0f) << v;
        }
        freeObjModel(model);

        const int width = static_cast<int>(c.cells[0].size()), height = static_cast<int>(c.cells.size());
        ASSERT_EQ(board.lastColumn + 1, columns) << o.out;
        std::vector<int> cellTiles;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int t = first + y * columns + x;
                ASSERT_TRUE(board.isTile(t));
                EXPECT_EQ(board.tiles[t].blocked, c.cells[y][x] == '#') << c.map << " cell " << x << ", " << y;
                cellTiles.push_back(t);
            }
        }
        for (int t : cellTiles) {
            if (board.tiles[t].blocked) continue;
            std::vector<int> d = tileDistances(board, t);
            for (int u = 0; u < board.tileCount(); ++u) {
                const int x = (u - first) % columns, y = (u - first) / columns;
                const bool onMap = u >= first && x < width && y < height;
                EXPECT_TRUE(d[u] < 0 || onMap) << c.map << ": from tile " << t << " to tile " << u << " off the map";
            }
        }
        std::ostringstream facts;
        facts << "gridroute's board at level of detail " << c.levelOfDetail << ": " << board.lastColumn + 1 << " x "
              << board.lastRow + 1 << " = " << board.tileCount() << " tiles, " << freeTileCount(board) << " free (";
        EXPECT_NE(o.out.find(facts.str()), std::string::npos) << o.out << "expected: " << facts.str();
        int freeCells = 0;
        for (const std::string& row : c.cells) freeCells += static_cast<int>(std::count(row.begin(), row.end(), '.'));
        const std::string mapLine = "map: " + std::to_string(width) + " x " + std::to_string(height) + " cells, " +
                                    std::to_string(freeCells) + " free, connected: ";
        EXPECT_NE(o.out.find(mapLine), std::string::npos) << o.out << "expected: " << mapLine;
        // The facts of an OBJ maze mean nothing for a map.
        for (const char* objFact : {"tile 44", "usable as maze1.obj", "free tiles connected"}) {
            EXPECT_EQ(o.out.find(objFact), std::string::npos) << objFact << "\n" << o.out;
        }
    }
}

TEST_F(ToolsTest, MazegenFromMapRefusesBadMapsAndOptions) {
    std::ofstream(dir + "/good.txt") << "#.\n.#\n";
    std::ofstream(dir + "/short.map") << "type octile\nheight 3\nwidth 2\nmap\n..\n..\n";
    std::ofstream(dir + "/letter.txt") << "#.#\n#x#\n";
    std::ofstream(dir + "/huge.map") << "type octile\nheight 3000\nwidth 3000\nmap\n";
    const std::string out = dir + "/out.obj";
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--from-map " + dir + "/short.map " + out, 1, dir + "/short.map:7: the map ends after 2 of its 3 rows"},
        {"--from-map " + dir + "/letter.txt " + out, 1, dir + "/letter.txt:2: unknown character 'x' at column 2"},
        {"--from-map " + dir + "/huge.map " + out, 1,
         dir + "/huge.map:3: 3000 x 3000 cells is more than gridroute's board holds: with the wall and margin it "
               "adds the map takes 3002 x 3002 = 9012004 cells, and the board at most 4194304"},
        {"--from-map " + dir + "/none.txt " + out, 1, dir + "/none.txt: cannot open"},
        {"--from-map " + runDir + "/maze3.obj " + out, 1,
         runDir + "/maze3.obj:1: unknown character 'm' at column 3; a text grid holds '#' and '@' (walls), '.' and "
                  "blanks (free) (--from-map reads a .map file or a text grid, not an OBJ maze)"},
        {"--from-map " + dir + "/good.txt --tile-size 0.2 " + out, 2, "--tile-size with --from-map"},
        {"--from-map " + dir + "/good.txt --tile-size 3.6 " + out, 2, "--tile-size with --from-map"},
        {"--from-map " + dir + "/good.txt --cells 3 " + out, 2, "--cells excludes --from-map"},
        {"--from-map " + dir + "/good.txt --tilewalk " + out, 2, "--tilewalk excludes --from-map"},
        {"--from-map", 2, "--from-map needs a value"},
    };
    for (const Case& c : cases) {
        Outcome o = run(MAZEGEN_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find("mazegen: " + c.message), std::string::npos) << c.args << "\n" << o.out;
        EXPECT_TRUE(fileText(out).empty()) << c.args << ": an output file was written";
    }
    // The same files once good give a file.
    ASSERT_EQ(run(MAZEGEN_PATH, "--from-map " + dir + "/good.txt " + out).status, 0);
    EXPECT_FALSE(fileText(out).empty());
}

// A map or a text grid stands wherever an OBJ maze does, and --start and --goal take cells: map
// cells on a map, column and row on an OBJ maze.
TEST_F(ToolsTest, SearchcompareOnMapsByCell) {
    // Cell (x, y) is tile 8 y + x: walls along the far sides and a margin past them.
    std::ofstream(dir + "/a.map") << "type octile\nheight 4\nwidth 6\nmap\n"
                                     "......\n"
                                     ".@@@@.\n"
                                     ".@..@.\n"
                                     "TT..@G\n";
    std::ofstream(dir + "/g.txt") << "#####\n#...#\n# # #\n#   \n##\n";
    const std::string map = " " + dir + "/a.map", grid = " " + dir + "/g.txt", maze2 = " " + runDir + "/maze2.obj";
    struct Case {
        std::string args;
        int status;
        const char* line;  // expected in the output
        int shortest;      // the shortest way in tiles, 0 for none; -1 when no table
    } cases[] = {
        {map, 0, "start tile 0 (map cell (0, 0)), goal tile 29 (map cell (5, 3)),", 9},
        {"--start 5,0 --goal=0,0" + map, 0, "start tile 5 (map cell (5, 0)), goal tile 0 (map cell (0, 0)),", 6},
        {"--start 2,2 --goal 5,3" + map, 0, "start tile 18 (map cell (2, 2))", 0},
        // Tiles of the frame round a map are refused: no search reaches them.
        {"--start 7 --goal 3,3" + map, 1, "--start 7: tile 7 is at column 7, row 0, outside the map (6 x 4 cells)", -1},
        {"--start 0 --goal -1" + map, 1, "--goal -1: tile -1 (tile 47) is at column 7, row 5, outside the map", -1},
        {"--goal 6" + map, 1, "--goal 6: tile 6 is at column 6, row 0, outside the map", -1},
        {"--start 1,1 --goal 3,3" + grid, 0, "start tile 8 (map cell (1, 1)), goal tile 24 (map cell (3, 3)),", 5},
        {"--start 1,1 --goal 2,2" + maze2, 0, "start tile 39 (column 1, row 1), goal tile 78 (column 2, row 2),", 3},
        {"--start 1,1" + map, 1, "--start 1,1: the start, tile 9 (map cell (1, 1)), is blocked", -1},
        {"--goal 1,1" + map, 1, "--goal 1,1: the goal, tile 9 (map cell (1, 1)), is blocked", -1},
        // What was typed is echoed, however far off the board.
        {"--start=-99999999" + maze2, 1,
         "--start -99999999: tile -99999999 is not on the board (tiles 0 to 1443, or -1 to -1444", -1},
        {"--goal 6,0" + map, 1, "map cell (6, 0) is not on the map (6 x 4 cells)", -1},
        {"--start=-1,0" + map, 1, "map cell (-1, 0) is not on the map", -1},
        {"--goal 0,38" + maze2, 1, "column and row (0, 38) are not on the board (38 x 38 tiles)", -1},
        {"--start 1,x" + map, 2, "--start", -1},
        {"--goal 1,2,3" + map, 2, "--goal", -1},
        {" " + dir + "/none.map", 1, "none.map: cannot open", -1},
    };
    for (const Case& c : cases) {
        Outcome o = run(SEARCHCOMPARE_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.line), std::string::npos) << c.args << "\n" << o.out;
        if (c.shortest < 0) continue;
        EXPECT_NE(o.out.find(c.shortest > 0 ? "shortest way: " + std::to_string(c.shortest) + " tiles\n"
                                            : std::string("shortest way: none")),
                  std::string::npos)
            << c.args << "\n" << o.out;
        std::vector<Row> rows = tableOf(o.out);
        ASSERT_EQ(rows.size(), 4u) << c.args << "\n" << o.out;
        for (const Row& row : rows) {
            if (c.shortest == 0) {
                EXPECT_EQ(row.path, "no path") << c.args << " " << row.method;
            } else {
                EXPECT_GE(std::stoi(row.path), c.shortest) << c.args << " " << row.method;
            }
        }
    }
}

namespace {

// One CSV row of searchcompare --scen.
struct CsvRow {
    std::vector<std::string> fields;
    int number(size_t k) const { return std::stoi(fields.at(k)); }
};

const char* csvHeader =
    "id,bucket,start_x,start_y,goal_x,goal_y,method,found,path_tiles,shortest_tiles,expansions,frames,microseconds,map,"
    "match,generated";

// The rows after the header; false when the header is not the first line.
bool readCsv(const std::string& text, std::vector<CsvRow>& rows) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != csvHeader) return false;
    rows.clear();
    while (std::getline(lines, line)) {
        CsvRow row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) row.fields.push_back(field);
        rows.push_back(row);
    }
    return true;
}

// The CSV without its microseconds column (the 13th), the only one that may change from run to run.
std::string withoutTimes(const std::string& csv) {
    std::istringstream lines(csv);
    std::string line, out;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int k = 0; std::getline(fields, field, ','); ++k) {
            if (k != 12) out += (k > 0 ? "," : "") + field;
        }
        out += "\n";
    }
    return out;
}

const char* methodLabels[4] = {"Breadth first", "Dijkstra", "A* Manhattan", "A* Breaking Ties"};

// An 8 x 5 map: a ring of wall with a closed room inside it (cells (2, 2) to (5, 2)).
const char* ringMap =
    "type octile\nheight 5\nwidth 8\nmap\n"
    "........\n"
    ".@@@@@@.\n"
    ".@....@.\n"
    ".@@@@@@.\n"
    "........\n";

struct ScenarioCase {
    int bucket, startX, startY, goalX, goalY;
    int shortest;  // tiles on the shortest way; 0: none; -1: not searched (an end off the map or blocked)
};

const ScenarioCase ringScenarios[] = {
    {0, 0, 0, 0, 0, 1},     // start on the goal
    {0, 0, 0, 7, 0, 8},
    {1, 0, 0, 7, 4, 12},
    {1, 3, 4, 3, 0, 11},
    {2, 0, 0, 3, 2, 0},     // into the closed room
    {2, 8, 0, 0, 0, -1},    // start off the map
    {3, 0, 0, 1, 1, -1},    // goal on a wall
    {3, 7, 4, 0, 0, 12},
    {3, 0, 0, -1, 2, -1},   // goal off the map
};

std::string scenarioText(const ScenarioCase* cases, size_t count, const std::string& mapName, int width, int height) {
    std::ostringstream text;
    text << "version 1\n";
    for (size_t k = 0; k < count; ++k) {
        const ScenarioCase& c = cases[k];
        text << c.bucket << '\t' << mapName << '\t' << width << '\t' << height << '\t' << c.startX << '\t' << c.startY
             << '\t' << c.goalX << '\t' << c.goalY << '\t' << 1.5 << '\n';
    }
    return text.str();
}

}  // namespace

// Every scenario gets its four rows, in file order and method order, with the shortest way of
// the map; scenarios that cannot be searched get rows with found = no, and the batch goes on.
TEST_F(ToolsTest, ScenarioBatchRows) {
    std::ofstream(dir + "/ring.map") << ringMap;
    const size_t count = sizeof ringScenarios / sizeof ringScenarios[0];
    std::ofstream(dir + "/ring.scen") << scenarioText(ringScenarios, count, "maps/ring.map", 8, 5);
    Outcome o = run(SEARCHCOMPARE_PATH, "--scen " + dir + "/ring.scen " + dir + "/ring.map --csv " + dir + "/out.csv");
    ASSERT_EQ(o.status, 0) << o.out;
    std::vector<CsvRow> rows;
    ASSERT_TRUE(readCsv(fileText(dir + "/out.csv"), rows)) << fileText(dir + "/out.csv");
    ASSERT_EQ(rows.size(), count * 4);
    int searched = 0;
    for (size_t k = 0; k < count; ++k) {
        const ScenarioCase& c = ringScenarios[k];
        searched += c.shortest >= 0 ? 1 : 0;
        for (int m = 0; m < 4; ++m) {
            const CsvRow& row = rows[k * 4 + m];
            const std::string where = "scenario " + std::to_string(k) + " " + methodLabels[m];
            ASSERT_EQ(row.fields.size(), 16u) << where;
            const int expected[6] = {static_cast<int>(k), c.bucket, c.startX, c.startY, c.goalX, c.goalY};
            for (int f = 0; f < 6; ++f) EXPECT_EQ(row.number(f), expected[f]) << where << " field " << f;
            EXPECT_EQ(row.fields[6], methodLabels[m]) << where;
            EXPECT_EQ(row.fields[7], c.shortest > 0 ? "yes" : "no") << where;
            EXPECT_EQ(row.number(9), std::max(c.shortest, 0)) << where;
            if (c.shortest < 0) {
                for (int f : {8, 10, 11}) EXPECT_EQ(row.number(f), 0) << where << " field " << f;
            } else if (c.shortest > 0) {
                EXPECT_GE(row.number(8), c.shortest) << where;
            }
            // The map's file name (not the file's maps/ folder); no match against the file's
            // eight-connected length; the tiles put on the open set, at least those taken off
            // it but the goal, none when not searched.
            EXPECT_EQ(row.fields[13], "ring.map") << where;
            EXPECT_EQ(row.fields.size() > 14 ? row.fields[14] : "", "") << where;
            if (c.shortest < 0) {
                EXPECT_EQ(row.number(15), 0) << where;
            } else if (c.shortest > 0) {
                EXPECT_GE(row.number(15), row.number(10) - 1) << where;
            }
        }
    }
    EXPECT_NE(o.out.find("ring.scen:7: scenario 5: start (8, 0) is off the map; its rows say found = no"),
              std::string::npos) << o.out;
    EXPECT_NE(o.out.find("ring.scen:8: scenario 6: goal (1, 1) is blocked"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("ring.scen:10: scenario 8: goal (-1, 2) is off the map"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("not searched: 3 scenarios"), std::string::npos) << o.out;
    // Five of the six searched scenarios can be solved; every method solves them.
    for (const char* label : methodLabels) {
        EXPECT_NE(o.out.find(std::string(label) + std::string(18 - std::string(label).size(), ' ')), std::string::npos);
        std::istringstream lines(o.out);
        std::string line;
        bool seen = false;
        while (std::getline(lines, line)) {
            if (line.rfind(label, 0) != 0) continue;
            std::istringstream fields(line.substr(std::string(label).size()));
            std::string solved;
            fields >> solved;
            EXPECT_EQ(solved, "5/" + std::to_string(searched)) << line;
            seen = true;
        }
        EXPECT_TRUE(seen) << label << "\n" << o.out;
    }

    // The batch's figures are those of the single run between the same cells.
    const ScenarioCase& c = ringScenarios[3];
    Outcome single = run(SEARCHCOMPARE_PATH, "--start " + std::to_string(c.startX) + "," + std::to_string(c.startY) +
                                                 " --goal " + std::to_string(c.goalX) + "," + std::to_string(c.goalY) +
                                                 " " + dir + "/ring.map");
    ASSERT_EQ(single.status, 0) << single.out;
    std::vector<Row> table = tableOf(single.out);
    ASSERT_EQ(table.size(), 4u) << single.out;
    for (int m = 0; m < 4; ++m) {
        const CsvRow& row = rows[3 * 4 + m];
        EXPECT_EQ(row.fields[8], table[m].path) << methodLabels[m];
        EXPECT_EQ(row.number(10), table[m].expansions) << methodLabels[m];
        EXPECT_EQ(row.number(11), table[m].frames) << methodLabels[m];
    }
}

// "-" puts the CSV or the OBJ alone on standard output, for a pipe; the report goes to standard
// error (the trailing "exit" takes the runner's 2>&1 away from the tool). A link given as the
// output stays a link, and the file it points at gets the bytes.
TEST_F(ToolsTest, OutputsOnStandardOutputAndThroughLinks) {
    std::ofstream(dir + "/ring.map") << "type octile\nheight 3\nwidth 3\nmap\n...\n.@.\n...\n";
    std::ofstream(dir + "/ring.scen") << "version 1\n0\tring.map\t3\t3\t0\t0\t2\t2\t4\n";
    Outcome csv =
        run(SEARCHCOMPARE_PATH, "--scen " + dir + "/ring.scen " + dir + "/ring.map --csv - 2>/dev/null; exit $?");
    ASSERT_EQ(csv.status, 0) << csv.out;
    std::vector<CsvRow> rows;
    EXPECT_TRUE(readCsv(csv.out, rows)) << csv.out;
    EXPECT_EQ(rows.size(), 4u) << csv.out;

    // A picture on standard output comes alone, the table before it going to standard error;
    // only one file can have standard output.
    Outcome png = run(SEARCHCOMPARE_PATH, dir + "/ring.map --picture - 2>/dev/null; exit $?");
    ASSERT_EQ(png.status, 0) << png.out;
    EXPECT_EQ(png.out.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << png.out.substr(0, 200);
    EXPECT_EQ(png.out.find("shortest way"), std::string::npos);
    Outcome two = run(SEARCHCOMPARE_PATH, dir + "/ring.map --picture - --animation -");
    EXPECT_EQ(two.status, 2) << two.out;
    EXPECT_NE(two.out.find("only one file can go to standard output"), std::string::npos) << two.out;

    Outcome obj = run(MAZEGEN_PATH, "--cells 2 - 2>/dev/null; exit $?");
    ASSERT_EQ(obj.status, 0) << obj.out;
    EXPECT_EQ(obj.out.compare(0, 19, "# maze 2 x 2 cells,"), 0) << obj.out;

    std::ofstream(dir + "/real.obj") << "old";
    ASSERT_EQ(symlink("real.obj", (dir + "/link.obj").c_str()), 0);
    Outcome linked = run(MAZEGEN_PATH, "--cells 2 " + dir + "/link.obj");
    ASSERT_EQ(linked.status, 0) << linked.out;
    EXPECT_EQ(fileText(dir + "/real.obj"), obj.out);
    char target[64] = {};
    EXPECT_EQ(readlink((dir + "/link.obj").c_str(), target, sizeof target - 1), 8);
    EXPECT_STREQ(target, "real.obj");
}

namespace {

// A random 48 x 32 map (random.map) and 150 scenarios on it (random.scen) in `dir`.
std::vector<ScenarioCase> writeRandomBatch(const std::string& dir) {
    const int width = 48, height = 32;
    unsigned state = 12345;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    std::ostringstream map;
    map << "type octile\nheight " << height << "\nwidth " << width << "\nmap\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) map << (next(100) < 30 ? '@' : '.');
        map << '\n';
    }
    std::ofstream(dir + "/random.map") << map.str();
    std::vector<ScenarioCase> cases;
    for (int k = 0; k < 150; ++k) {
        cases.push_back({k / 10, static_cast<int>(next(width)), static_cast<int>(next(height)),
                         static_cast<int>(next(width)), static_cast<int>(next(height)), 0});
    }
    std::ofstream(dir + "/random.scen") << scenarioText(cases.data(), cases.size(), "random.map", width, height);
    return cases;
}

}  // namespace

// A random map and many scenarios: the CSV is the same, but for the times, on one thread and on
// several, and every row agrees with the shortest way and with the frames.
TEST_F(ToolsTest, ScenarioBatchSameOnAnyThreads) {
    const std::vector<ScenarioCase> cases = writeRandomBatch(dir);
    const std::string common = "--scen " + dir + "/random.scen " + dir + "/random.map --steps-per-frame 3 --csv ";
    Outcome one = run(SEARCHCOMPARE_PATH, common + dir + "/one.csv --threads 1");
    Outcome four = run(SEARCHCOMPARE_PATH, common + dir + "/four.csv --threads 4");
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_EQ(four.status, 0) << four.out;
    const std::string csv = fileText(dir + "/one.csv");
    EXPECT_EQ(withoutTimes(csv), withoutTimes(fileText(dir + "/four.csv")));
    std::vector<CsvRow> rows;
    ASSERT_TRUE(readCsv(csv, rows));
    ASSERT_EQ(rows.size(), cases.size() * 4);
    int found = 0, unsearched = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CsvRow& row = rows[i];
        EXPECT_EQ(row.number(0), static_cast<int>(i / 4));
        const int path = row.number(8), shortest = row.number(9), expansions = row.number(10), frames = row.number(11);
        if (row.fields[7] == "yes") {
            ++found;
            EXPECT_GE(path, shortest) << "row " << i;
            // The path runs over closed tiles, and the goal, the last tile taken, ends the search.
            EXPECT_GE(expansions, path) << "row " << i;
            EXPECT_EQ(frames, (expansions + 2) / 3) << "row " << i;
        } else {
            EXPECT_EQ(path, 0) << "row " << i;
            EXPECT_EQ(shortest, 0) << "row " << i;
            // A search that runs dry finds out in the frame after its last tile.
            if (expansions > 0) {
                EXPECT_EQ(frames, expansions / 3 + 1) << "row " << i;
            }
            unsearched += expansions == 0 ? 1 : 0;
        }
    }
    // The map is neither all open nor all closed: some of each.
    EXPECT_GT(found, 100);
    EXPECT_GT(unsearched, 10);
    EXPECT_LT(found + unsearched, static_cast<int>(rows.size()));

    // --methods runs only those, by label or short name in any order: their rows, in the
    // methods' order, are those of the whole run.
    const struct {
        const char* list;
        std::vector<int> methods;
    } choices[] = {{"ties,breadth", {0, 3}}, {"Dijkstra", {1}}, {"A* Manhattan, dijkstra,manhattan", {1, 2}}};
    std::vector<std::string> wholeRows;
    {
        std::istringstream in(withoutTimes(csv));
        for (std::string line; std::getline(in, line);) wholeRows.push_back(line);
    }
    for (const auto& c : choices) {
        Outcome some = run(SEARCHCOMPARE_PATH, common + dir + "/some.csv --threads 3 --methods '" + c.list + "'");
        ASSERT_EQ(some.status, 0) << c.list << "\n" << some.out;
        std::string expected = wholeRows[0] + "\n";
        for (size_t i = 0; i < cases.size(); ++i) {
            for (int m : c.methods) expected += wholeRows[1 + 4 * i + size_t(m)] + "\n";
        }
        EXPECT_EQ(withoutTimes(fileText(dir + "/some.csv")), expected) << c.list;
        EXPECT_NE(some.out.find("CSV: " + dir + "/some.csv, " + std::to_string(cases.size() * c.methods.size()) + " rows"),
                  std::string::npos)
            << some.out;
    }
    Outcome wrong = run(SEARCHCOMPARE_PATH, common + dir + "/some.csv --methods dijkstra,astar");
    EXPECT_EQ(wrong.status, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("--methods: \"astar\" is not a method of --moves 4 (breadth, dijkstra, manhattan, ties)"),
              std::string::npos)
        << wrong.out;
}

// Shards 1/N to N/N of a batch: each holds the scenarios whose id modulo N is K - 1, with their
// ids unchanged, and their CSVs, put together without their headers and sorted by id, are the
// whole run's CSV but for the times; with --bucket and --limit the shards split what those chose.
TEST_F(ToolsTest, ScenarioBatchShardsMakeTheWholeRun) {
    writeRandomBatch(dir);
    for (const std::string select : {"", " --bucket 2-11 --limit 77"}) {
        const std::string common = "--scen " + dir + "/random.scen " + dir + "/random.map" + select + " --csv ";
        Outcome whole = run(SEARCHCOMPARE_PATH, common + dir + "/whole.csv --threads 2");
        ASSERT_EQ(whole.status, 0) << whole.out;
        const std::string wholeCsv = withoutTimes(fileText(dir + "/whole.csv"));
        const std::string header = wholeCsv.substr(0, wholeCsv.find('\n') + 1);
        for (int shards : {1, 3, 7}) {
            std::vector<std::pair<int, std::string>> rows;  // id, row; stable order within an id
            for (int k = 1; k <= shards; ++k) {
                const std::string csv = dir + "/shard" + std::to_string(k) + ".csv";
                Outcome part = run(SEARCHCOMPARE_PATH, common + csv + " --threads 1 --shard " + std::to_string(k) +
                                                           "/" + std::to_string(shards));
                ASSERT_EQ(part.status, 0) << part.out;
                const std::string text = withoutTimes(fileText(csv));
                ASSERT_EQ(text.substr(0, header.size()), header);
                std::istringstream lines(text.substr(header.size()));
                std::string line;
                while (std::getline(lines, line)) {
                    const int id = std::stoi(line.substr(0, line.find(',')));
                    EXPECT_EQ(id % shards, k - 1) << line;
                    rows.push_back({id, line + "\n"});
                }
            }
            std::stable_sort(rows.begin(), rows.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::string joined = header;
            for (const auto& row : rows) joined += row.second;
            EXPECT_EQ(joined, wholeCsv) << shards << " shards" << select;
        }
    }
    for (const char* wrong : {"0/3", "4/3", "1/0", "3", "a/b", "1/3/5", "-1/3"}) {
        Outcome o = run(SEARCHCOMPARE_PATH, std::string("--shard ") + wrong + " --scen " + dir + "/random.scen " + dir +
                                                "/random.map");
        EXPECT_EQ(o.status, 2) << wrong << "\n" << o.out;
        EXPECT_NE(o.out.find("--shard"), std::string::npos) << o.out;
    }
    Outcome alone = run(SEARCHCOMPARE_PATH, "--shard 1/2 " + dir + "/random.map");
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.out.find("--shard requires --scen"), std::string::npos) << alone.out;
}

TEST_F(ToolsTest, ScenarioBatchSelectionAndErrors) {
    std::ofstream(dir + "/ring.map") << ringMap;
    const size_t count = sizeof ringScenarios / sizeof ringScenarios[0];
    std::ofstream(dir + "/ring.scen") << scenarioText(ringScenarios, count, "ring.map", 8, 5);
    struct Select {
        const char* options;
        std::vector<int> ids;
    } selections[] = {
        {"--bucket 1-2", {2, 3, 4, 5}},
        {"--bucket 3", {6, 7, 8}},
        {"--bucket=0-9", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"--limit 2", {0, 1}},
        {"--bucket 1-3 --limit 3", {2, 3, 4}},
    };
    for (const Select& s : selections) {
        Outcome o = run(SEARCHCOMPARE_PATH, std::string(s.options) + " --scen " + dir + "/ring.scen " + dir +
                                                "/ring.map --csv " + dir + "/sel.csv");
        ASSERT_EQ(o.status, 0) << s.options << "\n" << o.out;
        std::vector<CsvRow> rows;
        ASSERT_TRUE(readCsv(fileText(dir + "/sel.csv"), rows)) << s.options;
        std::vector<int> ids;
        for (size_t i = 0; i < rows.size(); i += 4) ids.push_back(rows[i].number(0));
        EXPECT_EQ(ids, s.ids) << s.options;
        EXPECT_EQ(rows.size(), s.ids.size() * 4) << s.options;
    }

    // A malformed line stops the run before any search and leaves no CSV behind.
    std::ofstream(dir + "/bad.scen") << "version 1\n0 ring.map 8 5 0 0 7 0 7\n0 ring.map 8 5 0 0 7\n";
    const std::string csv = dir + "/bad.csv";
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--scen " + dir + "/bad.scen " + dir + "/ring.map --csv " + csv, 1, dir + "/bad.scen:3: expected 9 fields"},
        {"--scen " + dir + "/none.scen " + dir + "/ring.map --csv " + csv, 1, dir + "/none.scen: cannot open"},
        {"--scen " + dir + "/ring.scen " + dir + "/none.map --csv " + csv, 1, "none.map: cannot open"},
        // A bucket the file does not have is a mistake, not an empty result.
        {"--scen " + dir + "/ring.scen --bucket 4-7 " + dir + "/ring.map --csv " + csv, 1,
         "--bucket: no scenario of " + dir + "/ring.scen is in buckets 4 to 7; its scenarios are in buckets 0 to 3"},
        {"--scen " + dir + "/ring.scen " + dir + "/ring.map --csv " + dir + "/no/such/folder.csv", 1, "cannot write"},
        {"--csv " + csv + " " + dir + "/ring.map", 2, "--csv requires --scen"},
        {"--limit 3 " + dir + "/ring.map", 2, "--limit requires --scen"},
        {"--scen " + dir + "/ring.scen --start 0,0 " + dir + "/ring.map", 2, "--start excludes --scen"},
        {"--scen " + dir + "/ring.scen --bucket 3-1 " + dir + "/ring.map", 2, "--bucket"},
        {"--scen " + dir + "/ring.scen --bucket x " + dir + "/ring.map", 2, "--bucket"},
        {"--scen " + dir + "/ring.scen --bucket -1 " + dir + "/ring.map", 2, "--bucket"},
        {"--scen " + dir + "/ring.scen --limit 0 " + dir + "/ring.map", 2, "--limit"},
        {"--scen " + dir + "/ring.scen --threads 0 " + dir + "/ring.map", 2, "--threads"},
        {"--scen " + dir + "/ring.scen", 2, "no maze file"},
    };
    for (const Case& c : cases) {
        Outcome o = run(SEARCHCOMPARE_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.args << "\n" << o.out;
        EXPECT_FALSE(std::ifstream(csv).good()) << c.args;
        EXPECT_FALSE(std::ifstream(csv + ".part").good()) << c.args;
    }
    // A run that stops keeps the CSV of the run before.
    std::ofstream(csv) << "the last run's rows\n";
    EXPECT_EQ(run(SEARCHCOMPARE_PATH, cases[0].args).status, 1);
    EXPECT_EQ(fileText(csv), "the last run's rows\n");
}

// Ctrl-C in a long batch: the run ends as the interrupt asks, says on one line how far it got
// and that the CSV was not written, and leaves the CSV of the run before and no .part behind.
TEST_F(ToolsTest, ScenarioBatchInterruptedSaysSo) {
    // An open 200 x 200 map and scenarios corner to corner: minutes of searching in all.
    std::ostringstream map;
    map << "type octile\nheight 200\nwidth 200\nmap\n";
    for (int y = 0; y < 200; ++y) map << std::string(200, '.') << '\n';
    std::ofstream(dir + "/open.map") << map.str();
    std::ostringstream scen;
    scen << "version 1\n";
    for (int k = 0; k < 6000; ++k) scen << "0\topen.map\t200\t200\t0\t0\t199\t199\t281\n";
    std::ofstream(dir + "/open.scen") << scen.str();
    const std::string csv = dir + "/results.csv";
    std::ofstream(csv) << "the last run's rows\n";

    const pid_t child = startInterruptible(
        // --moves 4 given, so that the interrupt's is the first line.
        SEARCHCOMPARE_PATH, {"--moves", "4", "--scen", dir + "/open.scen", "--threads", "2", "--csv", csv, dir + "/open.map"},
        dir + "/errors.txt");
    ASSERT_GE(child, 0);
    // The interrupt comes once the searches run: when the worker threads are there.
    auto threads = [child] {
        int n = 0;
        if (DIR* d = opendir(("/proc/" + std::to_string(child) + "/task").c_str())) {
            while (readdir(d) != nullptr) ++n;
            closedir(d);
        }
        return n - 2;  // without . and ..
    };
    for (int wait = 0; wait < 600 && threads() < 3; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;

    const std::string said = fileText(dir + "/errors.txt");
    int pass = -1, passes = -1, done = -1, total = -1;
    char csvName[512] = {};
    ASSERT_EQ(std::sscanf(said.c_str(), "searchcompare: interrupted in pass %d of %d, after %d of %d scenarios; %511s not written",
                          &pass, &passes, &done, &total, csvName),
              5)
        << said;
    EXPECT_EQ(passes, 5) << "the shortest ways, then each of the four methods";
    EXPECT_GE(pass, 1);
    EXPECT_LE(pass, 5);
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(total, 6000);
    EXPECT_GE(done, 0);
    EXPECT_LT(done, 6000);
    EXPECT_EQ(std::string(csvName), csv);
    EXPECT_EQ(fileText(csv), "the last run's rows\n");
    EXPECT_FALSE(std::ifstream(csv + ".part").good());

    // On a terminal (`script` gives one) the progress line is ended before the message, so that
    // neither it nor the prompt after it runs into the line. Job control keeps SIGINT wanted in
    // the background job.
    Outcome terminal = run("script", "-qec \"set -m; '" + std::string(SEARCHCOMPARE_PATH) + "' --scen '" + dir +
                                         "/open.scen' --threads 2 '" + dir +
                                         "/open.map' & while [ \\$(ls /proc/\\$!/task | wc -l) -lt 3 ]; do sleep 0.05; "
                                         "done; sleep 0.3; kill -INT \\$!; wait\" /dev/null");
    const size_t line = terminal.out.find(" scenarios searched\r\nsearchcompare: interrupted in pass ");
    EXPECT_NE(line, std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" of 6000 scenarios\r\n", line), std::string::npos) << terminal.out;
}
