// The walls of a grid map as boxes, laid so that gridroute's board over them at one tile size
// has exactly one tile per map cell: what `mazegen --from-map` writes.
//
// Map cell (x, y) is the tile in column x and row y: tile 0, where gridroute's cursor starts, is
// cell (0, 0), and map row 0 lies at the smallest z. The board ends at the map's first column
// and row, which closes those two sides; along the other two a wall one cell wide closes the
// map, and past it lie the free column and row the board always adds beyond a model, which the
// wall keeps out. (A wall on all four sides would put the cursor on a wall tile it can never
// leave: it moves onto free tiles only.) The whole is centred on the origin.
//
// Each wall box stays a sixteenth of a tile inside the tiles it stands on, so it blocks those
// tiles and no others; only faces on the grid's first edges (x or z of cell 0), where the grid
// starts, lie on them. The far wall runs the whole length of both sides, so those first edges
// always have a face, whatever the map. The board has map width + 2 columns and height + 2 rows.
#pragma once

#include <vector>

#include "tools/mapkit/grid_map.h"
#include "tools/mazekit/wall_boxes.h"

struct MapWalls {
    std::vector<WallBox> boxes;  // blocked cells and far wall merged into rectangles; every
                                 // coordinate is a float value, so 9 digits write it exactly
    int boardColumns = 0;        // map width + 2
    int boardRows = 0;           // map height + 2
    int firstCellTile = 0;       // the tile of map cell (0, 0): always 0
};

// The digits objText needs for these boxes: the file then holds exactly the boxes' numbers.
constexpr int kMapWallDigits = 9;

// `tileSize` is the level of detail the board will be built with. Walls are 1 unit high.
MapWalls mapWalls(const GridMap& map, float tileSize);
