// The jump tables of jump search with tables: for every cell and each of the eight directions,
// how far the run from it goes, made once per map.
// - Straight: the steps to the first jump point ahead (a cell beside it passable where the cell
//   beside the one before is blocked: the rule of line_bits.h), positive; or, when a blocked
//   cell comes first, minus the steps that can be taken before it (0 against a wall).
// - Diagonal: the steps to the first cell from which either straight run along the diagonal's
//   two parts has a jump point, positive; or, when a step is not allowed first (a blocked cell,
//   or a corner it would cut), minus the steps that can be taken.
// The goal is not in the tables: a search checks it on each run (jump search's "goal on the
// way"). The tables are read only, so one may serve searches on any number of threads.
#pragma once

#include <cstdint>
#include <vector>

#include "octile/octile_grid.h"

// Directions, in the tables' order: straight east, west, south, north; diagonal south-east,
// south-west, north-west, north-east (x grows east, y south).
inline int jumpDirection(int dx, int dy) {
    if (dy == 0) return dx > 0 ? 0 : 1;
    if (dx == 0) return dy > 0 ? 2 : 3;
    if (dy > 0) return dx > 0 ? 4 : 5;
    return dx > 0 ? 7 : 6;
}

struct JumpTables {
    std::vector<std::int16_t> steps;  // 8 per cell of the padded grid

    int at(int cell, int direction) const { return steps[size_t(cell) * 8 + size_t(direction)]; }
};

JumpTables jumpTables(const OctileGrid& grid);
