// The scenario file reader: what it takes from good lines, and the file and line it names for
// bad ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mapkit/scenarios.h"

// Each case pairs one scenario line with the fields it must give, and is checked after each of
// three spellings of the version line, so every line is read under each accepted header.
TEST(ScenarioReader, GoodLines) {
    struct Case {
        const char* line;
        int bucket;
        const char* mapFile;
        int width, height, startX, startY, goalX, goalY;
        double optimal;
    } cases[] = {
        {"0\tmaps/den011d.map\t97\t85\t43\t39\t45\t38\t2.41421356", 0, "maps/den011d.map", 97, 85, 43, 39, 45, 38, 2.41421356},
        {"12 random512-10-0.map 512 512 0 511 511 0 843.5", 12, "random512-10-0.map", 512, 512, 0, 511, 511, 0, 843.5},
        {"  3 \t a.map  4\t 5 1 2 3 4 0   ", 3, "a.map", 4, 5, 1, 2, 3, 4, 0},
        {"1 a.map 4 5 1 2 3 4 7\r", 1, "a.map", 4, 5, 1, 2, 3, 4, 7},
        // Coordinates off the map are read as they stand; the batch reports such scenarios.
        {"2 a.map 4 5 -1 9 40 -7 1e2", 2, "a.map", 4, 5, -1, 9, 40, -7, 100},
    };
    for (const Case& c : cases) {
        // The three headers differ in what follows the word: a plain "1", "1.0" ended by CR LF,
        // and a tab before "1" with a trailing blank; each must be taken as version 1.
        for (const char* version : {"version 1\n", "version 1.0\r\n", "version\t1 \n"}) {
            std::vector<Scenario> read;
            // The error starts non-empty so that the check after a success shows parseScenarios
            // clears it rather than leaving the caller's text in place.
            std::string error = "left over";
            // The case line gets its own newline appended, so the case ending in "\r" checks that
            // a carriage return before the newline counts as a blank.
            ASSERT_TRUE(parseScenarios(std::string(version) + c.line + "\n", "s.scen", read, error)) << c.line << ": " << error;
            EXPECT_EQ(error, "");
            ASSERT_EQ(read.size(), 1u) << c.line;
            const Scenario& s = read[0];
            EXPECT_EQ(s.id, 0);
            EXPECT_EQ(s.line, 2);
            EXPECT_EQ(s.bucket, c.bucket) << c.line;
            EXPECT_EQ(s.mapFile, c.mapFile) << c.line;
            EXPECT_EQ(s.mapWidth, c.width) << c.line;
            EXPECT_EQ(s.mapHeight, c.height) << c.line;
            EXPECT_EQ(s.startX, c.startX) << c.line;
            EXPECT_EQ(s.startY, c.startY) << c.line;
            EXPECT_EQ(s.goalX, c.goalX) << c.line;
            EXPECT_EQ(s.goalY, c.goalY) << c.line;
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so "1e2" must read as 100 and
            // "2.41421356" as that literal.
            EXPECT_DOUBLE_EQ(s.optimalLength, c.optimal) << c.line;
        }
    }
}

// Ids count scenarios, lines count lines: blank lines are skipped; a file may end with or without
// a newline, and a version line alone is an empty list.
TEST(ScenarioReader, IdsAndLineNumbers) {
    std::vector<Scenario> read;
    std::string error;
    ASSERT_TRUE(parseScenarios("version 1\n\n0 m 4 4 0 0 1 1 2\n   \n1 m 4 4 1 1 2 2 2\n2 m 4 4 2 2 3 3 2", "s.scen", read, error))
        << error;
    ASSERT_EQ(read.size(), 3u);
    const int lines[3] = {3, 5, 6};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(read[k].id, k);
        EXPECT_EQ(read[k].line, lines[k]);
        EXPECT_EQ(read[k].startX, k);
    }
    // The vector still holds the three scenarios read above, so coming back empty shows the parser
    // replaces its contents instead of appending to them.
    ASSERT_TRUE(parseScenarios("version 1\n", "s.scen", read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(ScenarioReader, BadLinesNameTheFileAndLine) {
    const std::string good = "0 m.map 8 8 1 1 2 2 1.4\n";
    struct Case {
        std::string text;
        const char* where;  // "s.scen:LINE: " expected at the start of the error
        std::string what;   // and this within it
    } cases[] = {
        {"", "s.scen:1: ", "version 1"},
        {"\n" + good, "s.scen:1: ", "version 1"},
        {good, "s.scen:1: ", "version 1"},
        {"version 2\n" + good, "s.scen:1: ", "unknown version 2"},
        {"version 1 x\n" + good, "s.scen:1: ", "version 1"},
        {"VERSION 1\n" + good, "s.scen:1: ", "version 1"},
        {"version 1\n" + good + "0 m.map 8 8 1 1 2 2\n", "s.scen:3: ", "expected 9 fields"},
        {"version 1\n" + good + "0 my map.map 8 8 1 1 2 2 1.4\n", "s.scen:3: ", "found 10"},
        {"version 1\n" + good + good + "x m.map 8 8 1 1 2 2 1.4\n", "s.scen:4: ", "bucket"},
        {"version 1\n-1 m.map 8 8 1 1 2 2 1.4\n", "s.scen:2: ", "bucket"},
        {"version 1\n0 m.map 0 8 1 1 2 2 1.4\n", "s.scen:2: ", "map width"},
        {"version 1\n0 m.map 8 8x 1 1 2 2 1.4\n", "s.scen:2: ", "map height"},
        {"version 1\n0 m.map 8 8 1.5 1 2 2 1.4\n", "s.scen:2: ", "start x"},
        {"version 1\n0 m.map 8 8 1 0x1 2 2 1.4\n", "s.scen:2: ", "start y"},
        {"version 1\n0 m.map 8 8 1 1 99999999999 2 1.4\n", "s.scen:2: ", "goal x is out of range"},
        {"version 1\n0 m.map 8 8 1 1 2 -99999999999999999999999 1.4\n", "s.scen:2: ", "goal y is out of range"},
        {"version 1\n99999999999 m.map 8 8 1 1 2 2 1.4\n", "s.scen:2: ", "bucket is out of range"},
        {"version 1\n0 m.map 8 8 1 1 2 , 1.4\n", "s.scen:2: ", "goal y"},
        {"version 1\n0 m.map 8 8 1 1 2 2 -1\n", "s.scen:2: ", "optimal length"},
        {"version 1\n0 m.map 8 8 1 1 2 2 nan\n", "s.scen:2: ", "optimal length"},
        {"version 1\n0 m.map 8 8 1 1 2 2 inf\n", "s.scen:2: ", "optimal length"},
        {"version 1\n0 m.map 8 8 1 1 2 " + std::string("2\0", 2) + " 1.4\n", "s.scen:2: ", "goal y is not a whole number: 2?"},
        // A field is shown printable and at most 40 characters long: no terminal control codes.
        {"version 1\n0 m.map 8 8 1 1 2 2 1\x1b[2J\n", "s.scen:2: ", "optimal length is not a number, 0 or more: 1?[2J"},
        {"version 1\n" + std::string(100, 'x') + " m.map 8 8 1 1 2 2 1\n", "s.scen:2: ", ": " + std::string(40, 'x') + "..."},
        {"version \x9b" "1\n", "s.scen:1: ", "unknown version ?1 "},
    };
    for (const Case& c : cases) {
        // The vector starts with one element so that the emptiness check below shows a failed
        // parse clears the output.
        std::vector<Scenario> read(1);
        std::string error;
        EXPECT_FALSE(parseScenarios(c.text, "s.scen", read, error)) << c.text;
        EXPECT_TRUE(read.empty()) << c.text;
        // rfind with position 0 only matches at the start, so this checks that the error begins
        // with the file name and line number.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << "\n" << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.text << "\n" << error;
        // Every error character must lie in printable ASCII, which also excludes newlines; the
        // NUL, ESC and 0x9b bytes in the cases therefore show up as '?'.
        for (char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << error;  // one printable line
    }
}

TEST(ScenarioReader, ReadsFiles) {
    char pattern[] = "/tmp/scenarios-test-XXXXXX";
    // mkdtemp overwrites the XXXXXX in the array itself, so pattern holds the new folder's name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string path = dir + "/a.scen";
    std::ofstream(path) << "version 1\n0\tm.map\t8\t8\t1\t1\t2\t2\t1.41421\n0 m.map 8 8 1 2 3 x 1\n";
    std::vector<Scenario> read;
    std::string error;
    EXPECT_FALSE(readScenarios(path, read, error));
    EXPECT_EQ(error.rfind(path + ":3: goal y", 0), 0u) << error;
    EXPECT_FALSE(readScenarios(dir + "/none.scen", read, error));
    // An error from readScenarios starts with the path it was given, and for a file that cannot be
    // opened, ends with the system's reason.
    EXPECT_EQ(error, dir + "/none.scen: cannot open: No such file or directory");
    // A directory opens but cannot be read: an error, not an exception.
    EXPECT_FALSE(readScenarios(dir, read, error));
    EXPECT_EQ(error, dir + ": cannot read: Is a directory");
    // The file goes first, because rmdir only removes an empty folder.
    std::remove(path.c_str());
    rmdir(dir.c_str());
}
