/*
 * Board facts and one timed search for the tools. Free tiles are counted and found by scanning
 * tile indices, and distances come from a ShortestWays built over the board. runTilewalk runs
 * tilewalk's search to its end with console output sent to a local stream, and turns the search's
 * fields into a SearchRun.
 */
#include "tools/searchkit/search_runs.h"

#include <chrono>

#include "core/quiet_stream.h"
#include "tools/searchkit/shortest_ways.h"

int freeTileCount(const TileBoard& board) {
    int free = 0;
    for (int t = 0; t < board.tileCount(); ++t) free += board.tiles[t].blocked ? 0 : 1;
    return free;
}

int firstFreeTile(const TileBoard& board) {
    for (int t = 0; t < board.tileCount(); ++t) {
        if (!board.tiles[t].blocked) return t;
    }
    return -1;
}

int lastFreeTile(const TileBoard& board) {
    for (int t = board.tileCount() - 1; t >= 0; --t) {
        if (!board.tiles[t].blocked) return t;
    }
    return -1;
}

// Each call builds a new ShortestWays, copying the board's blocked flags once.
std::vector<int> tileDistances(const TileBoard& board, int from) { return ShortestWays(board).distances(from); }

SearchRun runTilewalk(TileBoard& board, int start, int goal) {
    QuietStream quiet;
    PathSearch search(SearchStyle::Tilewalk);
    // The search's console output goes to this local stream for the length of the run.
    search.console = &quiet;
    // The time covers init as well as every step.
    auto begin = std::chrono::steady_clock::now();
    search.init(board, start, goal);
    while (search.running) search.step();
    auto end = std::chrono::steady_clock::now();
    return searchRunOf(search, std::chrono::duration<double, std::milli>(end - begin).count());
}

SearchRun searchRunOf(const PathSearch& search, double milliseconds) {
    SearchRun run;
    run.milliseconds = milliseconds;
    run.frames = search.cycles_taken;
    run.found = search.outcome == SearchOutcome::GoalReached;
    // The path length is read only when the goal was reached; `generated` stays 0 here.
    run.pathTiles = run.found ? search.pathTiles : 0;
    run.expansions = search.expansions;
    return run;
}
