#include "tools/searchkit/pair_runs.h"

#include <algorithm>
#include <memory>

#include "tools/searchkit/parallel_runs.h"

size_t runnerBytes(const TileBoard& board) {
    return static_cast<size_t>(board.tileCount()) * (sizeof(Tile) + sizeof(unsigned)) + 1;
}

int workerCount(const TileBoard& board, int pairs, int wanted) {
    // Each worker's copy of the board is one more board in memory.
    return workersFor(wanted, pairs, runnerBytes(board));
}

std::vector<PairRuns> runPairs(const TileBoard& board, const std::vector<TilePair>& pairs, int stepsPerFrame,
                               int workers, const std::function<void(int)>& progress, const std::vector<int>& methods) {
    std::vector<PairRuns> results(pairs.size());
    const int count = static_cast<int>(pairs.size());
    if (count == 0) return results;
    workers = workerCount(board, count, workers);
    // The runners (each a copy of the board) are made here, so that running out of memory is
    // an exception for the caller and not the end of a thread.
    std::vector<std::unique_ptr<GridrouteRunner>> runners;
    for (int w = 0; w < workers; ++w) runners.push_back(std::make_unique<GridrouteRunner>(board));

    std::vector<int> chosen = methods;
    if (chosen.empty()) {
        for (int m = 0; m < kSearchMethodCount; ++m) chosen.push_back(m);
    }
    int pass = 0;
    auto passProgress = [&](int done) {
        if (progress) progress(pass * count + done);
    };
    // The shortest ways first: which pairs are searched, and how long their way is.
    runInParallel(
        count, workers,
        [&](int w, int i) {
            for (int t : {pairs[i].start, pairs[i].goal}) {
                if (!board.isTile(t) || board.tiles[t].blocked) return;
            }
            results[i].searched = true;
            results[i].shortestTiles = runners[w]->shortestTiles(pairs[i].start, pairs[i].goal);
        },
        passProgress);
    for (int m : chosen) {
        ++pass;
        runInParallel(
            count, workers,
            [&](int w, int i) {
                if (results[i].searched)
                    results[i].runs[m] = runners[w]->run(kGridrouteMethods[m], pairs[i].start, pairs[i].goal, stepsPerFrame);
            },
            passProgress);
    }
    return results;
}
