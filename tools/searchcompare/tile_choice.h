// Tiles named on searchcompare's command line and in scenario files: a tile number, or a cell
// (X, Y): a map cell when the maze is a map, column X and row Y of the board for an OBJ maze.
#pragma once

#include <string>

#include "pathsearch/tile_board.h"
#include "tools/searchkit/board_source.h"

struct TileChoice {
    bool given = false;
    bool isCell = false;
    int number = 0;  // the tile number; a negative one counts from the end of the board
    int x = 0, y = 0;
    std::string text;  // as typed, for messages
};

// Reads "N" or "X,Y" (whole numbers, no blanks); false when the text is neither.
bool parseTileChoice(const std::string& text, TileChoice& choice);

// The tile of cell (x, y); -1 when the cell is off the map (off the board for an OBJ maze).
int cellTile(const TileBoard& board, const BoardSource& source, int x, int y);

// The tile `choice` names; -1 with one line in `error` when it is off the board, or on a map
// not one of the map's cells (the wall that closes the map, the margin past it).
int chosenTile(const TileChoice& choice, const TileBoard& board, const BoardSource& source, std::string& error);

// "tile T (map cell (X, Y))" on a map, "tile T (column C, row R)" otherwise.
std::string tileText(const TileBoard& board, const BoardSource& source, int tile);

// The line that tells what was loaded: "maze FILE, F faces; tile size T: C x R = N tiles, F free"
// for an OBJ maze, "map FILE, W x H cells, F faces of walls; tile size ..." for a map.
std::string boardFacts(const TileBoard& board, const BoardSource& source, double tileSize);

// The first and the last free cell in reading order (for an OBJ maze, the first and last free
// tile by index); -1 when every cell is blocked.
int firstFreeCellTile(const TileBoard& board, const BoardSource& source);
int lastFreeCellTile(const TileBoard& board, const BoardSource& source);
