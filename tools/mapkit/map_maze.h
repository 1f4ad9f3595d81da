// A grid map as a maze for gridroute: the way in opened (when asked for), the walls, and the OBJ
// text with its title line. What `mazegen --from-map` writes, and what the web page makes of a
// map the user picks.
#pragma once

#include <string>

#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/map_walls.h"

struct MapMaze {
    GridMap map;            // the map, its way in opened
    MapWalls walls;
    std::string objText;    // the OBJ file
    std::string wayInLine;  // "way in: ..." (empty when no way in was asked for)
};

// `name` is the map file's name, shown in the OBJ's title line.
MapMaze mapMaze(GridMap map, const std::string& name, float tileSize, bool wayIn);
