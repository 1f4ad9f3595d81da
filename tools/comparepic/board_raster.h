// A board as a grid of shaded cells for a picture: one cell per tile, or, on a board too large
// for whole pixels per tile, one cell per square block of tiles.
#pragma once

#include <vector>

#include "pathsearch/tile_board.h"
#include "tools/comparepic/tile_colours.h"

struct BoardScale {
    int columns = 0, rows = 0;  // the board's
    int tilePixels = 1;         // edge of one cell in pixels
    int blockTiles = 1;         // edge of one cell in tiles; above 1 the picture is reduced

    int cellColumns() const { return (columns + blockTiles - 1) / blockTiles; }
    int cellRows() const { return (rows + blockTiles - 1) / blockTiles; }
    int width() const { return cellColumns() * tilePixels; }
    int height() const { return cellRows() * tilePixels; }
    bool reduced() const { return blockTiles > 1; }
};

// The scale for a board of columns x rows within maxPixels on its longer side: the largest
// whole number of pixels per tile up to largestTile, or, when even one pixel per tile is too
// many, one pixel per block of the fewest tiles that fits.
BoardScale chooseScale(int columns, int rows, int maxPixels, int largestTile);

// The shade of every cell, row by row from the board's row 0 (the top of the picture), column 0
// at the left. A block shows its most telling state: start or goal, then path, then reached;
// a block without any of these is blocked when at least half of its tiles are, else free.
// All cells are free when the scale was made for a board of other dimensions.
std::vector<TileShade> boardCells(const TileBoard& board, const BoardScale& scale);
