// searchcompare's pictures: the four searches as a PNG and as an animated GIF, when asked for.
#pragma once

#include "pathsearch/tile_board.h"
#include "tools/searchcompare/compare_options.h"

// Writes the files the options name, saying so on standard output, for searches from start to
// goal on `board` (as built, not searched yet); shortestTiles is the shortest way in tiles, 0 when
// there is none. Returns the exit status: 0, or 1 after a message when a file cannot be written.
int writeComparisonPictures(const CompareOptions& options, const TileBoard& board, int start, int goal,
                            int shortestTiles);
