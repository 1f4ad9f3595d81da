// The one copy of a board and the one comparison of two boards. Both follow every field of Tile
// and of TileBoard; a field added to either must be added here too (a size check in
// board_copy.cpp stops the build until it is).
#pragma once

#include <string>

#include "pathsearch/tile_board.h"

// Makes `to` a copy of `from`: its extent, tile size, console, tiles (search marks included), the
// tiles changed since the last reset and the search's flag bytes. `to` gets its own tile block.
void copyBoard(const TileBoard& from, TileBoard& to);

// What sameBoards compares: what the search and the drawing see (the extent and grid, every field
// of every tile, floats bit for bit, and the search's flag bytes), or that and the reset's
// bookkeeping too (the reset scope and the changed tiles, as a set): every field but the console
// and the tile block's address.
enum class BoardParts { Seen, Whole };

// True when the two boards agree in the parts named; otherwise false, with the first difference
// in `difference`.
bool sameBoards(const TileBoard& a, const TileBoard& b, BoardParts parts, std::string& difference);
