// searchcompare --moves 8 as a process, on maps and scenario files the tests write: the CSV,
// the summary and its match line, the report of mismatches, the same rows whatever the threads
// and shards, the refusals, and the pictures.
#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "tests/support/tool_run.h"
#include "tests/support/xml_check.h"
#include "octile/octile_grid.h"
#include "octile/octile_methods.h"
#include "tools/comparepic/picture_palette.h"
#include "tools/samplemaps/sample_maps.h"

namespace {

class OctileCompareTest : public ScratchFolderTest {
protected:
    // A rooms map (rooms.map) and its scenario set; the scenarios are returned.
    std::vector<Scenario> writeRooms(int count) {
        const GridMap map = sampleMap(SampleKind::Rooms, 48, 40, 11);
        std::vector<Scenario> set = sampleScenarios(map, "rooms.map", count, 4);
        write("rooms.map", octileMapText(map));
        return set;
    }
};

std::vector<std::string> lines(const std::string& text) { return textLines(text); }

// A CSV row's fields; a field in double quotes may hold commas.
std::vector<std::string> fields(const std::string& row) {
    std::vector<std::string> all(1);
    bool quoted = false;
    for (char c : row) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            all.emplace_back();
        } else {
            all.back() += c;
        }
    }
    return all;
}

// The CSV's rows without the time column (the 12th), which is the only one allowed to differ
// between runs.
std::vector<std::string> rowsWithoutTimes(const std::string& csv) {
    std::vector<std::string> rows = lines(csv);
    for (std::string& r : rows) {
        std::string kept;
        bool quoted = false;
        int field = 0;
        for (char c : r) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) ++field;
            if (field != 11) kept += c;
        }
        r = kept;
    }
    return rows;
}

// Every scenario gets a row per method in order, with found = yes, all three lengths equal, and
// file_optimal exactly as the file writes it, printed to any precision; all of them match.
TEST_F(OctileCompareTest, CsvAndSummaryOfAMatchingFile) {
    std::vector<Scenario> set = writeRooms(40);
    ASSERT_GE(set.size(), 30u);
    // The same lengths rounded, cut off, or with fewer decimals: all still match.
    for (size_t i = 0; i < set.size(); ++i) {
        const double v = set[i].optimalLength;
        char text[32];
        if (i % 4 == 1) std::snprintf(text, sizeof text, "%.4f", v);
        if (i % 4 == 2) std::snprintf(text, sizeof text, "%.5f", std::floor(v * 1e5) / 1e5);
        if (i % 4 == 3) std::snprintf(text, sizeof text, "%.1f", v);
        if (i % 4 != 0) set[i].optimalText = text;
    }
    write("rooms.scen", scenarioFileText(set));
    const Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 --scen " + dir + "/rooms.scen " + dir + "/rooms.map --csv " +
                                                  dir + "/out.csv --threads 2");
    ASSERT_EQ(o.status, 0) << o.out;
    const std::vector<std::string> rows = lines(readText("out.csv"));
    const size_t n = size_t(kOctileMethodCount);
    ASSERT_EQ(n, 6u);
    ASSERT_EQ(rows.size(), 1 + n * set.size());
    EXPECT_EQ(rows[0], "id,bucket,start_x,start_y,goal_x,goal_y,method,found,length,file_optimal,expansions,microseconds,"
                       "map,match,generated,straight,diagonal");
    const char* labels[6] = {"Dijkstra", "A* octile", "Jump point", "Jump point, pruned", "Jump point, tables",
                             "Jump point, pruned, tables"};
    for (size_t i = 0; i < set.size(); ++i) {
        std::string length;
        for (size_t k = 0; k < n; ++k) {
            const std::vector<std::string> f = fields(rows[1 + n * i + k]);
            ASSERT_EQ(f.size(), 17u) << rows[1 + n * i + k];
            EXPECT_EQ(f[0], std::to_string(i));
            EXPECT_EQ(f[2] + "," + f[3] + "," + f[4] + "," + f[5],
                      std::to_string(set[i].startX) + "," + std::to_string(set[i].startY) + "," +
                          std::to_string(set[i].goalX) + "," + std::to_string(set[i].goalY));
            EXPECT_EQ(f[6], labels[k]);
            EXPECT_EQ(f[7], "yes");
            EXPECT_EQ(f[9], set[i].optimalText);
            EXPECT_EQ(f[8].size() - f[8].find('.'), 9u) << "8 decimals: " << f[8];
            if (k == 0) length = f[8];
            EXPECT_EQ(f[8], length) << rows[1 + n * i + k];
            // The map's file name, the match, the nodes put on the open list (at least those taken
            // off it) and the steps, which make up the length.
            EXPECT_EQ(f[12], "rooms.map");
            EXPECT_EQ(f[13], "yes");
            EXPECT_GE(std::stoi(f[14]), std::stoi(f[10])) << rows[1 + n * i + k];
            char steps[32];
            std::snprintf(steps, sizeof steps, "%.8f", std::stoi(f[15]) + std::stoi(f[16]) * 1.4142135623730950488);
            EXPECT_EQ(f[8], steps) << rows[1 + n * i + k];
        }
    }
    for (const char* label : labels) EXPECT_NE(o.out.find(std::string(label) + " "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("optimal length: " + std::to_string(set.size()) + " of " + std::to_string(set.size()) +
                         " scenarios match the file (to its printed precision)"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("method                          solved mean expansions  search time (s)"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("preparation: the jump tables of Jump point, tables and Jump point, pruned, tables, made once "
                         "for the map in "),
              std::string::npos)
        << o.out;
}

// Wrong lengths: the match line counts them, standard error names the first five with both
// lengths and counts the rest; a "version 1" file fails the run, a "version 1.0" one does not.
TEST_F(OctileCompareTest, MismatchesAreReported) {
    std::vector<Scenario> set = writeRooms(20);
    ASSERT_GE(set.size(), 12u);
    const std::string right = set[3].optimalText;
    for (int i : {1, 3, 4, 6, 8, 9, 10}) set[size_t(i)].optimalText = lengthText(set[size_t(i)].optimalLength + 0.01);
    std::string file = scenarioFileText(set);
    write("v1.scen", file);
    write("v10.scen", "version 1.0" + file.substr(file.find('\n')));
    const std::string common = " --moves 8 " + dir + "/rooms.map --scen ";
    Outcome o = run(SEARCHCOMPARE_PATH, common + dir + "/v1.scen 2>&1 >/dev/null; exit $?");  // standard error alone
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("v1.scen:5: scenario 3, (" + std::to_string(set[3].startX) + ", " +
                         std::to_string(set[3].startY) + ") to (" + std::to_string(set[3].goalX) + ", " +
                         std::to_string(set[3].goalY) + "): the file says " + set[3].optimalText +
                         ", Dijkstra found " + right),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("scenario 8,"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("scenario 9,"), std::string::npos) << "only the first five: " << o.out;
    EXPECT_NE(o.out.find("2 more scenarios whose length does not match the file"), std::string::npos) << o.out;
    o = run(SEARCHCOMPARE_PATH, common + dir + "/v1.scen");
    EXPECT_NE(o.out.find("optimal length: " + std::to_string(set.size() - 7) + " of " + std::to_string(set.size()) +
                         " scenarios match"),
              std::string::npos)
        << o.out;
    o = run(SEARCHCOMPARE_PATH, common + dir + "/v10.scen");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("the file says"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("headed \"version 1.0\""), std::string::npos) << o.out;
}

// The rows are the same, but for the times, on one thread and on four, and the shards together
// hold the rows of the whole run; --bucket and --limit choose before the shards split. Each
// method runs in a pass of its own, so --methods gives exactly the rows of those methods in the
// whole run. The times have three decimals.
TEST_F(OctileCompareTest, SameRowsWhateverThreadsAndShards) {
    const std::vector<Scenario> set = writeRooms(60);
    write("rooms.scen", scenarioFileText(set));
    const std::string common = "--moves 8 --scen " + dir + "/rooms.scen " + dir + "/rooms.map --csv ";
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/one.csv --threads 1").status, 0);
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/four.csv --threads 4").status, 0);
    EXPECT_EQ(rowsWithoutTimes(readText("one.csv")), rowsWithoutTimes(readText("four.csv")));
    const std::vector<std::string> full = lines(readText("one.csv"));
    for (size_t r = 1; r < full.size(); ++r) {
        const std::string time = fields(full[r]).at(11);
        EXPECT_EQ(time.size() - time.find('.'), 4u) << full[r];
        EXPECT_EQ(time.find_first_not_of("0123456789."), std::string::npos) << full[r];
    }
    const int methods = int(kOctileMethodCount);
    const struct {
        std::string list;
        std::vector<int> chosen;
    } choices[] = {{"jps", {2}}, {"Jump point,dijkstra", {0, 2}}, {"A* octile", {1}}};
    for (const auto& c : choices) {
        ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/some.csv --threads 3 --methods '" + c.list + "'").status, 0)
            << c.list;
        std::vector<std::string> expected = {rowsWithoutTimes(readText("one.csv"))[0]};
        const std::vector<std::string> all = rowsWithoutTimes(readText("one.csv"));
        for (size_t i = 0; i < set.size(); ++i) {
            for (int k : c.chosen) expected.push_back(all[1 + size_t(methods) * i + size_t(k)]);
        }
        EXPECT_EQ(rowsWithoutTimes(readText("some.csv")), expected) << c.list;
    }
    const Outcome wrong = run(SEARCHCOMPARE_PATH, common + dir + "/some.csv --methods manhattan");
    EXPECT_EQ(wrong.status, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("\"manhattan\" is not a method of --moves 8"), std::string::npos) << wrong.out;
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/s1.csv --shard 1/2").status, 0);
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/s2.csv --shard 2/2").status, 0);
    std::vector<std::string> joined = rowsWithoutTimes(readText("s1.csv")), second = rowsWithoutTimes(readText("s2.csv"));
    joined.insert(joined.end(), second.begin() + 1, second.end());
    std::vector<std::string> whole = rowsWithoutTimes(readText("one.csv"));
    std::sort(joined.begin() + 1, joined.end());
    std::sort(whole.begin() + 1, whole.end());
    EXPECT_EQ(joined, whole);

    const Outcome o = run(SEARCHCOMPARE_PATH, common + dir + "/b.csv --bucket 2-3 --limit 5");
    ASSERT_EQ(o.status, 0) << o.out;
    const std::vector<std::string> rows = lines(readText("b.csv"));
    EXPECT_EQ(rows.size(), 1u + size_t(kOctileMethodCount) * 5) << o.out;
    for (size_t r = 1; r < rows.size(); ++r) EXPECT_TRUE(fields(rows[r])[1] == "2" || fields(rows[r])[1] == "3");
    EXPECT_NE(o.out.find("optimal length: 5 of 5 scenarios match"), std::string::npos) << o.out;
}

// One start and goal: the table; and what --moves 8 refuses.
TEST_F(OctileCompareTest, SinglePairAndRefusals) {
    write("gap.map", "type octile\nheight 3\nwidth 4\nmap\n..@.\n.@..\n....\n");
    Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 " + dir + "/gap.map --start 0,0 --goal 3,0");
    ASSERT_EQ(o.status, 0) << o.out;
    // Round the wall: no diagonal squeezes between the two blocked cells.
    EXPECT_NE(o.out.find("shortest way: 6.41421356 (5 straight and 1 diagonal steps)"), std::string::npos) << o.out;
    for (const char* row : {"Dijkstra                       6.41421356", "A* octile                      6.41421356",
                            "Jump point                     6.41421356", "Jump point, pruned, tables     6.41421356"})
        EXPECT_NE(o.out.find(row), std::string::npos) << row << "\n" << o.out;

    write("maze.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n");
    const struct {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"--moves 8 " + dir + "/gap.map --start 2,0", 1, "--start 2,0: the start, cell (2, 0), is blocked"},
        {"--moves 8 " + dir + "/gap.map --goal 9,9", 1, "--goal 9,9: cell (9, 9) is not on the map (4 x 3 cells)"},
        {"--moves 8 " + dir + "/maze.obj", 2, "--moves 8 searches a map's own cells"},
        {"--moves 8 --tile-size 1 " + dir + "/gap.map", 2, "--tile-size applies to --moves 4 only"},
        {"--moves 6 " + dir + "/gap.map", 2, "--moves"},
    };
    for (const auto& c : cases) {
        o = run(SEARCHCOMPARE_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.args << "\n" << o.out;
    }
}

// --moves 8 reads a map on its own cells, up to 8192 a side: a map too large for gridroute's
// board is searched; each move set says its own limit in cells.
TEST_F(OctileCompareTest, EachMoveSetReadsUpToItsOwnLimit) {
    std::string wide = "type octile\nheight 511\nwidth 8192\nmap\n" + std::string(8192, '.') + "\n";
    for (int y = 1; y < 511; ++y) wide += std::string(8192, '@') + "\n";
    write("wide.map", wide);
    write("long.map", "type octile\nheight 1\nwidth 8193\nmap\n" + std::string(8193, '.') + "\n");
    Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 --start 0,0 --goal 8191,0 " + dir + "/wide.map");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("shortest way: 8191.00000000 (8191 straight and 0 diagonal steps)"), std::string::npos)
        << o.out;
    const struct {
        std::string args;
        std::string line;
    } cases[] = {
        {dir + "/wide.map",
         "searchcompare: " + dir + "/wide.map:3: 8192 x 511 cells is more than gridroute's board holds: with the wall "
                                   "and margin it adds the map takes 8194 x 513 = 4203522 cells, and the board at "
                                   "most 4194304\n"},
        {"--moves 8 " + dir + "/long.map",
         "searchcompare: " + dir + "/long.map:3: 8193 x 1 cells is more than the eight-connected searches (--moves "
                                   "8) read: a side has at most 8192 cells\n"},
    };
    for (const auto& c : cases) {
        o = run(SEARCHCOMPARE_PATH, c.args);
        EXPECT_EQ(o.status, 1) << c.args;
        EXPECT_EQ(o.out, c.line) << c.args;
    }
    // A scenario batch reads the map for its own move set too: eight-connected, the map past
    // gridroute's board runs; four-connected, it is refused as above.
    write("wide.map.scen", "version 1\n0\twide.map\t8192\t511\t0\t0\t8191\t0\t8191.00000000\n");
    o = run(SEARCHCOMPARE_PATH, "--moves 8 --methods astar --scen " + dir + "/wide.map.scen " + dir + "/wide.map");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("optimal length: 1 of 1 scenarios match the file (to its printed precision)\n"),
              std::string::npos)
        << o.out;
    o = run(SEARCHCOMPARE_PATH, "--scen " + dir + "/wide.map.scen " + dir + "/wide.map");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, cases[0].line);
}

// The picture: a panel per method side by side at the size it reports; the animation: a GIF.
TEST_F(OctileCompareTest, PictureAndAnimation) {
    const GridMap map = sampleMap(SampleKind::Open, 40, 30, 2);
    write("open.map", octileMapText(map));
    const Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 " + dir + "/open.map --picture " + dir + "/p.png --animation " +
                                                  dir + "/a.gif");
    ASSERT_EQ(o.status, 0) << o.out;
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/p.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const std::string size = std::to_string(cairo_image_surface_get_width(png)) + " x " +
                             std::to_string(cairo_image_surface_get_height(png)) + " pixels";
    EXPECT_NE(o.out.find("picture written to " + dir + "/p.png: " + size), std::string::npos) << o.out;
    EXPECT_GT(cairo_image_surface_get_width(png), 6 * 40 * 12) << "six panels side by side";
    cairo_surface_destroy(png);
    EXPECT_EQ(readText("a.gif").substr(0, 6), "GIF89a");
    EXPECT_NE(o.out.find("animation written to " + dir + "/a.gif: " + size), std::string::npos) << o.out;
}

// The light palette on the eight-connected picture: blocked cells black, cells no search reached
// white, expanded ones, path, start and goal in the palette's colours, none of gridroute's; and
// the same picture as SVG, with every method's label as text.
TEST_F(OctileCompareTest, LightPaletteAndSvg) {
    // 12 x 8, open but for one blocked cell at (6, 5); start top left, goal top right.
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += y == 5 ? "......@.....\n" : "............\n";
    write("open.map", "type octile\nheight 8\nwidth 12\nmap\n" + rows);
    Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 --palette light " + dir + "/open.map --start 0,0 --goal 11,0 --picture " +
                                            dir + "/light.png --animation " + dir + "/light.gif");
    ASSERT_EQ(o.status, 0) << o.out;
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/light.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
    auto at = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(png) + size_t(y) * size_t(cairo_image_surface_get_stride(png));
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu;
    };
    auto count = [&](uint32_t colour) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y) == colour;
        return n;
    };
    // Each panel is 12 x 24 pixels wide (24 pixels a cell, the most), at least 220 with its
    // caption, 24 apart, after a margin of 16; the boards start below two title lines.
    const int cellPixels = 24, panelStep = 12 * cellPixels + 24, boardX0 = 16, boardY = 16 + 44 + 10;
    auto cellCorner = [&](int panel, int x, int y) {
        return at(boardX0 + panel * panelStep + x * cellPixels + 2, boardY + y * cellPixels + 2);
    };
    const uint32_t white = 0xffffff, black = 0x000000, reached = 0xadd8ff, path = 0xeb8200, start = 0x00823c,
                   goal = 0x960032;
    for (int panel = 0; panel < kOctileMethodCount; ++panel) {
        EXPECT_EQ(cellCorner(panel, 6, 5), black) << "panel " << panel << ": the blocked cell";
        EXPECT_EQ(at(boardX0 + panel * panelStep + cellPixels / 2, boardY + cellPixels / 2 + 10), start) << panel;
    }
    EXPECT_EQ(cellCorner(0, 0, 7), reached) << "Dijkstra reaches the far corner";
    EXPECT_EQ(cellCorner(1, 0, 7), white) << "A* octile does not";
    for (uint32_t c : {path, goal}) EXPECT_GT(count(c), cellPixels * 4) << std::hex << c;
    for (uint32_t gridroute : {0x4d4d66u, 0x33334du, 0x59801au, 0xffff00u}) EXPECT_EQ(count(gridroute), 0) << std::hex << gridroute;
    cairo_surface_destroy(png);
    // The animation's palette holds the light colours exactly, the jump points' among them.
    int gifError = 0;
    GifFileType* gif = DGifOpenFileName((dir + "/light.gif").c_str(), &gifError);
    ASSERT_NE(gif, nullptr);
    std::vector<uint32_t> palette;
    for (int i = 0; gif->SColorMap != nullptr && i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType c = gif->SColorMap->Colors[i];
        palette.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
    }
    DGifCloseFile(gif, &gifError);
    for (uint32_t c : {white, black, reached, path, start, goal, 0x141478u}) {
        EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end()) << std::hex << c;
    }

    o = run(SEARCHCOMPARE_PATH, "--moves 8 " + dir + "/open.map --picture " + dir + "/six.SVG");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("picture written to " + dir + "/six.SVG: " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels"),
              std::string::npos)
        << o.out;
    const std::string svg = readText("six.SVG");
    std::string why;
    EXPECT_TRUE(wellFormedXml(svg, why)) << why;
    for (const OctileMethod& m : kOctileMethods) {
        EXPECT_NE(svg.find(std::string(">") + m.label + "</text>"), std::string::npos) << m.label;
    }
    EXPECT_NE(svg.find(">jump point</text>"), std::string::npos);
}

// --scen-id N: scenario N of the file searched alone, with both move sets, its start and goal
// taken from the file; and what it is refused with.
TEST_F(OctileCompareTest, OneScenarioOfAFile) {
    write("open.map", "type octile\nheight 8\nwidth 12\nmap\n" + [] {
        std::string rows;
        for (int y = 0; y < 8; ++y) rows += "............\n";
        return rows;
    }());
    write("open.scen", "version 1\n0\topen.map\t12\t8\t0\t0\t11\t0\t11\n1\topen.map\t12\t8\t0\t7\t11\t6\t11.41421356\n");
    write("other.scen", "version 1\n0\tother.map\t12\t8\t0\t0\t3\t0\t3\n");
    write("big.scen", "version 1\n0\tbig.map\t20\t20\t0\t0\t3\t0\t3\n");
    write("empty.scen", "version 1\n");
    const std::string map = dir + "/open.map", scen = " --scen " + dir + "/open.scen";
    Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 " + map + scen + " --scen-id 1 --picture " + dir + "/one.png");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("scenario 1 of " + dir + "/open.scen (line 3): bucket 1, optimal length 11.41421356\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("start cell (0, 7), goal cell (11, 6)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("shortest way: 11.41421356"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("picture written to " + dir + "/one.png"), std::string::npos) << o.out;
    o = run(SEARCHCOMPARE_PATH, map + scen + " --scen-id 1 --animation " + dir + "/one.gif");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("(map cell (0, 7)), goal tile"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("(map cell (11, 6)), 2 expansions per frame"), std::string::npos) << o.out;
    EXPECT_EQ(readText("one.gif").substr(0, 6), "GIF89a");
    o = run(SEARCHCOMPARE_PATH, "--moves 8 " + map + " --scen " + dir + "/other.scen --scen-id 0");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("warning: scenario 0 of " + dir + "/other.scen is on map other.map, not open.map"),
              std::string::npos)
        << o.out;

    const struct {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {map + scen + " --scen-id 2", 1, "--scen-id 2: " + dir + "/open.scen has 2 scenarios (ids 0 to 1)"},
        {"--moves 8 " + map + " --scen " + dir + "/empty.scen --scen-id 0", 1, "holds no scenario"},
        {"--moves 8 " + map + " --scen " + dir + "/big.scen --scen-id 0", 1,
         dir + "/big.scen:2: scenario 0 is for a 20 x 20 map; " + map + " is 12 x 8"},
        {map + " --scen-id 0", 2, "--scen-id requires --scen"},
        {map + " --scen-id -1" + scen, 2, "--scen-id"},
        {"--moves 8 " + map + scen + " --picture " + dir + "/p.png", 2,
         "--picture draws one start and goal: with --scen, name the scenario to draw with --scen-id N"},
        {map + scen + " --scen-id 0 --csv " + dir + "/c.csv", 2,
         "--csv applies to a whole --scen run, not to the one scenario of --scen-id"},
        {map + scen + " --scen-id 0 --start 1,1", 2, "--start excludes --scen"},
    };
    for (const auto& c : cases) {
        o = run(SEARCHCOMPARE_PATH, c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.args << "\n" << o.out;
    }
    EXPECT_FALSE(std::ifstream(dir + "/p.png").good());
    EXPECT_FALSE(std::ifstream(dir + "/c.csv").good());
}

}  // namespace

// --plot: the batch's figure as PNG (one line per method, in the method's colour) and as SVG
// over a whole set (titled by the number of maps, its labels as text); refused where it has no
// batch to draw, and a place it cannot write is an error with nothing left behind.
TEST_F(OctileCompareTest, PlotOfABatch) {
    write("rooms.scen", scenarioFileText(writeRooms(60)));
    const GridMap lakes = sampleMap(SampleKind::Lakes, 40, 30, 5);
    write("lakes.map", octileMapText(lakes));
    write("lakes.scen", scenarioFileText(sampleScenarios(lakes, "lakes.map", 30, 6)));

    Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 --scen " + dir + "/rooms.scen " + dir + "/rooms.map --plot " + dir +
                                            "/plot.png");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("plot: " + dir + "/plot.png"), std::string::npos) << o.out;
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/plot.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
    for (int k = 0; k < kOctileMethodCount; ++k) {
        const Rgb8 c = picturePalette().method(k);
        const uint32_t colour = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        int n = 0;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = cairo_image_surface_get_data(png) + size_t(y) * size_t(cairo_image_surface_get_stride(png));
            for (int x = 0; x < width; ++x) n += (reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu) == colour;
        }
        EXPECT_GT(n, 20) << kOctileMethods[k].label;
    }
    cairo_surface_destroy(png);

    o = run(SEARCHCOMPARE_PATH, "--moves 8 --scen " + dir + "/rooms.scen --scen " + dir + "/lakes.scen --plot " + dir +
                                    "/set.svg --palette light");
    ASSERT_EQ(o.status, 0) << o.out;
    const std::string svg = readText("set.svg");
    std::string why;
    EXPECT_TRUE(wellFormedXml(svg, why)) << why;
    EXPECT_NE(svg.find("2 maps"), std::string::npos);
    for (const OctileMethod& m : kOctileMethods) EXPECT_NE(svg.find(m.label), std::string::npos) << m.label;

    const struct {
        std::string args;
        int status;
        std::string says;
    } refusals[] = {
        {"--scen " + dir + "/rooms.scen --scen-id 3 --plot " + dir + "/no.png " + dir + "/rooms.map", 2,
         "--plot applies to a whole --scen run"},
        {dir + "/rooms.map --start 1,1 --goal 5,5 --plot " + dir + "/no.png", 2, "--plot requires --scen"},
        {"--scen " + dir + "/rooms.scen --plot " + dir + " " + dir + "/rooms.map", 1, dir},
    };
    for (const auto& c : refusals) {
        o = run(SEARCHCOMPARE_PATH, "--moves 8 " + c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
        EXPECT_FALSE(std::ifstream(dir + "/no.png").good()) << c.args;
    }
}
