/*
 * Turns a grid map into a gridroute maze: when asked, it finds the way in, opens it in the map and
 * describes it in a "way in" line. It then builds the walls and the titled OBJ text from the
 * resulting map.
 */
#include "tools/mapkit/map_maze.h"

#include <sstream>
#include <utility>

#include "tools/mapkit/way_in.h"
#include "tools/mazekit/obj_write.h"

namespace {

// With three opened cells ending at (2, 0), this gives "way in: 3 cells opened from map cell (0,
// 0) to map cell (2, 0)".
std::string wayInText(const WayIn& way) {
    if (!way.needed) return "way in: none needed";
    if (way.cells.empty()) {
        return "way in: none possible without joining two free regions or shortening a way between "
               "free cells; gridroute's cursor stays on map cell (0, 0)";
    }
    return "way in: " + std::to_string(way.cells.size()) + " cell" + (way.cells.size() == 1 ? "" : "s") +
           " opened from map cell (0, 0) to map cell (" + std::to_string(way.cells.back().x) + ", " +
           std::to_string(way.cells.back().y) + ")";
}

}  // namespace

MapMaze mapMaze(GridMap map, const std::string& name, float tileSize, bool wayIn) {
    MapMaze maze;
    if (wayIn) {
        const WayIn way = findWayIn(map);
        // The way in is opened before the map moves into the result, so the walls and the OBJ are
        // built from the opened map.
        openWayIn(map, way);
        maze.wayInLine = wayInText(way);
    }
    maze.map = std::move(map);
    maze.walls = mapWalls(maze.map, tileSize);
    std::string shownName = name;
    for (char& c : shownName) c = c >= 0x20 && c < 0x7f ? c : '?';  // the title is one comment line
    std::ostringstream title;
    title << "map " << shownName << ": " << maze.map.width << " x " << maze.map.height
          << " cells at level of detail " << tileSize;
    maze.objText = objText(maze.walls.boxes, title.str(), kMapWallDigits);
    return maze;
}
