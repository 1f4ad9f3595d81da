#include "tools/searchkit/gridroute_runner.h"

#include <chrono>

#include "pathsearch/board_copy.h"

GridrouteRunner::GridrouteRunner(const TileBoard& board) {
    copyBoard(board, board_);
    board_.console = &quiet_;
    search_.console = &quiet_;
    // gridroute starts its search once, on the board it has just built; every search after that
    // is a goal set and a restart.
    search_.init(board_, 0, 0);
    ways_ = ShortestWays(board_);
}

void GridrouteRunner::begin(SearchMethod method, int start, int goal, int stepsPerFrame) {
    search_.method = method;
    search_.stepsPerFrame = stepsPerFrame;
    search_.setGoal(goal);
    const auto begin = std::chrono::steady_clock::now();
    search_.restartAt(start);
    milliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

void GridrouteRunner::stepFrame() {
    if (!search_.running) {
        search_.step();
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    search_.step();
    milliseconds_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

SearchRun GridrouteRunner::result() const { return searchRunOf(search_, milliseconds_); }

SearchRun GridrouteRunner::run(SearchMethod method, int start, int goal, int stepsPerFrame) {
    begin(method, start, goal, stepsPerFrame);
    // The steps run to the end in one call (finish ends exactly where they end), under one
    // clock reading at each end rather than one per frame.
    const auto begin = std::chrono::steady_clock::now();
    search_.finish();
    milliseconds_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    SearchRun r = result();
    r.generated = openedTiles();
    return r;
}

int GridrouteRunner::openedTiles() const {
    // Since the goal was set, the board lists every tile the search wrote.
    int opened = 0;
    auto count = [&](int t) { opened += board_.tiles[t].open || board_.tiles[t].closed ? 1 : 0; };
    if (board_.changesKnown) {
        for (int t : board_.changedTiles) count(t);
    } else {
        for (int t = 0; t < board_.tileCount(); ++t) count(t);
    }
    return opened;
}
