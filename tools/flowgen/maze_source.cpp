/*
 * Turns a maze file into a MazeField. loadGrid reads either a map or an OBJ maze into a FlowGrid
 * and refuses one wider or taller than kMaxFlowSide. buildMazeField then picks or checks the goal
 * and hands the grid to mazeField. endsWithObj alone decides which reader runs: any path it
 * refuses is read as a map. Each failure returns false with a one-line message in error.
 */
#include "tools/flowgen/maze_source.h"

#include <utility>

#include "pathsearch/tile_board.h"
#include "tools/mapkit/grid_map.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/obj_maze.h"
#include "tools/searchkit/search_runs.h"

namespace {

// The word after the size depends on what: "map" gives cells, anything else gives tiles.
std::string tooLarge(const std::string& input, const std::string& what, long long width, long long height) {
    return input + ": the " + what + " has " + std::to_string(width) + " x " + std::to_string(height) +
           (what == "map" ? " cells" : " tiles") + ", more than streamview's largest field (" +
           std::to_string(kMaxFlowSide) + " x " + std::to_string(kMaxFlowSide) + ")";
}

// The cells of the maze on the grid the search tools use: a map's own cells, or gridroute's
// board over an OBJ maze. A grid larger than a field is refused before it is made.
bool loadGrid(const std::string& input, double tileSize, FlowGrid& grid, bool& isMap, std::string& error) {
    // isMap is handed back so that buildMazeField's off-map message can speak of cells or tiles.
    isMap = !endsWithObj(input);
    if (isMap) {
        GridMap map;
        if (!readGridMap(input, map, error)) return false;
        if (map.width > kMaxFlowSide || map.height > kMaxFlowSide) {
            error = tooLarge(input, "map", map.width, map.height);
            return false;
        }
        grid.width = map.width;
        grid.height = map.height;
        grid.blocked = std::move(map.blocked);
        return true;
    }
    ObjModel model;
    if (!readObjMaze(model, input, error)) return false;
    // planBoard yields the board's columns and rows from the model alone, so an oversized board is
    // refused before loadBoard builds it; loadBoard is given the path, not the model.
    const BoardPlan plan = planBoard(model, static_cast<float>(tileSize));
    freeObjModel(model);
    if (plan.columns > kMaxFlowSide || plan.rows > kMaxFlowSide) {
        error = tooLarge(input, "board", plan.columns, plan.rows);
        return false;
    }
    TileBoard board;
    BoardSource source;
    if (!loadBoard(input, static_cast<float>(tileSize), board, source, error)) return false;
    // lastColumn and lastRow are the largest indices, so one more gives the counts; each tile's
    // blocked flag is copied by tile index.
    grid.width = board.lastColumn + 1;
    grid.height = board.lastRow + 1;
    grid.blocked.resize(size_t(board.tileCount()));
    for (int t = 0; t < board.tileCount(); ++t) grid.blocked[size_t(t)] = board.tiles[t].blocked ? 1 : 0;
    return true;
}

}  // namespace

bool buildMazeField(const std::string& input, double tileSize, bool goalGiven, int goalX, int goalY, MazeField& field,
                    std::string& error) {
    FlowGrid grid;
    bool isMap = true;
    if (!loadGrid(input, tileSize, grid, isMap, error)) return false;
    // These hold the given goal and are replaced only when no goal was given.
    int gx = goalX, gy = goalY;
    if (!goalGiven) {
        // The last free cell in reading order.
        gx = -1;
        // Scanning rows from the bottom and each row from its right end, the first free cell met
        // is the last in reading order. In a 3 x 2 grid where only (2,0) and (0,1) are free, the
        // goal is (0,1).
        for (int y = grid.height - 1; y >= 0 && gx < 0; --y) {
            for (int x = grid.width - 1; x >= 0; --x) {
                if (!grid.isBlocked(x, y)) {
                    gx = x;
                    gy = y;
                    break;
                }
            }
        }
        if (gx < 0) {
            error = input + ": every cell is blocked";
            return false;
        }
    }
    const std::string cell = "goal cell (" + std::to_string(gx) + ", " + std::to_string(gy) + ")";
    // A given goal may be any pair of integers, so it is checked against the grid's own sides
    // rather than the padded field.
    if (gx < 0 || gy < 0 || gx >= grid.width || gy >= grid.height) {
        error = cell + " is not on the " + (isMap ? "map (" : "board (") + std::to_string(grid.width) + " x " +
                std::to_string(grid.height) + (isMap ? " cells)" : " tiles)");
        return false;
    }
    if (grid.isBlocked(gx, gy)) {
        error = cell + " is blocked";
        return false;
    }
    field = mazeField(grid, gx, gy);
    return true;
}
