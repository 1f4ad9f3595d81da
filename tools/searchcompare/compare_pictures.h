// searchcompare's pictures: the four searches as a PNG and as an animated GIF, when asked for.
#pragma once

#include "pathsearch/tile_board.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/compare_options.h"

// The picture and the animation the options ask for, opened before any work so that a place
// that cannot be written is found first; an unfinished one leaves nothing behind.
struct ComparisonOutputs {
    OutputFile picture, animation;
};

// Opens the files the options name. Returns the exit status: -1 when all are open (or none is
// asked for), 1 after a message when one cannot be written.
int openComparisonOutputs(const CompareOptions& options, ComparisonOutputs& outputs);

// Writes the files the options name into `outputs`, saying so on standard output, for searches
// from start to goal on `board` (as built, not searched yet); shortestTiles is the shortest way in
// tiles, 0 when there is none. Each file takes its place only once both are written. Returns the
// exit status: 0, or 1 after a message when a file cannot be written (none is put in place then).
int writeComparisonPictures(const CompareOptions& options, ComparisonOutputs& outputs, const TileBoard& board,
                            int start, int goal, int shortestTiles);
