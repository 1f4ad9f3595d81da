// ShortestWays: the one shortest-way search of the tools, four-connected over the free tiles of
// a board (or the free cells of any grid), every step costing one. It answers two questions with one search:
//  - tiles(start, goal): the tiles on a shortest way, both ends included, 0 when there is none.
//    The search aims at the goal (the estimate is the Manhattan distance in columns and rows,
//    which never overestimates a four-connected way) and stops when it takes the goal.
//  - distances(from): the steps to every tile, -1 where unreachable. With no goal the estimate
//    is 0 and the search is breadth first, ring after ring, over everything it can reach.
// Tiles wait in buckets by estimated length (steps so far plus the estimate), a stack each:
// moving a step changes that length by 0 or 2, so a bucket queue is exact and needs no heap.
// The search reads a byte per tile for blocked, copied from the board once, and marks tiles
// with a search number rather than clearing them between searches.
#pragma once

#include <cstdint>
#include <vector>

#include "pathsearch/tile_board.h"

class ShortestWays {
public:
    ShortestWays() = default;
    explicit ShortestWays(const TileBoard& board);
    // Over any grid: tile t = row * columns + column, blocked[t] nonzero for a blocked tile.
    ShortestWays(int columns, int rows, std::vector<unsigned char> blocked);

    int tiles(int start, int goal);
    std::vector<int> distances(int from);

private:
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> blocked_;
    std::vector<std::uint32_t> stamp_;  // the search that last reached the tile
    std::vector<int> steps_;            // steps from the start, while the stamp is current
    std::uint32_t search_ = 0;
    std::vector<std::vector<int>> buckets_;

    bool free(int t) const { return t >= 0 && size_t(t) < blocked_.size() && blocked_[size_t(t)] == 0; }
    // Steps from start to goal, or every reachable tile's steps when goal is -1; -1 when the
    // goal is not reached.
    int search(int start, int goal);
};
