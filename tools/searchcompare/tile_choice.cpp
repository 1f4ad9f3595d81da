/*
 * Turns a --start, --goal or scenario end into a board tile, and words tiles and the board for
 * messages. parseTileChoice keeps the typed text as either a number or a cell. chosenTile then
 * resolves it against the board, going through cellTile for cells, and fills one error line when
 * it misses. On a map, cells are counted from source.firstCellTile with source.columns tiles per
 * row, so tile numbers and map cells convert both ways. An OBJ maze uses plain board columns and
 * rows.
 */
#include "tools/searchcompare/tile_choice.h"

#include <cstdio>

#include "tools/searchkit/number_arguments.h"
#include "tools/searchkit/search_runs.h"

// The result is built in a local copy and assigned only on success, so a failed parse leaves
// `choice` untouched. Text with a comma is read as a cell and anything else as a tile number.
bool parseTileChoice(const std::string& text, TileChoice& choice) {
    TileChoice c;
    c.given = true;
    c.text = text;
    if (text.find(',') == std::string::npos) {
        if (!parseInt(text, c.number)) return false;
    } else {
        c.isCell = true;
        if (!parseCell(text, c.x, c.y)) return false;
    }
    choice = c;
    return true;
}

int cellTile(const TileBoard& board, const BoardSource& source, int x, int y) {
    // On a map the bounds are the map's width and height, not the board's, so the closing wall and
    // margin tiles cannot be named as cells.
    if (source.isMap) return source.map.inside(x, y) ? source.cellTile(x, y) : -1;
    if (x < 0 || y < 0 || x > board.lastColumn || y > board.lastRow) return -1;
    return y * (board.lastColumn + 1) + x;
}

int chosenTile(const TileChoice& choice, const TileBoard& board, const BoardSource& source, std::string& error) {
    if (choice.isCell) {
        const int tile = cellTile(board, source, choice.x, choice.y);
        if (tile < 0) {
            const std::string cell = "(" + std::to_string(choice.x) + ", " + std::to_string(choice.y) + ")";
            error = source.isMap ? "map cell " + cell + " is not on the map (" + std::to_string(source.map.width) +
                                       " x " + std::to_string(source.map.height) + " cells)"
                                 : "column and row " + cell + " are not on the board (" +
                                       std::to_string(board.lastColumn + 1) + " x " + std::to_string(board.lastRow + 1) +
                                       " tiles)";
        }
        return tile;
    }
    // A negative tile number counts from the end of the board: -1 is the last tile.
    // (Formed in 64 bits: the number typed may be far off either end.)
    const long long count = board.tileCount();
    // Example: on a board of 100 tiles, -1 gives 99 and -100 gives 0. A typed -101 gives -1 and a
    // typed 100 gives 100, and both are rejected below.
    const long long tile = choice.number < 0 ? choice.number + count : choice.number;
    if (tile < 0 || tile >= count) {
        error = "tile " + std::to_string(choice.number) + " is not on the board (tiles 0 to " + std::to_string(count - 1) +
                ", or -1 to -" + std::to_string(count) + " counting back from the last)";
        return -1;
    }
    const int t = static_cast<int>(tile);
    // On a map, a tile within the board may still lie in the closing wall or the margin. Its
    // column and row are taken relative to cell (0, 0) and checked against the map.
    if (source.isMap) {
        const int x = board.columnOf(t) - board.columnOf(source.firstCellTile);
        const int y = board.rowOf(t) - board.rowOf(source.firstCellTile);
        if (!source.map.inside(x, y)) {
            // The resolved number is shown in parentheses only when it differs from the typed one,
            // that is, for a negative tile number.
            error = "tile " + std::to_string(choice.number) + (choice.number != t ? " (tile " + std::to_string(t) + ")" : "") +
                    " is at column " + std::to_string(board.columnOf(t)) + ", row " + std::to_string(board.rowOf(t)) +
                    ", outside the map (" + std::to_string(source.map.width) + " x " + std::to_string(source.map.height) +
                    " cells): no search reaches it";
            return -1;
        }
    }
    return t;
}

std::string tileText(const TileBoard& board, const BoardSource& source, int tile) {
    std::string text = "tile " + std::to_string(tile);
    const int column = board.columnOf(tile), row = board.rowOf(tile);
    if (source.isMap) {
        // Map cell (0, 0) is the tile at column and row 1, inside the wall frame.
        const int x = column - board.columnOf(source.firstCellTile), y = row - board.rowOf(source.firstCellTile);
        // A tile outside the map's cells falls through to its column and row, marked as outside
        // the map.
        if (source.map.inside(x, y)) return text + " (map cell (" + std::to_string(x) + ", " + std::to_string(y) + "))";
    }
    return text + " (column " + std::to_string(column) + ", row " + std::to_string(row) +
           (source.isMap ? ", outside the map)" : ")");
}

int firstFreeCellTile(const TileBoard& board, const BoardSource& source) {
    if (!source.isMap) return firstFreeTile(board);
    // Rows are scanned top-down and columns left to right, giving the first free cell in reading
    // order. lastFreeCellTile walks the same order backward.
    for (int y = 0; y < source.map.height; ++y) {
        for (int x = 0; x < source.map.width; ++x) {
            if (!source.map.isBlocked(x, y)) return source.cellTile(x, y);
        }
    }
    return -1;
}

int lastFreeCellTile(const TileBoard& board, const BoardSource& source) {
    if (!source.isMap) return lastFreeTile(board);
    for (int y = source.map.height - 1; y >= 0; --y) {
        for (int x = source.map.width - 1; x >= 0; --x) {
            if (!source.map.isBlocked(x, y)) return source.cellTile(x, y);
        }
    }
    return -1;
}

std::string boardFacts(const TileBoard& board, const BoardSource& source, double tileSize) {
    // snprintf cuts the text at 512 bytes. It holds fixed words and five numbers.
    char line[512];
    std::snprintf(line, sizeof line, "; tile size %g: %d x %d = %d tiles, %d free", tileSize, board.lastColumn + 1,
                  board.lastRow + 1, board.tileCount(), freeTileCount(board));
    if (source.isMap) {
        return "map " + source.path + ", " + std::to_string(source.map.width) + " x " +
               std::to_string(source.map.height) + " cells, " + std::to_string(source.faces) + " faces of walls" + line;
    }
    return "maze " + source.path + ", " + std::to_string(source.faces) + " faces" + line;
}
