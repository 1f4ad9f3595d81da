// Scenario files (.scen) of the grid-map benchmarks: a first line "version 1" (or "version 1.0"),
// then one start/goal pair per line, nine fields separated by tabs or blanks: bucket, map file,
// map width, map height, start x, start y, goal x, goal y, optimal length. Blank lines are
// skipped; a line ending in CR LF reads as one ending in LF, and a UTF-8 byte order mark at the
// start is skipped. Coordinates are read as they stand, whether or not they lie on the map:
// checking them against the map is the caller's part.
#pragma once

#include <string>
#include <vector>

struct Scenario {
    int id = 0;           // position in the file, from 0
    int line = 0;         // line number in the file, from 1
    int bucket = 0;
    std::string mapFile;  // as written in the file (the benchmark's own folder layout)
    int mapWidth = 0;
    int mapHeight = 0;
    int startX = 0, startY = 0;
    int goalX = 0, goalY = 0;
    double optimalLength = 0;  // 8-connected with sqrt(2) diagonals
    std::string optimalText;   // the optimal length as written, for its printed precision
    bool olderRules = false;   // the file is headed "version 1.0": made under other rules
};

// On failure (a missing or unknown version line, a line without exactly nine fields, a field
// that is not a number where one belongs) returns false, leaves `scenarios` empty and sets
// `error` to "FILE:LINE: what" ("FILE: cannot open" when the file cannot be opened, "FILE: cannot
// read: why" when reading it fails, as for a directory).
bool readScenarios(const std::string& path, std::vector<Scenario>& scenarios, std::string& error);
bool parseScenarios(const std::string& text, const std::string& name, std::vector<Scenario>& scenarios,
                    std::string& error);

// True when `length` agrees with a length printed as `printed` (a scenario file's optimal-length
// column, rounded or cut off to any number of decimals): it differs by less than one unit of
// the last printed decimal. `printedValue` is the text's value.
bool agreesWithPrinted(double length, double printedValue, const std::string& printed);
