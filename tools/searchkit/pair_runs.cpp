#include "tools/searchkit/pair_runs.h"

#include <algorithm>
#include <memory>

#include "tools/searchkit/parallel_runs.h"

namespace {

PairRuns runPair(GridrouteRunner& runner, const TilePair& pair, int stepsPerFrame) {
    PairRuns result;
    const TileBoard& board = runner.board();
    for (int t : {pair.start, pair.goal}) {
        if (!board.isTile(t) || board.tiles[t].blocked) return result;
    }
    result.searched = true;
    result.shortestTiles = runner.shortestTiles(pair.start, pair.goal);
    for (int m = 0; m < kSearchMethodCount; ++m) result.runs[m] = runner.run(kGridrouteMethods[m], pair.start, pair.goal, stepsPerFrame);
    return result;
}

}  // namespace

int workerCount(const TileBoard& board, int pairs, int wanted) {
    // Each worker's copy of the board is one more board in memory: at most about 2 GB of them.
    const size_t boardBytes = static_cast<size_t>(board.tileCount()) * (sizeof(Tile) + sizeof(unsigned)) + 1;
    const size_t affordable = std::max<size_t>(1, (size_t(1) << 31) / boardBytes);
    return static_cast<int>(std::max<size_t>(1, std::min({static_cast<size_t>(std::max(wanted, 1)),
                                                          static_cast<size_t>(std::max(pairs, 1)), affordable})));
}

std::vector<PairRuns> runPairs(const TileBoard& board, const std::vector<TilePair>& pairs, int stepsPerFrame,
                               int workers, const std::function<void(int)>& progress) {
    std::vector<PairRuns> results(pairs.size());
    const int count = static_cast<int>(pairs.size());
    if (count == 0) return results;
    workers = workerCount(board, count, workers);
    // The runners (each a copy of the board) are made here, so that running out of memory is
    // an exception for the caller and not the end of a thread.
    std::vector<std::unique_ptr<GridrouteRunner>> runners;
    for (int w = 0; w < workers; ++w) runners.push_back(std::make_unique<GridrouteRunner>(board));

    runInParallel(
        count, workers, [&](int w, int i) { results[i] = runPair(*runners[w], pairs[i], stepsPerFrame); }, progress);
    return results;
}
