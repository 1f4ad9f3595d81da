// The page's way from a grid map to a maze for gridroute: the same code as `mazegen --from-map`,
// way in included. web_map_maze reads the map file from the module's file system and answers
// "way in: ...\n" (or "\n" when the map needs none asked) followed by the OBJ text, or
// "error: ...\n" with the reader's one-line message.
#include <string>
#include <utility>

#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/map_maze.h"

extern "C" const char* web_map_maze(const char* path, const char* name, float tileSize) {
    static std::string answer;
    GridMap map;
    std::string error;
    if (!readGridMap(path, map, error)) {
        answer = "error: " + error + "\n";
        return answer.c_str();
    }
    const MapMaze maze = mapMaze(std::move(map), name, tileSize, true);
    answer = maze.wayInLine + "\n" + maze.objText;
    return answer.c_str();
}
