// searchcompare's pictures: the searches side by side as a picture (PNG or SVG) and as an
// animated GIF, when asked for; and what both move sets' pictures are reported with.
#pragma once

#include <string>

#include "pathsearch/tile_board.h"
#include "tools/comparepic/comparison_files.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/compare_options.h"

// The picture and the animation the options ask for, opened before any work so that a place
// that cannot be written is found first; an unfinished one leaves nothing behind.
struct ComparisonOutputs {
    OutputFile picture, animation;
};

// Opens the files the options name. Returns the exit status: -1 when all are open (or none is
// asked for), 1 after a message when one cannot be written. From then on an interrupt says which
// of them it leaves unwritten (see picturesInterruptNote).
int openComparisonOutputs(const CompareOptions& options, ComparisonOutputs& outputs);

// Writes the files the options name into `outputs`, saying so on standard output, for searches
// from start to goal on `board` (as built, not searched yet); shortestTiles is the shortest way in
// tiles, 0 when there is none. Each file takes its place only once both are written. Returns the
// exit status: 0, or 1 after a message when a file cannot be written (none is put in place then).
int writeComparisonPictures(const CompareOptions& options, ComparisonOutputs& outputs, const TileBoard& board,
                            int start, int goal, int shortestTiles);

// The pieces both move sets' pictures are reported with.
// The last part of a path: "maps/arena.map" gives "arena.map".
std::string fileName(const std::string& path);
// "W x H pixels, P pixels per tile", or "..., reduced: one pixel per block of B x B tiles";
// `unit` names what the board is made of ("tile", "cell").
std::string scaleText(const PictureFacts& facts, const std::string& unit);
// The refusal of an --every that gives more GIF frames than --max-frames allows.
std::string tooManyFramesText(int every, int gifFrames, int maxFrames, int displayedFrames);
// What an interrupt says while the pictures are under way: "searchcompare: interrupted while
// <doing>; p.png and a.gif not written" (standard output named "the picture" or "the animation"),
// made what the interrupt prints; "" for `doing` says nothing more from then on.
void notePicturesInterrupt(const CompareOptions& options, const std::string& doing);
// The palette the options choose.
const PicturePalette& chosenPalette(const CompareOptions& options);
