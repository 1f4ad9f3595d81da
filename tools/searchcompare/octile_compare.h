// searchcompare --moves 8: the grid-map benchmark's own setting on a map's cells, eight-connected
// moves (straight 1, diagonal sqrt(2), no corner cutting) searched with the methods of
// kOctileMethods: one start and goal as a table (and pictures), or a whole scenario file with
// every length checked against the file's optimal-length column.
#pragma once

#include <string>

#include "tools/octile/octile_grid.h"
#include "tools/searchcompare/compare_options.h"

// Returns the exit status: 0 after the table or summary, 1 when a file cannot be read or
// written, a start or goal is off the map or blocked, or a length differs from a "version 1"
// scenario file's.
int compareOctile(const CompareOptions& options);

// The scenario file run (octile_batch.cpp).
int runOctileScenarioFile(const CompareOptions& options);

// "map FILE, W x H cells, P passable; eight-connected moves: ..."
std::string octileMapFacts(const std::string& path, const OctileGrid& grid);
