// searchcompare --moves 8 --picture / --animation: the eight-connected methods side by side.
#pragma once

#include "octile/octile_grid.h"
#include "tools/searchcompare/compare_options.h"
#include "tools/searchcompare/compare_pictures.h"

// Writes what the options ask for (nothing without --picture or --animation) into `outputs`, opened
// before any work (openComparisonOutputs), and says so on standard output. The files take their
// places only once all are written. Returns the exit status: 0, or 1 after saying why a file
// could not be written (none is put in place then).
int writeOctilePictures(const CompareOptions& options, ComparisonOutputs& outputs, const OctileGrid& grid, int start,
                        int goal);
