// Every board the tools search is built here, from any maze file: an OBJ maze, a benchmark map
// (.map) or a plain text grid. For a map the board is the one gridroute builds from the OBJ that
// `mazegen --from-map` writes for it, so every map cell is exactly one tile.
#pragma once

#include <string>

#include "assets/obj_loader.h"
#include "pathsearch/tile_board.h"
#include "tools/mapkit/grid_map.h"

struct BoardSource {
    std::string path;
    bool isMap = false;     // a .map or text grid: tiles can be named by map cell
    GridMap map;            // the cells, when isMap
    int faces = 0;          // triangles of the model the board was built from
    int firstCellTile = 0;  // the tile of map cell (0, 0) (tile 0 on the boards built here)
    int columns = 0;        // board columns: cell (x, y) is tile firstCellTile + y * columns + x

    int cellTile(int x, int y) const { return firstCellTile + y * columns + x; }
};

// Loads an OBJ maze with the viewers' loader, keeping its summary off the console; false when
// the file cannot be opened.
bool loadMaze(ObjModel& model, const std::string& path);
// Builds the board, keeping its "grid size::" line off the console.
void buildBoard(TileBoard& board, const ObjModel& model, float tileSize, SearchStyle style);

// True when `path` names an OBJ maze: it ends in ".obj" (any case). Anything else is a map.
bool endsWithObj(const std::string& path);

// Builds gridroute's board at `tileSize` over the maze in `path`: an OBJ model when the name
// ends in ".obj" (any case), otherwise a map read by readGridMap. On failure returns false
// with one line in `error` (the file, and the line for a damaged map).
bool loadBoard(const std::string& path, float tileSize, TileBoard& board, BoardSource& source,
               std::string& error);

// The same for a map already read: builds mazegen's wall model of it in memory (no file) and
// the board over that. `source.path` names the map in errors.
bool buildMapBoard(const GridMap& map, float tileSize, TileBoard& board, BoardSource& source,
                   std::string& error);

// True when the board has one tile per cell of source.map at source.cellTile (cell (x, y) in
// column x, row y), blocked exactly where the map is, a blocked column and row along the map's
// far sides (the wall that closes it), and nothing beyond them but the board's margin column
// and row.
bool boardMatchesMap(const TileBoard& board, const BoardSource& source);
