/*
 * Runs the cell-by-cell searches, Dijkstra and A* octile, and supplies the machinery every method
 * shares: per-search setup, a four-ary heap of open cells whose nodes remember their heap slot,
 * closing on pop, the goal test and counting a way's steps. A search calls begin() first, then
 * loops popOpen() and reachedGoal(), calling reach() for each neighbour; reach() either opens a
 * cell or moves its entry up. run() times one method from kOctileMethods and keeps its found flag,
 * which path() needs before it walks the parents and via cells back from the goal.
 */
#include "octile/octile_search.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "octile/octile_methods.h"

// Every node starts with stamp 0, below the 2 that the first begin() gives open cells, so no node
// reads as reached; parent and via start at -1.
OctileSearch::OctileSearch(const OctileGrid& grid)
    : grid_(grid), pass_(grid.passable.data()), stride_(grid.stride), rows_(grid.height + 2), nodes_(grid.passable.size(), Node{0, 0, 0, -1, -1}) {}

OctileRun OctileSearch::run(int method, int start, int goal) {
    const auto begin = std::chrono::steady_clock::now();
    // `method` is used as an index without a check, so it must lie in 0 to kOctileMethodCount - 1.
    OctileRun result = kOctileMethods[method].search(*this, start, goal);
    result.microseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    // path() reads lastFound_, and only run() sets it from the result; a method called directly
    // leaves it false, as begin() set it.
    lastFound_ = result.found;
    return result;
}

void OctileSearch::begin(int start, int goal) {
    // Each search uses generation_ and generation_ + 1; stopping short of the 32-bit limit leaves
    // room for the next +2 and +1. After the reset the first search gets 2 and 3, above every
    // zeroed stamp.
    if (generation_ >= 0xfffffff0u) {  // the stamps would wrap: start them again
        for (Node& n : nodes_) n.stamp = 0;
        generation_ = 0;
    }
    // Two stamps per search, open and closed, so the last search's closed stamp (old + 1) stays
    // below the new open one.
    generation_ += 2;
    heap_.clear();
    // Padded column and row; estimate() takes padded coordinates too, so their differences equal
    // map distances.
    goalX_ = goal % stride_;
    goalY_ = goal / stride_;
    lastStart_ = start;
    lastGoal_ = goal;
    lastFound_ = false;
    nodes_[size_t(start)] = Node{generation_, 0, 0, -1, -1};
    heap_.push_back(Entry{estimate(start % stride_, start / stride_), 0, start});
    generated_ = 1;
    if (trace != nullptr) trace->generated.push_back(start);
}

// For example, dx 3 and dy 1 give 2 straight steps and 1 diagonal step: 2 * kStraightUnits +
// kDiagonalUnits.
OctileUnits OctileSearch::estimate(int x, int y) const {
    const int dx = std::abs(x - goalX_), dy = std::abs(y - goalY_);
    return dx > dy ? (dx - dy) * kStraightUnits + dy * kDiagonalUnits : (dy - dx) * kStraightUnits + dx * kDiagonalUnits;
}

void OctileSearch::reach(int cell, int from, OctileUnits g, int x, int y, bool aStar, int via) {
    Node& n = nodes_[size_t(cell)];
    if (n.stamp == generation_ + 1) return;  // closed: its way is already the shortest
    const OctileUnits h = aStar ? estimate(x, y) : 0;
    if (n.stamp == generation_) {
        // An equal way does not replace the one already found, so a cell keeps the first shortest
        // way that reached it.
        if (n.g <= g) return;
        nodes_[size_t(cell)].parent = from;
        nodes_[size_t(cell)].via = via;
        n.g = g;
        siftUp(size_t(n.heapAt), Entry{g + h, g, cell});  // a lower estimate: it can only rise
    } else {
        n.stamp = generation_;
        n.g = g;
        nodes_[size_t(cell)].parent = from;
        nodes_[size_t(cell)].via = via;
        heap_.push_back(Entry{g + h, g, cell});
        // The table searches read this cell's runs when it is expanded: ask for them now (a hint
        // only; it changes nothing the search does).
        if (tables_ != nullptr) __builtin_prefetch(&tables_->steps[size_t(cell) * 8]);
        siftUp(heap_.size() - 1, heap_.back());
        ++generated_;
    }
    // Both a first opening and an improvement are recorded, so a cell can appear more than once in
    // trace->generated.
    if (trace != nullptr) trace->generated.push_back(cell);
}

// The parent of slot i is (i - 1) / 4, so slots 1 to 4 hang from the root and slot 5 hangs from
// slot 1. Each entry moved down gets its heapAt updated so reach() can find it, and e is written
// once, at the end.
void OctileSearch::siftUp(size_t at, Entry e) {
    while (at > 0) {
        const size_t parent = (at - 1) / 4;
        if (!before(e, heap_[parent])) break;
        heap_[at] = heap_[parent];
        nodes_[size_t(heap_[at].cell)].heapAt = int(at);
        at = parent;
    }
    heap_[at] = e;
    nodes_[size_t(e.cell)].heapAt = int(at);
}

void OctileSearch::siftDown(size_t at, Entry e) {
    const size_t size = heap_.size();
    // The children of `at` are slots 4 * at + 1 to 4 * at + 4, cut at the heap's end. e stays
    // above the best child unless that child strictly comes before it.
    for (size_t first = 4 * at + 1; first < size; first = 4 * at + 1) {
        size_t best = first;
        const size_t end = std::min(first + 4, size);
        for (size_t c = first + 1; c < end; ++c) {
            if (before(heap_[c], heap_[best])) best = c;
        }
        if (!before(heap_[best], e)) break;
        heap_[at] = heap_[best];
        nodes_[size_t(heap_[at].cell)].heapAt = int(at);
        at = best;
    }
    heap_[at] = e;
    nodes_[size_t(e.cell)].heapAt = int(at);
}

OctileLength OctileSearch::wayLength(int cell) const {
    OctileLength length;
    auto run = [&](int c, int p) {
        const int dx = std::abs(c % stride_ - p % stride_), dy = std::abs(c / stride_ - p / stride_);
        length.diagonal += std::min(dx, dy);  // a run is all straight or all diagonal
        length.straight += std::max(dx, dy) - std::min(dx, dy);
    };
    // Walks back to the start, whose parent is -1. A link through a via cell adds two runs: for
    // example, (0,0) to (3,3), then on to (7,3), adds 3 diagonal and 4 straight steps.
    for (int c = cell, p = nodes_[size_t(c)].parent; p >= 0; c = p, p = nodes_[size_t(c)].parent) {
        const int via = nodes_[size_t(c)].via;
        if (via >= 0) {
            run(c, via);
            run(via, p);
        } else {
            run(c, p);
        }
    }
    return length;
}

bool OctileSearch::popOpen(int& cell) {
    if (heap_.empty()) return false;
    cell = heap_.front().cell;
    const Entry last = heap_.back();
    heap_.pop_back();
    // When the root was the only entry, nothing is left to reorder.
    if (!heap_.empty()) siftDown(0, last);
    nodes_[size_t(cell)].stamp = generation_ + 1;
    if (trace != nullptr) {
        trace->expanded.push_back(cell);
        trace->generatedBefore.push_back(int(trace->generated.size()));
    }
    return true;
}

bool OctileSearch::reachedGoal(int cell, OctileRun& result) {
    ++result.expansions;
    if (cell != lastGoal_) return false;
    result.found = true;
    result.length = wayLength(cell);
    return true;
}

OctileRun OctileSearch::bestFirst(int start, int goal, bool aStar) {
    begin(start, goal);
    OctileRun result;
    const int s = stride_;
    // Straight steps first, then the diagonals with the two cells each one passes between.
    const int straight[4] = {1, s, -1, -s};
    const int straightX[4] = {1, 0, -1, 0}, straightY[4] = {0, 1, 0, -1};
    // Each diagonal lists its target, then its horizontal and vertical neighbour; all three must
    // be passable, which enforces the no-corner-cutting rule. For example, {1 + s, 1, s} steps to
    // the next column and row, past the cell to the right and the cell below.
    const int diagonal[4][3] = {{1 + s, 1, s}, {-1 + s, -1, s}, {-1 - s, -1, -s}, {1 - s, 1, -s}};
    const int diagonalX[4] = {1, -1, -1, 1}, diagonalY[4] = {1, 1, -1, -1};
    int c = 0;
    while (popOpen(c)) {
        // The goal is tested before it is expanded, so the search stops as soon as the goal leaves
        // the open list, and its way is already the shortest.
        if (reachedGoal(c, result)) break;
        const OctileUnits g = nodes_[size_t(c)].g;
        const int x = c % s, y = c / s;
        for (int k = 0; k < 4; ++k) {
            // A popped cell is a passable map cell, so the blocked border keeps every offset
            // inside the array.
            if (pass_[c + straight[k]])
                reach(c + straight[k], c, g + kStraightUnits, x + straightX[k], y + straightY[k], aStar);
        }
        for (int k = 0; k < 4; ++k) {
            const int* d = diagonal[k];
            if (pass_[c + d[0]] && pass_[c + d[1]] && pass_[c + d[2]])
                reach(c + d[0], c, g + kDiagonalUnits, x + diagonalX[k], y + diagonalY[k], aStar);
        }
    }
    result.generated = generated_;
    return result;
}

std::vector<int> OctileSearch::path() const {
    std::vector<int> cells;
    if (!lastFound_) return cells;
    // Walks from the goal to the start, putting a via cell between a cell and its parent, then
    // reverses the list so it runs from start to goal.
    for (int c = lastGoal_; c >= 0; c = nodes_[size_t(c)].parent) {
        cells.push_back(c);
        if (nodes_[size_t(c)].via >= 0) cells.push_back(nodes_[size_t(c)].via);
    }
    std::reverse(cells.begin(), cells.end());
    return cells;
}
