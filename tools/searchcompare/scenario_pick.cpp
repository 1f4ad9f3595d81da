/*
 * Turns --scen-id into a start and goal for a single comparison. chosenScenario reads the scenario
 * file and takes the scenario at that index. Unless the maze is an OBJ file, it checks the map
 * size against the scenario's and warns on a differing map file name. takeChosenScenario writes
 * both cells into the options as given cell choices, prints the scenario's bucket and optimal
 * length, and clears scenarioPath.
 */
#include "tools/searchcompare/scenario_pick.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/scenarios.h"
#include "tools/searchcompare/compare_pictures.h"
#include "tools/searchkit/board_source.h"

namespace {

TileChoice cellChoice(int x, int y, int id) {
    TileChoice c;
    c.given = true;
    c.isCell = true;
    c.x = x;
    c.y = y;
    // The text reads e.g. "3,4 (scenario 7)".
    c.text = std::to_string(x) + "," + std::to_string(y) + " (scenario " + std::to_string(id) + ")";
    return c;
}

// Why scenario o.scenarioId cannot be searched on MAZE; "" when it can, with `chosen` set.
std::string chosenScenario(const CompareOptions& o, Scenario& chosen) {
    std::vector<Scenario> all;
    std::string error;
    if (!readScenarios(o.scenarioPath, all, error)) return error;
    const std::string asked = "--scen-id " + std::to_string(o.scenarioId) + ": ";
    if (all.empty()) return asked + o.scenarioPath + " holds no scenario";
    // The id is an index in file order. With 5 scenarios, id 5 is refused and the message gives
    // ids 0 to 4.
    if (o.scenarioId >= int(all.size())) {
        return asked + o.scenarioPath + " has " + std::to_string(all.size()) + " scenario" +
               (all.size() == 1 ? " (id 0)" : "s (ids 0 to " + std::to_string(all.size() - 1) + ")");
    }
    // The scenario is copied out to the caller, and s names that copy for the checks below.
    const Scenario& s = chosen = all[size_t(o.scenarioId)];
    // On a map the scenario's cells are the map's: a file for another size would draw some
    // other pair than the one it means. An OBJ maze has no cells of its own to check.
    if (!endsWithObj(o.mazePath)) {
        GridMap map;
        if (!readGridMap(o.mazePath, map, error, o.moves == 8 ? MapUse::EightConnected : MapUse::Board)) return error;
        if (map.width != s.mapWidth || map.height != s.mapHeight) {
            return o.scenarioPath + ":" + std::to_string(s.line) + ": scenario " + std::to_string(s.id) + " is for a " +
                   std::to_string(s.mapWidth) + " x " + std::to_string(s.mapHeight) + " map; " + o.mazePath + " is " +
                   std::to_string(map.width) + " x " + std::to_string(map.height);
        }
        // The size already matches here, so another map name is only a warning and the search goes
        // on.
        if (fileName(s.mapFile) != fileName(o.mazePath)) {
            std::fprintf(stderr, "searchcompare: warning: scenario %d of %s is on map %s, not %s\n", s.id,
                         o.scenarioPath.c_str(), fileName(s.mapFile).c_str(), fileName(o.mazePath).c_str());
        }
    }
    return "";
}

}  // namespace

int takeChosenScenario(CompareOptions& o) {
    Scenario s;
    const std::string problem = chosenScenario(o, s);
    if (!problem.empty()) {
        std::fprintf(stderr, "searchcompare: %s\n", problem.c_str());
        return 1;
    }
    o.start = cellChoice(s.startX, s.startY, s.id);
    o.goal = cellChoice(s.goalX, s.goalY, s.id);
    std::printf("scenario %d of %s (line %d): bucket %d, optimal length %s\n", s.id, o.scenarioPath.c_str(), s.line,
                s.bucket, s.optimalText.c_str());
    // After the pick the options no longer name a scenario file; -1 is returned, distinct from the
    // failure status 1 above.
    o.scenarioPath.clear();
    return -1;
}
