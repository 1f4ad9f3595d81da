// Shading a board's cells, tile by tile or block by block.
#include "tools/comparepic/board_raster.h"

#include <algorithm>

BoardScale chooseScale(int columns, int rows, int maxPixels, int largestTile) {
    BoardScale s;
    s.columns = std::max(columns, 0);
    s.rows = std::max(rows, 0);
    const int longer = std::max(std::max(s.columns, s.rows), 1);
    maxPixels = std::max(maxPixels, 1);
    if (longer <= maxPixels) {
        s.tilePixels = std::max(1, std::min(largestTile, maxPixels / longer));
    } else {
        s.blockTiles = (longer + maxPixels - 1) / maxPixels;
    }
    return s;
}

std::vector<TileShade> boardCells(const TileBoard& board, const BoardScale& scale) {
    const int cellColumns = scale.cellColumns(), cellRows = scale.cellRows();
    std::vector<TileShade> cells(size_t(cellColumns) * size_t(cellRows), TileShade::Free);
    if (board.tileCount() == 0 || board.lastColumn + 1 != scale.columns || board.lastRow + 1 != scale.rows) {
        return cells;  // a scale made for another board
    }
    if (scale.blockTiles == 1) {
        for (size_t t = 0; t < cells.size(); ++t) cells[t] = shadeOf(board.tiles[t]);
        return cells;
    }
    // Per cell: the most telling search state seen, and the blocked and all tiles counted.
    std::vector<int> blocked(cells.size(), 0), all(cells.size(), 0);
    std::vector<TileShade> telling(cells.size(), TileShade::Free);
    for (int t = 0; t < board.tileCount(); ++t) {
        const size_t cell = size_t(board.rowOf(t) / scale.blockTiles) * size_t(cellColumns) +
                            size_t(board.columnOf(t) / scale.blockTiles);
        const TileShade s = shadeOf(board.tiles[t]);
        all[cell] += 1;
        if (s == TileShade::Blocked) blocked[cell] += 1;
        // Start and goal rank alike: whichever comes first keeps the block.
        const bool end = s == TileShade::Start || s == TileShade::Goal;
        const bool endHeld = telling[cell] == TileShade::Start || telling[cell] == TileShade::Goal;
        if (s > TileShade::Blocked && !endHeld && (end || s > telling[cell])) telling[cell] = s;
    }
    for (size_t c = 0; c < cells.size(); ++c) {
        if (telling[c] != TileShade::Free) {
            cells[c] = telling[c];
        } else {
            cells[c] = all[c] > 0 && 2 * blocked[c] >= all[c] ? TileShade::Blocked : TileShade::Free;
        }
    }
    return cells;
}
