// The walls of a grid map as boxes, laid so that gridroute's board over them at one tile size
// has exactly one tile per map cell: what `mazegen --from-map` writes.
//
// The map gets a closed wall frame one cell wide and the whole is centred on the origin, map
// row 0 at the smallest z. Each wall box stays a sixteenth of a tile inside the tiles it
// stands on (only the frame's outer faces at the smallest x and z lie on the grid's first
// edges, since the grid starts there), so it blocks those tiles and no others. The board then
// has map width + 3 columns and height + 3 rows: the frame, the map, and past the frame's far
// edges the one free column and row the board always adds; the frame keeps that margin out.
#pragma once

#include <vector>

#include "tools/mapkit/grid_map.h"
#include "tools/mazekit/wall_boxes.h"

struct MapWalls {
    std::vector<WallBox> boxes;  // blocked cells and frame merged into rectangles; every
                                 // coordinate is a float value, so 9 digits write it exactly
    int boardColumns = 0;        // map width + 3
    int boardRows = 0;           // map height + 3
    int firstCellTile = 0;       // the tile of map cell (0, 0): boardColumns + 1
};

// The digits objText needs for these boxes: the file then holds exactly the boxes' numbers.
constexpr int kMapWallDigits = 9;

// `tileSize` is the level of detail the board will be built with. Walls are 1 unit high.
MapWalls mapWalls(const GridMap& map, float tileSize);
