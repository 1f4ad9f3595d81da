// searchcompare --moves 8 --picture / --animation: the eight-connected methods side by side.
#pragma once

#include "tools/octile/octile_grid.h"
#include "tools/searchcompare/compare_options.h"

// Writes what the options ask for (nothing without --picture or --animation) and says so on
// standard output. Returns the exit status: 0, or 1 after saying why a file could not be written.
int writeOctilePictures(const CompareOptions& options, const OctileGrid& grid, int start, int goal);
