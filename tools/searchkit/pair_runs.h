// Many start/goal pairs on one board, each searched with gridroute's methods and measured
// against the shortest way, spread over threads. The batch runs in passes: the shortest ways of
// every pair first, then each method over every pair in its own pass, so that no search starts
// with its caches full of another method's work.
#pragma once

#include <functional>
#include <vector>

#include "pathsearch/tile_board.h"
#include "tools/searchkit/gridroute_runner.h"

struct TilePair {
    int start = -1;  // tiles; a pair with an end off the board or blocked is not searched
    int goal = -1;
};

struct PairRuns {
    bool searched = false;  // both ends are free tiles: the searches ran
    int shortestTiles = 0;  // tiles on a shortest four-connected way, both ends included; 0: none
    SearchRun runs[kSearchMethodCount];  // in kSearchMethods order; all zero when not searched, or
                                         // when the method was not asked for
};

// The threads runPairs uses for `pairs` pairs when `wanted` are asked for: at least 1, at most
// one per pair, and no more than about 2 GB of board copies.
int workerCount(const TileBoard& board, int pairs, int wanted);
// The memory of one worker's runner: its copy of the board.
size_t runnerBytes(const TileBoard& board);

// Runs every pair with workerCount(board, pairs.size(), workers) threads, each with its own
// GridrouteRunner over a copy of `board`, with the methods `methods` (indices into
// kGridrouteMethods; empty: all four). results[i] belongs to pairs[i], and every figure but the
// times is the same whatever the number of threads and whichever other methods run. While the
// threads work, the calling thread calls progress(jobs finished over all passes, pass after pass:
// pairs.size() in each of 1 + methods passes) about five times a second, and at the end of each.
std::vector<PairRuns> runPairs(const TileBoard& board, const std::vector<TilePair>& pairs, int stepsPerFrame,
                               int workers, const std::function<void(int)>& progress = nullptr,
                               const std::vector<int>& methods = {});
