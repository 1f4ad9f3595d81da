// searchcompare --moves 8 as a process, on maps and scenario files the tests write: the CSV,
// the summary and its match line, the report of mismatches, the same rows whatever the threads
// and shards, the refusals, and the pictures.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "tests/support/tool_run.h"
#include "octile/octile_grid.h"
#include "octile/octile_methods.h"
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
    std::string read(const std::string& name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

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
    const std::vector<std::string> rows = lines(read("out.csv"));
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
    EXPECT_EQ(rowsWithoutTimes(read("one.csv")), rowsWithoutTimes(read("four.csv")));
    const std::vector<std::string> full = lines(read("one.csv"));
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
        std::vector<std::string> expected = {rowsWithoutTimes(read("one.csv"))[0]};
        const std::vector<std::string> all = rowsWithoutTimes(read("one.csv"));
        for (size_t i = 0; i < set.size(); ++i) {
            for (int k : c.chosen) expected.push_back(all[1 + size_t(methods) * i + size_t(k)]);
        }
        EXPECT_EQ(rowsWithoutTimes(read("some.csv")), expected) << c.list;
    }
    const Outcome wrong = run(SEARCHCOMPARE_PATH, common + dir + "/some.csv --methods manhattan");
    EXPECT_EQ(wrong.status, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("\"manhattan\" is not a method of --moves 8"), std::string::npos) << wrong.out;
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/s1.csv --shard 1/2").status, 0);
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, common + dir + "/s2.csv --shard 2/2").status, 0);
    std::vector<std::string> joined = rowsWithoutTimes(read("s1.csv")), second = rowsWithoutTimes(read("s2.csv"));
    joined.insert(joined.end(), second.begin() + 1, second.end());
    std::vector<std::string> whole = rowsWithoutTimes(read("one.csv"));
    std::sort(joined.begin() + 1, joined.end());
    std::sort(whole.begin() + 1, whole.end());
    EXPECT_EQ(joined, whole);

    const Outcome o = run(SEARCHCOMPARE_PATH, common + dir + "/b.csv --bucket 2-3 --limit 5");
    ASSERT_EQ(o.status, 0) << o.out;
    const std::vector<std::string> rows = lines(read("b.csv"));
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
    EXPECT_EQ(read("a.gif").substr(0, 6), "GIF89a");
    EXPECT_NE(o.out.find("animation written to " + dir + "/a.gif: " + size), std::string::npos) << o.out;
}

}  // namespace
