// searchcompare --scen as a process on the fixed inputs in batch_golden/: for both move sets the
// table on standard output, the report on standard error and the CSV are the bytes kept there,
// but for the times. Columns added to the CSV since the files were kept come after the kept ones,
// under the names listed here. With SEARCHCOMPARE_RECORD_GOLDEN=1 in the environment the test
// writes the files instead (after a change of output made on purpose).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "tests/support/tool_run.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) { return textLines(text); }

// A CSV row's fields as written, quotes included (a quoted field may hold commas).
std::vector<std::string> rawFields(const std::string& row) {
    std::vector<std::string> all(1);
    bool quoted = false;
    for (char c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            all.emplace_back();
        } else {
            all.back() += c;
        }
    }
    return all;
}

// The console text with the scratch folder left out of paths and every time figure (a number
// before "s" or "ms", or a number with two decimals ending a line of a table) written as <t>.
std::string withoutTimes(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find(dir + "/")) != std::string::npos;) text.erase(at, dir.size() + 1);
    text = std::regex_replace(text, std::regex("[0-9]+\\.[0-9]+ (m?s)\\b"), "<t> $1");
    return std::regex_replace(text, std::regex(" +[0-9]+\\.[0-9][0-9]$", std::regex::multiline), " <t>");
}

// The CSV with its microseconds column written as <t>, each row cut to its first `columns`
// fields (all when 0).
std::string csvWithoutTimes(const std::string& csv, size_t columns) {
    const std::vector<std::string> rows = lines(csv);
    if (rows.empty()) return "";
    const std::vector<std::string> header = rawFields(rows[0]);
    size_t time = header.size();
    for (size_t i = 0; i < header.size(); ++i) time = header[i] == "microseconds" ? i : time;
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> f = rawFields(rows[r]);
        if (r > 0 && time < f.size()) f[time] = "<t>";
        const size_t n = columns == 0 ? f.size() : std::min(columns, f.size());
        for (size_t i = 0; i < n; ++i) out += (i > 0 ? "," : "") + f[i];
        out += '\n';
    }
    return out;
}

struct GoldenCase {
    const char* name;     // the kept files: NAME.out, NAME.err, NAME.csv
    const char* args;     // before --csv; input files are named relative to the scratch folder
    int status;
    const char* added;    // the columns appended to the kept CSV, comma-separated
};

const GoldenCase kCases[] = {
    {"grid4", "--scen @/grid.scen --threads 1 @/grid.txt", 0, "map,match,generated"},
    {"grid4_some", "--scen @/grid.scen --threads 1 --methods ties,breadth --bucket 1-2 @/grid.txt", 0, "map,match,generated"},
    {"rooms8", "--moves 8 --scen @/rooms.scen --threads 1 @/rooms.map", 1, "map,match,generated,straight,diagonal"},
    {"rooms8_some", "--moves 8 --scen @/rooms.scen --threads 2 --methods astar,jps-tables --shard 2/3 @/rooms.map", 1,
     "map,match,generated,straight,diagonal"},
};

class BatchGoldenTest : public ScratchFolderTest {};

TEST_F(BatchGoldenTest, BothMoveSetsKeepTheirOutput) {
    const std::string golden = BATCH_GOLDEN_DIR;
    for (const char* input : {"grid.txt", "grid.scen", "rooms.map", "rooms.scen"})
        write(input, readFile(golden + "/" + input));
    const bool record = std::getenv("SEARCHCOMPARE_RECORD_GOLDEN") != nullptr;
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string args = c.args;
        for (size_t at; (at = args.find('@')) != std::string::npos;) args.replace(at, 1, dir);
        const Outcome o = run(SEARCHCOMPARE_PATH, args + " --csv " + dir + "/out.csv >" + dir + "/out.txt 2>" + dir +
                                                      "/err.txt; exit $?");
        const std::string out = withoutTimes(readFile(dir + "/out.txt"), dir);
        const std::string err = withoutTimes(readFile(dir + "/err.txt"), dir);
        const std::string csv = readFile(dir + "/out.csv");
        const std::string base = golden + "/" + c.name;
        if (record) {
            // A kept CSV keeps its columns; the ones added after it stay out of it.
            const std::string before = readFile(base + ".csv");
            const size_t columns = before.empty() ? 0 : rawFields(lines(before)[0]).size();
            std::ofstream(base + ".out", std::ios::binary) << out;
            std::ofstream(base + ".err", std::ios::binary) << err;
            std::ofstream(base + ".csv", std::ios::binary) << csvWithoutTimes(csv, columns);
            continue;
        }
        EXPECT_EQ(o.status, c.status) << err;
        EXPECT_EQ(out, readFile(base + ".out"));
        EXPECT_EQ(err, readFile(base + ".err"));
        const std::string kept = readFile(base + ".csv");
        ASSERT_FALSE(kept.empty());
        const size_t keptColumns = rawFields(lines(kept)[0]).size();
        EXPECT_EQ(csvWithoutTimes(csv, keptColumns), kept);
        // The new columns, after the kept ones, in this order.
        const std::vector<std::string> header = rawFields(lines(csv)[0]);
        std::string added;
        for (size_t i = keptColumns; i < header.size(); ++i) added += (i > keptColumns ? "," : "") + header[i];
        EXPECT_EQ(added, c.added);
    }
}

// Scenario files that do not fit the map, and the notes the batch gives: a wrong size or a file
// without scenarios is refused with one line, status 1, nothing on standard output and no CSV;
// another map's name, too many threads and a benchmark map without --moves get one line each
// and the batch runs.
TEST_F(BatchGoldenTest, FilesThatDoNotFitTheMap) {
    const std::string golden = BATCH_GOLDEN_DIR;
    for (const char* input : {"grid.txt", "rooms.map", "rooms.scen"}) write(input, readFile(golden + "/" + input));
    const std::string grid = readFile(golden + "/grid.scen");
    const std::string body = grid.substr(grid.find('\n') + 1);
    write("grid.scen", grid);
    write("big.scen", "version 1\n0\tgrid.txt\t20\t12\t0\t0\t15\t9\t24\n");
    write("empty.scen", "version 1\n");
    std::string other = "version 1\n" + body;
    for (size_t at; (at = other.find("grid.txt")) != std::string::npos;) other.replace(at, 8, "maze-7.txt");
    write("other.scen", other);
    const std::string rooms = readFile(golden + "/rooms.scen");
    write("older.scen", "version 1.0" + rooms.substr(rooms.find('\n')));
    const struct {
        const char* args;
        int status;
        bool csvWritten;
        const char* said;  // the line on standard error ("" for none of these)
        int lines;         // lines on standard error
    } cases[] = {
        {"--scen @/big.scen @/grid.txt", 1, false,
         "searchcompare: @/big.scen:2: the scenarios are for a 20 x 12 map; @/grid.txt is 16 x 10 cells", 1},
        {"--moves 8 --scen @/big.scen @/grid.txt", 1, false,
         "searchcompare: @/big.scen:2: the scenarios are for a 20 x 12 map; @/grid.txt is 16 x 10 cells", 1},
        {"--scen @/empty.scen @/grid.txt", 1, false,
         "searchcompare: @/empty.scen holds no scenario, only its version line", 1},
        {"--moves 8 --scen @/empty.scen @/rooms.map", 1, false,
         "searchcompare: @/empty.scen holds no scenario, only its version line", 1},
        {"--scen @/other.scen --bucket 0-1 @/grid.txt", 0, true,
         "searchcompare: warning: @/other.scen:2: the scenarios name the map maze-7.txt, not grid.txt; searching "
         "@/grid.txt",
         1},
        {"--moves 8 --scen @/rooms.scen --threads 1000 --limit 5 @/rooms.map", 0, true,
         "searchcompare: note: --threads 1000 is more than four per core", 1},
        {"--scen @/rooms.scen --limit 3 @/rooms.map", 0, true,
         "searchcompare: note: these are gridroute's four methods on its four-connected board; --moves 8 runs the "
         "benchmark's own setting (eight-connected, optimal lengths)",
         1},
        {"--moves 4 --scen @/rooms.scen --limit 3 @/rooms.map", 0, true, "", 0},
        // Unsearchable scenarios are counted apart from mismatches, and fail neither move set.
        {"--moves 8 --scen @/older.scen --bucket 6 @/rooms.map", 0, true,
         "searchcompare: @/older.scen:26: scenario 24: start (0, 0) is blocked; its rows say found = no", 3},
        {"--scen @/grid.scen @/grid.txt", 0, true,
         "searchcompare: @/grid.scen:8: scenario 6: start (1, 1) is blocked; its rows say found = no", 2},
    };
    for (const auto& c : cases) {
        std::string args = c.args, said = c.said;
        for (size_t at; (at = args.find('@')) != std::string::npos;) args.replace(at, 1, dir);
        for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, dir);
        SCOPED_TRACE(args);
        std::remove((dir + "/out.csv").c_str());
        const Outcome o = run(SEARCHCOMPARE_PATH, args + " --csv " + dir + "/out.csv >" + dir + "/out.txt 2>" + dir +
                                                      "/err.txt; exit $?");
        const std::string out = readFile(dir + "/out.txt"), err = readFile(dir + "/err.txt");
        EXPECT_EQ(o.status, c.status) << err;
        EXPECT_EQ(std::ifstream(dir + "/out.csv").good(), c.csvWritten);
        EXPECT_EQ(out.empty(), !c.csvWritten) << out;
        const std::vector<std::string> errLines = lines(err);
        EXPECT_EQ(errLines.size(), size_t(c.lines)) << err;
        if (!said.empty()) {
            EXPECT_NE(err.find(said), std::string::npos) << err;
        }
    }
    // The older file's summary: the scenario not searched is not a mismatch.
    const Outcome older = run(SEARCHCOMPARE_PATH, "--moves 8 --scen " + dir + "/older.scen --bucket 6 " + dir + "/rooms.map");
    EXPECT_NE(older.out.find("optimal length: 1 of 2 searched scenarios match the file (to its printed precision); 1 "
                             "not searched"),
              std::string::npos)
        << older.out;
}

// --by-bucket prints, per bucket and method, what the CSV of the same run says: its scenarios,
// the searched ones (under --moves 8 those with a match), the solved ones, and the means of
// expansions and time over the searched ones.
TEST_F(BatchGoldenTest, PerBucketLinesAgreeWithTheCsv) {
    const std::string golden = BATCH_GOLDEN_DIR;
    for (const char* input : {"rooms.map", "rooms.scen"}) write(input, readFile(golden + "/" + input));
    const Outcome o = run(SEARCHCOMPARE_PATH, "--moves 8 --by-bucket --methods dijkstra,jps,astar --scen " + dir +
                                                  "/rooms.scen " + dir + "/rooms.map --csv " + dir + "/out.csv");
    ASSERT_EQ(o.status, 1) << o.out;  // the golden file's one mismatch
    struct Sums {
        int scenarios = 0, searched = 0, solved = 0;
        double expansions = 0, microseconds = 0;
    };
    std::map<std::pair<int, std::string>, Sums> expected;
    const std::vector<std::string> rows = lines(readFile(dir + "/out.csv"));
    ASSERT_GT(rows.size(), 1u);
    for (size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string> f = rawFields(rows[r]);
        ASSERT_EQ(f.size(), 17u) << rows[r];
        if (f[6].front() == '"') f[6] = f[6].substr(1, f[6].size() - 2);
        Sums& e = expected[{std::stoi(f[1]), f[6]}];
        ++e.scenarios;
        if (f[13].empty()) continue;
        ++e.searched;
        e.solved += f[7] == "yes" ? 1 : 0;
        e.expansions += std::stod(f[10]);
        e.microseconds += std::stod(f[11]);
    }
    size_t seen = 0;
    for (const std::string& line : lines(o.out)) {
        int bucket = 0, scenarios = 0, solved = 0, searched = 0;
        char label[64] = {};
        double expansions = 0, microseconds = 0;
        // "     2  A* octile             3         3/3            31.0          4.250"
        if (std::sscanf(line.c_str(), "%d %63[A-Za-z*, ] %d %d/%d %lf %lf", &bucket, label, &scenarios, &solved, &searched,
                        &expansions, &microseconds) != 7)
            continue;
        std::string name = label;
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        const auto e = expected.find({bucket, name});
        ASSERT_NE(e, expected.end()) << line;
        ++seen;
        EXPECT_EQ(scenarios, e->second.scenarios) << line;
        EXPECT_EQ(searched, e->second.searched) << line;
        EXPECT_EQ(solved, e->second.solved) << line;
        EXPECT_NEAR(expansions, e->second.expansions / e->second.searched, 0.051) << line;
        EXPECT_NEAR(microseconds, e->second.microseconds / e->second.searched, 0.0051) << line;
    }
    EXPECT_EQ(seen, expected.size()) << o.out;
}

// `generated` counts each node put on the open list once, the start included: along a corridor
// of six cells every four-connected method and Dijkstra open all six, jump search only the start
// and the goal; a scenario whose start is its goal opens that one cell.
TEST_F(BatchGoldenTest, GeneratedCountsEachOpenedNodeOnce) {
    write("row.txt", "......\n");
    write("row.scen", "version 1\n0\trow.txt\t6\t1\t0\t0\t5\t0\t5\n0\trow.txt\t6\t1\t2\t0\t2\t0\t0\n");
    const struct {
        const char* moves;
        size_t column;                    // of `generated`
        std::vector<std::string> generated;  // per row
    } cases[] = {
        {"4", 15, {"6", "6", "6", "6", "1", "1", "1", "1"}},
        {"8", 14, {"6", "6", "2", "2", "2", "2", "1", "1", "1", "1", "1", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        ASSERT_EQ(run(SEARCHCOMPARE_PATH, std::string("--moves ") + c.moves + " --scen " + dir + "/row.scen " + dir +
                                              "/row.txt --csv " + dir + "/row.csv")
                      .status,
                  0);
        const std::vector<std::string> rows = lines(readFile(dir + "/row.csv"));
        ASSERT_EQ(rows.size(), 1 + c.generated.size());
        EXPECT_EQ(rawFields(rows[0]).at(c.column), "generated");
        for (size_t r = 0; r < c.generated.size(); ++r) EXPECT_EQ(rawFields(rows[1 + r]).at(c.column), c.generated[r]) << rows[1 + r];
    }
}

// The rows of a CSV without its header and with the time column (by name) left out, sorted.
std::vector<std::string> rowsWithoutTimes(const std::string& csv) {
    std::vector<std::string> rows = lines(csvWithoutTimes(csv, 0));
    if (!rows.empty()) rows.erase(rows.begin());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A benchmark set: several scenario files, each line's map looked up beside its file or in
// --maps, one CSV for all with each row's map; its rows are those of the maps run one by one, and
// its shards together hold them all. A map that is not there stops the run before any search.
TEST_F(BatchGoldenTest, WholeBenchmarkSets) {
    const std::string golden = BATCH_GOLDEN_DIR;
    std::filesystem::create_directories(dir + "/maps");
    std::filesystem::create_directories(dir + "/scen");
    for (const char* input : {"grid.txt", "rooms.map"}) write(std::string("maps/") + input, readFile(golden + "/" + input));
    for (const char* input : {"grid.scen", "rooms.scen"}) {
        write(input, readFile(golden + "/" + input));
        write(std::string("scen/") + input, readFile(golden + "/" + input));
        write(std::string("maps/") + input, readFile(golden + "/" + input));
    }
    const std::string both = " --scen " + dir + "/scen/rooms.scen --scen " + dir + "/scen/grid.scen --maps " + dir + "/maps";
    const Outcome whole = run(SEARCHCOMPARE_PATH, "--moves 4 --threads 2" + both + " --csv " + dir + "/all.csv");
    ASSERT_EQ(whole.status, 0) << whole.out;
    EXPECT_NE(whole.out.find("34 scenarios on 2 maps in "), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("CSV: " + dir + "/all.csv, 136 rows"), std::string::npos) << whole.out;
    const std::string all = readFile(dir + "/all.csv");

    // Beside their files (no --maps), the same rows; each map's rows as a run on it alone makes them.
    ASSERT_EQ(run(SEARCHCOMPARE_PATH, "--moves 4 --scen " + dir + "/maps/rooms.scen --scen " + dir +
                                          "/maps/grid.scen --csv " + dir + "/beside.csv")
                  .status,
              0);
    EXPECT_EQ(rowsWithoutTimes(readFile(dir + "/beside.csv")), rowsWithoutTimes(all));
    std::vector<std::string> alone;
    for (const char* name : {"rooms", "grid"}) {
        const std::string map = std::string(name) == "rooms" ? "rooms.map" : "grid.txt";
        ASSERT_EQ(run(SEARCHCOMPARE_PATH, "--moves 4 --scen " + dir + "/" + name + ".scen " + dir + "/maps/" + map +
                                              " --csv " + dir + "/one.csv")
                      .status,
                  0);
        for (const std::string& row : rowsWithoutTimes(readFile(dir + "/one.csv"))) alone.push_back(row);
    }
    std::sort(alone.begin(), alone.end());
    EXPECT_EQ(rowsWithoutTimes(all), alone);
    EXPECT_EQ(lines(all).front(), lines(readFile(dir + "/one.csv")).front());

    // Three shards of the whole set hold its rows.
    std::vector<std::string> shards;
    for (int k = 1; k <= 3; ++k) {
        ASSERT_EQ(run(SEARCHCOMPARE_PATH, "--moves 4" + both + " --shard " + std::to_string(k) + "/3 --csv " + dir +
                                              "/shard.csv")
                      .status,
                  0);
        for (const std::string& row : rowsWithoutTimes(readFile(dir + "/shard.csv"))) shards.push_back(row);
    }
    std::sort(shards.begin(), shards.end());
    EXPECT_EQ(shards, rowsWithoutTimes(all));

    // Without --maps the maps are looked for beside the files, where they are not.
    std::filesystem::remove(dir + "/all.csv");
    const Outcome missing =
        run(SEARCHCOMPARE_PATH, "--scen " + dir + "/scen/rooms.scen --scen " + dir + "/scen/grid.scen --csv " + dir + "/all.csv");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "searchcompare: " + dir + "/scen/rooms.scen:2: its map rooms.map cannot be read in " + dir +
                               "/scen (give --maps DIR where the maps are)\n");
    EXPECT_FALSE(std::ifstream(dir + "/all.csv").good());
    // One file without MAZE or --maps names no map to search.
    EXPECT_EQ(run(SEARCHCOMPARE_PATH, "--scen " + dir + "/scen/rooms.scen").status, 2);
}

}  // namespace

// The pictures and animations of both move sets, byte for byte (their SHA-256 sums are kept):
// kept from before the two move sets shared one picture writer, so that a change to the drawing
// shows here first.
TEST_F(BatchGoldenTest, BothMoveSetsKeepTheirPictures) {
    const std::string golden = BATCH_GOLDEN_DIR;
    for (const char* input : {"grid.txt", "rooms.map"}) write(input, readFile(golden + "/" + input));
    const bool record = std::getenv("SEARCHCOMPARE_RECORD_GOLDEN") != nullptr;
    const struct {
        const char* name;
        const char* args;
    } cases[] = {
        {"grid4", "@/grid.txt"},
        {"rooms8", "--moves 8 @/rooms.map"},
    };
    std::string sums;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args = c.args;
        for (size_t at; (at = args.find('@')) != std::string::npos;) args.replace(at, 1, dir);
        const std::string png = dir + "/" + c.name + ".png", gif = dir + "/" + c.name + ".gif";
        const Outcome o = run(SEARCHCOMPARE_PATH, args + " --picture " + png + " --animation " + gif);
        ASSERT_EQ(o.status, 0) << o.out;
        const Outcome sum = run("sha256sum", png + " " + gif);
        ASSERT_EQ(sum.status, 0) << sum.out;
        for (const std::string& line : lines(sum.out)) sums += line.substr(0, line.find(' ')) + "  " + line.substr(line.rfind('/') + 1) + "\n";
    }
    if (record) {
        std::ofstream(golden + "/pictures.sha256", std::ios::binary) << sums;
        return;
    }
    EXPECT_EQ(sums, readFile(golden + "/pictures.sha256"));
}
