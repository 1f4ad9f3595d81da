/*
 * Implements ShortestWays. The constructors copy the blocked flags into one byte per tile and size
 * the per-tile stamp and step arrays. search runs the bucket-queue search and marks each tile it
 * reaches with the current search number. tiles and distances check that their ends are free
 * before calling search, then read its result.
 */
#include "tools/searchkit/shortest_ways.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::vector<unsigned char> blockedTiles(const TileBoard& board) {
    std::vector<unsigned char> blocked(size_t(board.tileCount()));
    for (size_t t = 0; t < blocked.size(); ++t) blocked[t] = board.tiles[t].blocked ? 1 : 0;
    return blocked;
}

}  // namespace

ShortestWays::ShortestWays(const TileBoard& board)
    : ShortestWays(board.lastColumn + 1, board.lastRow + 1, blockedTiles(board)) {}

ShortestWays::ShortestWays(int columns, int rows, std::vector<unsigned char> blocked) : blocked_(std::move(blocked)) {
    // A bad size leaves blocked_ empty, so free() rejects every tile and search is never reached
    // with columns_ of 0.
    if (columns < 1 || rows < 1 || blocked_.size() != size_t(columns) * size_t(rows)) {
        blocked_.clear();  // no grid: no tile is free
        return;
    }
    columns_ = columns;
    rows_ = rows;
    stamp_.assign(blocked_.size(), 0);
    steps_.resize(blocked_.size());
}

int ShortestWays::search(int start, int goal) {
    // After 2^32 searches the stamps are zeroed and numbering restarts at 1; a stamp of 0 never
    // matches a current search.
    if (++search_ == 0) {  // the search number wrapped: forget every old mark
        std::fill(stamp_.begin(), stamp_.end(), 0);
        search_ = 1;
    }
    for (std::vector<int>& bucket : buckets_) bucket.clear();
    // A goal of -1 makes every estimate 0, so buckets are plain step counts and the search is
    // breadth first.
    const int goalColumn = goal >= 0 ? goal % columns_ : 0, goalRow = goal >= 0 ? goal / columns_ : 0;
    const auto estimate = [&](int column, int row) {
        return goal < 0 ? 0 : std::abs(column - goalColumn) + std::abs(row - goalRow);
    };
    // Bucket b holds the tiles whose steps plus estimate is first + b.
    const int first = estimate(start % columns_, start / columns_);
    const auto reach = [&](int t, int steps, int column, int row) {
        stamp_[size_t(t)] = search_;
        steps_[size_t(t)] = steps;
        // The offset puts the start in bucket 0. Start (0,0) and goal (3,0) give first = 3, so
        // (1,0) goes to 1+2-3 = 0 and (0,1) to 1+4-3 = 2.
        const size_t b = size_t(steps + estimate(column, row) - first);
        if (b >= buckets_.size()) buckets_.resize(b + 1);
        buckets_[b].push_back(t);
    };
    reach(start, 0, start % columns_, start / columns_);
    for (size_t b = 0; b < buckets_.size(); ++b) {
        while (!buckets_[b].empty()) {
            const int t = buckets_[b].back();
            buckets_[b].pop_back();
            const int steps = steps_[size_t(t)], column = t % columns_, row = t / columns_;
            // A tile reached again by a shorter way stays in its old bucket too; that stale entry
            // no longer matches and is dropped.
            if (size_t(steps + estimate(column, row) - first) != b) continue;  // reached again, shorter
            if (t == goal) return steps;
            const auto consider = [&](int n, int c, int r) {
                if (blocked_[size_t(n)] != 0) return;
                // Skips a tile already reached in this search with no more steps, so a tile's
                // steps only ever fall.
                if (stamp_[size_t(n)] == search_ && steps_[size_t(n)] <= steps + 1) return;
                reach(n, steps + 1, c, r);
            };
            if (column > 0) consider(t - 1, column - 1, row);
            if (column < columns_ - 1) consider(t + 1, column + 1, row);
            if (row > 0) consider(t - columns_, column, row - 1);
            if (row < rows_ - 1) consider(t + columns_, column, row + 1);
        }
    }
    return -1;
}

int ShortestWays::tiles(int start, int goal) {
    if (!free(start) || !free(goal)) return 0;
    // Steps plus one counts both ends: neighbours give 2, and start equal to goal gives 1. An
    // unreached goal gives -1 + 1 = 0.
    return search(start, goal) + 1;
}

std::vector<int> ShortestWays::distances(int from) {
    std::vector<int> d(blocked_.size(), -1);
    if (!free(from)) return d;
    search(from, -1);
    for (size_t t = 0; t < d.size(); ++t) {
        // Only a tile stamped by this search was reached; every other tile keeps -1.
        if (stamp_[t] == search_) d[t] = steps_[t];
    }
    return d;
}
