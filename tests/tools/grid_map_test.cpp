// The grid map reader: benchmark .map files and plain text grids, good and damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "tools/mapkit/grid_map.h"

namespace {

// The map as rows of '#' (blocked) and '.' (free), for comparing whole maps at once.
std::vector<std::string> picture(const GridMap& map) {
    std::vector<std::string> rows;
    for (int y = 0; y < map.height; ++y) {
        std::string row;
        for (int x = 0; x < map.width; ++x) row += map.isBlocked(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::string octileHeader(int width, int height) {
    return "type octile\nheight " + std::to_string(height) + "\nwidth " + std::to_string(width) + "\nmap\n";
}

class ScratchFiles : public ScratchFolderTest {};

}  // namespace

TEST(GridMap, OctileMapCellsAndWhatItTolerates) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", octileHeader(4, 3) + ".G@O\nSTW.\n....\n"},
        {"width before height, blanks and tabs in the header",
         "type  octile\nwidth\t4 \nheight 3\n map \n.G@O\nSTW.\n....\n"},
        {"CR LF line ends, byte order mark, no line end at the end",
         "\xEF\xBB\xBFtype octile\r\nheight 3\r\nwidth 4\r\nmap\r\n.G@O\r\nSTW.\r\n...."},
        {"empty lines after the rows", octileHeader(4, 3) + ".G@O\nSTW.\n....\n\n\r\n\n"},
    };
    const std::vector<std::string> expected = {"..##", ".##.", "...."};
    for (const Case& c : cases) {
        GridMap map;
        std::string error;
        ASSERT_TRUE(parseOctileMap(c.text, "m.map", map, error)) << c.what << ": " << error;
        EXPECT_EQ(map.width, 4) << c.what;
        EXPECT_EQ(map.height, 3) << c.what;
        EXPECT_EQ(picture(map), expected) << c.what;
    }
}

TEST(GridMap, TextGridRowsBlanksAndShortRows) {
    GridMap map;
    std::string error;
    // A short row is blocked where it has no cells; an empty line inside is a blocked row;
    // blanks are free; empty lines at the end are not rows.
    ASSERT_TRUE(parseTextGrid("#.@ .\n\n  #\r\n.#.#..\n\n\n", "g.txt", map, error)) << error;
    EXPECT_EQ(map.width, 6);
    EXPECT_EQ(map.height, 4);
    EXPECT_EQ(picture(map), (std::vector<std::string>{"#.#..#", "######", "..####", ".#.#.."}));

    // A last line without its line end, and a row of blanks only, which is a row of free cells.
    ASSERT_TRUE(parseTextGrid("\xEF\xBB\xBF##\n   ", "g.txt", map, error)) << error;
    EXPECT_EQ(picture(map), (std::vector<std::string>{"###", "..."}));
}

TEST(GridMap, DamagedFilesGiveTheFileAndLine) {
    struct Case {
        bool octile;
        std::string text;
        std::string message;  // the start of the error
    } cases[] = {
        {true, "", "m.map: empty file"},
        {true, "type tile\n", "m.map:1: map type \"tile\" is not read"},
        {true, "kind octile\n", "m.map:1: expected \"type octile\""},
        {true, "type octile\nheight 2\n", "m.map:3: the header ends early"},
        {true, "type octile\nheight x\nwidth 2\nmap\n", "m.map:2: height \"x\" is not a whole number"},
        {true, "type octile\nheight 2\nwidth 0\nmap\n", "m.map:3: width \"0\" is not a whole number"},
        {true, "type octile\nheight 2\nwidth -2\nmap\n", "m.map:3: width \"-2\" is not a whole number"},
        {true, "type octile\nheight 2\nheight 2\nmap\n", "m.map:3: a second \"height\" line"},
        {true, "type octile\nheight 2\nsize 2\nmap\n", "m.map:3: expected \"height H\" and \"width W\""},
        {true, "type octile\nheight 1\nwidth 1\nmaps\n.\n", "m.map:4: expected \"map\""},
        {true, "type octile\nheight 1\nwidth 1\n", "m.map:4: the header ends early"},
        // Too large: refused from the header alone, before the rows (there are none here).
        {true, octileHeader(2047, 2047), "m.map:3: 2047 x 2047 cells is more than gridroute's board holds"},
        {true, octileHeader(8193, 1), "m.map:3: 8193 x 1 cells is more than gridroute's board holds"},
        {true, "type octile\nheight 4000000000\nwidth 4000000000\nmap\n", "m.map:3: 4000000000 x 4000000000 cells"},
        {true, "type octile\nheight 99999999999999999999999\nwidth 1\nmap\n", "m.map:3: "},
        {true, octileHeader(2, 2) + "..\n.\n", "m.map:6: row 1 has 1 characters; the header gives width 2"},
        {true, octileHeader(2, 2) + "..\n...\n", "m.map:6: row 1 has 3 characters"},
        {true, octileHeader(2, 3) + "..\n..\n", "m.map:7: the map ends after 2 of its 3 rows"},
        {true, octileHeader(2, 2), "m.map:5: the map ends after 0 of its 2 rows"},
        {true, octileHeader(2, 2) + "..\n..\n..\n", "m.map:7: more rows than the header's height 2"},
        {true, octileHeader(2, 2) + "..\n..\n\n \n", "m.map:8: more rows"},
        {true, octileHeader(2, 2) + ".x\n..\n", "m.map:5: unknown character 'x' at column 2"},
        {true, octileHeader(2, 2) + "..\n#.\n", "m.map:6: unknown character '#' at column 1"},
        {true, octileHeader(2, 2) + "..\n.\t\n", "m.map:6: unknown character a tab at column 2"},
        {true, octileHeader(3, 1) + ".\r.\n", "m.map:5: unknown character a carriage return at column 2"},
        {true, octileHeader(2, 1) + ".\xC3\n", "m.map:5: unknown character byte 0xC3 at column 2"},
        {false, "", "g.txt: no cells"},
        {false, "\n\r\n\n", "g.txt: no cells"},
        {false, "..\n.#S\n", "g.txt:2: unknown character 'S' at column 3"},
        {false, "#\t#\n", "g.txt:1: unknown character a tab at column 2"},
        {false, "#.#\r#\n", "g.txt:1: unknown character a carriage return at column 4"},
        {false, "type octile\n", "g.txt:1: unknown character 't' at column 1"},
        {false, "#\n" + std::string(8193, '.') + "\n", "g.txt:2: 8193 x 2 cells is more than gridroute's board holds"},
        {false, std::string(8193, '\n') + "#\n", "g.txt:8194: 1 x 8194 cells is more than gridroute's board holds"},
    };
    for (const Case& c : cases) {
        GridMap map;
        map.width = map.height = 1;
        map.blocked = {1};
        std::string error;
        const bool ok =
            c.octile ? parseOctileMap(c.text, "m.map", map, error) : parseTextGrid(c.text, "g.txt", map, error);
        const std::string shown = c.text.substr(0, 80);
        EXPECT_FALSE(ok) << shown;
        EXPECT_EQ(error.compare(0, c.message.size(), c.message), 0) << shown << "\ngot: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(map.width, 0) << shown;
        EXPECT_EQ(map.height, 0) << shown;
        EXPECT_TRUE(map.blocked.empty()) << shown;
    }
}

TEST(GridMap, SizeLimitIsTheBoardWithWallAndMargin) {
    // 2046 x 2046 cells give a board of 2048 x 2048 tiles, exactly the limit; one more row is over.
    GridMap map;
    std::string error;
    std::string rows;
    for (int y = 0; y < 2046; ++y) rows += std::string(2046, y % 2 ? '@' : '.') + "\n";
    ASSERT_TRUE(parseOctileMap(octileHeader(2046, 2046) + rows, "big.map", map, error)) << error;
    EXPECT_EQ(map.width, 2046);
    EXPECT_EQ(map.height, 2046);
    EXPECT_TRUE(map.isBlocked(2045, 2045));
    EXPECT_FALSE(map.isBlocked(2045, 2044));
    EXPECT_FALSE(parseOctileMap(octileHeader(2046, 2047) + rows, "big.map", map, error));
    EXPECT_FALSE(parseTextGrid(rows + "#\n", "big.txt", map, error));
    EXPECT_EQ(error.compare(0, 13, "big.txt:2047:"), 0) << error;
    // The longest side allowed, on a thin map.
    ASSERT_TRUE(parseTextGrid(std::string(kMaxMapSide, '.'), "long.txt", map, error)) << error;
    EXPECT_EQ(map.width, kMaxMapSide);
}

// The limits of each use, said in cells: gridroute's board counts the wall and margin it adds,
// the eight-connected searches only the map's own cells, up to 8192 a side.
TEST(GridMap, EachUseSaysItsLimitInCells) {
    const std::string board = "cells is more than gridroute's board holds: ";
    const std::string eight = "cells is more than the eight-connected searches (--moves 8) read: ";
    const struct {
        MapUse use;
        std::string text;
        std::string message;  // the whole line; "" when the size is taken
    } cases[] = {
        {MapUse::Board, octileHeader(2047, 2047),
         "m.map:3: 2047 x 2047 " + board + "with the wall and margin it adds the map takes 2049 x 2049 = 4198401 "
                                           "cells, and the board at most 4194304"},
        {MapUse::Board, octileHeader(8193, 1), "m.map:3: 8193 x 1 " + board + "a side has at most 8192 cells"},
        {MapUse::Board, octileHeader(8192, 511),
         "m.map:3: 8192 x 511 " + board + "with the wall and margin it adds the map takes 8194 x 513 = 4203522 "
                                          "cells, and the board at most 4194304"},
        {MapUse::EightConnected, octileHeader(2047, 2047), ""},
        {MapUse::EightConnected, octileHeader(8192, 8192), ""},
        {MapUse::EightConnected, octileHeader(8193, 1), "m.map:3: 8193 x 1 " + eight + "a side has at most 8192 cells"},
        {MapUse::EightConnected, octileHeader(1, 100000),
         "m.map:3: 1 x 100000 " + eight + "a side has at most 8192 cells"},
        {MapUse::EightConnected, std::string(8193, '\n') + "#\n",
         "g.txt:8194: 1 x 8194 " + eight + "a side has at most 8192 cells"},
    };
    for (const auto& c : cases) {
        GridMap map;
        std::string error;
        const bool octile = c.text.compare(0, 4, "type") == 0;
        if (octile) {
            parseOctileMap(c.text, "m.map", map, error, c.use);
        } else {
            parseTextGrid(c.text, "g.txt", map, error, c.use);
        }
        if (c.message.empty()) {
            // The size is taken: what stops the reader is the missing rows.
            EXPECT_NE(error.find("the map ends after 0 of its"), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, c.message);
        }
    }
    // A map the board cannot hold, read whole for the eight-connected searches.
    GridMap map;
    std::string error;
    std::string rows = std::string(8192, '.') + "\n";
    for (int y = 1; y < 511; ++y) rows += std::string(8192, '@') + "\n";
    EXPECT_FALSE(parseOctileMap(octileHeader(8192, 511) + rows, "wide.map", map, error));
    ASSERT_TRUE(parseOctileMap(octileHeader(8192, 511) + rows, "wide.map", map, error, MapUse::EightConnected))
        << error;
    EXPECT_EQ(map.width, 8192);
    EXPECT_EQ(map.height, 511);
    EXPECT_FALSE(map.isBlocked(8191, 0));
    EXPECT_TRUE(map.isBlocked(8191, 510));
}

TEST_F(ScratchFiles, FilesAreReadByTheirNames) {
    const std::string octile = octileHeader(3, 2) + "..T\n@.S\n";
    GridMap map;
    std::string error;
    for (const char* name : {"a.map", "B.MAP"}) {
        ASSERT_TRUE(readGridMap(write(name, octile), map, error)) << name << ": " << error;
        EXPECT_EQ(picture(map), (std::vector<std::string>{"..#", "#.."})) << name;
    }
    // The same text under another name is a text grid, where letters are not cells.
    EXPECT_FALSE(readGridMap(write("a.txt", octile), map, error));
    EXPECT_EQ(error, dir + "/a.txt:1: unknown character 't' at column 1; a text grid holds '#' and '@' (walls), "
                           "'.' and blanks (free)");
    ASSERT_TRUE(readGridMap(write("maze", "#.#\n"), map, error)) << error;
    EXPECT_EQ(picture(map), (std::vector<std::string>{"#.#"}));

    EXPECT_FALSE(readGridMap(dir + "/none.map", map, error));
    EXPECT_EQ(error, dir + "/none.map: cannot open: No such file or directory");
    EXPECT_FALSE(readGridMap(dir, map, error));
    EXPECT_EQ(error.compare(0, dir.size() + 14, dir + ": cannot read:"), 0) << error;
    // A file far larger than any map the board holds is refused without reading it all.
    {
        std::ofstream big(dir + "/big.txt", std::ios::binary);
        big.seekp(64 << 20);
        big << '#';
    }
    EXPECT_FALSE(readGridMap(dir + "/big.txt", map, error));
    EXPECT_EQ(error, dir + "/big.txt: too large for any map gridroute's board holds (at most 4194304 cells, its wall "
                           "and margin included)");
    EXPECT_EQ(map.width, 0);
    // Read for the eight-connected searches, the same file is taken as far as its contents: its
    // size is within what a map of 8192 x 8192 cells may take.
    EXPECT_FALSE(readGridMap(dir + "/big.txt", map, error, MapUse::EightConnected));
    EXPECT_EQ(error.compare(0, dir.size() + 10, dir + "/big.txt:1"), 0) << error;
    {
        std::ofstream bigger(dir + "/bigger.map", std::ios::binary);
        bigger.seekp(std::streamoff(129) << 20);
        bigger << '#';
    }
    EXPECT_FALSE(readGridMap(dir + "/bigger.map", map, error, MapUse::EightConnected));
    EXPECT_EQ(error, dir + "/bigger.map: too large for any map the eight-connected searches (--moves 8) read (at "
                           "most 8192 x 8192 cells)");
}
