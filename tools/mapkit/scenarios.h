// Scenario files (.scen) of the grid-map benchmarks: a "version 1" line, then one start/goal
// pair per line.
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
    double optimalLength = 0;  // 8-connected with sqrt(2) diagonals: information only
};

// On failure returns false and sets `error` to "FILE:LINE: what".
bool readScenarios(const std::string& path, std::vector<Scenario>& scenarios, std::string& error);
bool parseScenarios(const std::string& text, const std::string& name, std::vector<Scenario>& scenarios,
                    std::string& error);
