// searchcompare --moves 8: the grid-map benchmark's own setting on a map's cells, eight-connected
// moves (straight 1, diagonal sqrt(2), no corner cutting) searched with the methods of
// kOctileMethods: one start and goal as a table (and pictures), or a whole scenario file with
// every length checked against the file's optimal-length column.
#pragma once

#include <string>

#include <vector>

#include "octile/jump_tables.h"
#include "octile/octile_grid.h"
#include "tools/searchcompare/compare_options.h"

// Returns the exit status: 0 after the table or summary, 1 when a file cannot be read or
// written, a start or goal is off the map or blocked, or a length differs from a "version 1"
// scenario file's.
int compareOctile(const CompareOptions& options);

// "map FILE, W x H cells, P passable; eight-connected moves: ..."
std::string octileMapFacts(const std::string& path, const OctileGrid& grid);

// The per-map preparation of the chosen methods (`methods`, indices into kOctileMethods): the
// jump tables when a method reads them, made once and timed.
struct OctilePreparation {
    bool tablesMade = false;
    JumpTables tables;
    double milliseconds = 0;

    void prepare(const OctileGrid& grid, const std::vector<int>& methods);
    // "preparation: Jump point, tables 1.234 ms; ..." naming each method that needed it, made
    // once and shared; "" when none did.
    std::string text(const std::vector<int>& methods) const;
};

// The width of the method column for these methods: the longest label, at least 12.
int methodColumnWidth(const std::vector<int>& methods);
