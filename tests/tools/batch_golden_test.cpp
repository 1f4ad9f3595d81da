// searchcompare --scen as a process on the fixed inputs in batch_golden/: for both move sets the
// table on standard output, the report on standard error and the CSV are the bytes kept there,
// but for the times. Columns added to the CSV since the files were kept come after the kept ones,
// under the names listed here. With SEARCHCOMPARE_RECORD_GOLDEN=1 in the environment the test
// writes the files instead (after a change of output made on purpose).
#include <cstdlib>
#include <fstream>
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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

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
            std::ofstream(base + ".out", std::ios::binary) << out;
            std::ofstream(base + ".err", std::ios::binary) << err;
            std::ofstream(base + ".csv", std::ios::binary) << csvWithoutTimes(csv, 0);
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

}  // namespace
