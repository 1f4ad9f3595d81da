#include "tools/searchkit/gridroute_runner.h"

#include <algorithm>
#include <chrono>

GridrouteRunner::GridrouteRunner(const TileBoard& board) {
    copyBoard(board, board_);
    board_.console = &quiet_;
    search_.console = &quiet_;
    // gridroute starts its search once, on the board it has just built; every search after that
    // is a goal set and a restart.
    search_.init(board_, 0, 0);
    const int count = board_.tileCount();
    blocked_.resize(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) blocked_[t] = board_.tiles[t].blocked ? 1 : 0;
    seen_.resize(static_cast<size_t>(count) / 64 + 1);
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

SearchRun GridrouteRunner::result() const {
    SearchRun run;
    run.milliseconds = milliseconds_;
    run.frames = search_.cycles_taken;
    run.found = search_.outcome == SearchOutcome::GoalReached;
    run.pathTiles = run.found ? search_.pathTiles : 0;
    run.expansions = search_.expansions;
    return run;
}

SearchRun GridrouteRunner::run(SearchMethod method, int start, int goal, int stepsPerFrame) {
    begin(method, start, goal, stepsPerFrame);
    // The steps under one clock reading at each end rather than one per frame.
    const auto begin = std::chrono::steady_clock::now();
    while (search_.running) search_.step();
    milliseconds_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    return result();
}

int GridrouteRunner::shortestTiles(int start, int goal) {
    const auto free = [this](int t) { return board_.isTile(t) && !blocked_[t]; };
    if (!free(start) || !free(goal)) return 0;
    // Breadth first, one ring of equal distance after the other, until the goal is reached.
    std::fill(seen_.begin(), seen_.end(), 0);
    const auto visit = [this](int t) { seen_[t >> 6] |= std::uint64_t(1) << (t & 63); };
    const auto seen = [this](int t) { return (seen_[t >> 6] >> (t & 63)) & 1; };
    const int columns = board_.lastColumn + 1;
    queue_.assign(1, start);
    visit(start);
    size_t ringEnd = 1;
    int distance = 0;
    for (size_t k = 0; k < queue_.size(); ++k) {
        if (k == ringEnd) {
            ringEnd = queue_.size();
            ++distance;
        }
        const int t = queue_[k];
        if (t == goal) return distance + 1;
        const int c = board_.columnOf(t), r = board_.rowOf(t);
        const int next[4] = {c > 0 ? t - 1 : -1, c < board_.lastColumn ? t + 1 : -1, r > 0 ? t - columns : -1,
                             r < board_.lastRow ? t + columns : -1};
        for (int n : next) {
            if (n >= 0 && !blocked_[n] && !seen(n)) {
                visit(n);
                queue_.push_back(n);
            }
        }
    }
    return 0;
}
