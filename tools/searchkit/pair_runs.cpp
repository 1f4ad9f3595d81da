#include "tools/searchkit/pair_runs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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

    std::atomic<int> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable ended;
    int running = workers;
    auto work = [&](GridrouteRunner& runner) {
        for (int i = next++; i < count; i = next++) {
            results[i] = runPair(runner, pairs[i], stepsPerFrame);
            ++done;
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        ended.notify_one();
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        try {
            threads.emplace_back(work, std::ref(*runners[w]));
        } catch (const std::system_error&) {  // no more threads to be had: go on with those made
            std::lock_guard<std::mutex> lock(mutex);
            running -= workers - w;
            break;
        }
    }
    if (threads.empty()) {
        running = 1;
        work(*runners[0]);
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!ended.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; })) {
            if (progress) progress(done);
        }
    }
    for (std::thread& t : threads) t.join();
    if (progress) progress(done);
    return results;
}
