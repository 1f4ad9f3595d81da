/*
 * Runs best-first searches over the padded grid. begin opens the start, popOpen takes and closes
 * the cheapest cell, reach records a shorter way and pushes it, and bestFirst drives these for
 * Dijkstra and A*. nodes_ and heap_ are shared by every search and are reset only through the
 * generation stamp, so begin must come before any reach or popOpen. run times a method from
 * kOctileMethods and records whether it found a way, which path() then reads.
 */
#include "tools/octile/octile_search.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "tools/octile/octile_methods.h"

namespace {

// The earlier of two entries comes off first: the lower estimate, then the longer way so far.
bool later(OctileUnits af, OctileUnits ag, OctileUnits bf, OctileUnits bg) {
    // The heap functions treat later entries as smaller, so the top of the heap holds the lowest
    // estimate.
    return af > bf || (af == bf && ag < bg);
}

}  // namespace

OctileSearch::OctileSearch(const OctileGrid& grid)
    : grid_(grid), pass_(grid.passable.data()), stride_(grid.stride), rows_(grid.height + 2), nodes_(grid.passable.size(), Node{0, -1, 0}) {}

OctileRun OctileSearch::run(int method, int start, int goal) {
    const auto begin = std::chrono::steady_clock::now();
    OctileRun result = kOctileMethods[method].search(*this, start, goal);
    result.microseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    lastFound_ = result.found;
    return result;
}

void OctileSearch::begin(int start, int goal) {
    // Each search uses two stamp values, so the counter is reset well before it can wrap and make
    // old stamps look current.
    if (generation_ >= 0xfffffff0u) {  // the stamps would wrap: start them again
        for (Node& n : nodes_) n.stamp = 0;
        generation_ = 0;
    }
    generation_ += 2;
    heap_.clear();
    goalX_ = goal % stride_;
    goalY_ = goal / stride_;
    lastStart_ = start;
    lastGoal_ = goal;
    lastFound_ = false;
    // The start is the heap's only entry, so it needs no push_heap.
    nodes_[size_t(start)] = Node{generation_, -1, 0};
    heap_.push_back(Entry{estimate(start), 0, start});
    if (trace != nullptr) trace->generated.push_back(start);
}

OctileUnits OctileSearch::estimate(int cell) const {
    const int dx = std::abs(cell % stride_ - goalX_), dy = std::abs(cell / stride_ - goalY_);
    // For dx = 5 and dy = 2 this is 3 straight steps plus 2 diagonal steps.
    return dx > dy ? (dx - dy) * kStraightUnits + dy * kDiagonalUnits : (dy - dx) * kStraightUnits + dx * kDiagonalUnits;
}

void OctileSearch::reach(int cell, int from, OctileUnits g, bool aStar) {
    Node& n = nodes_[size_t(cell)];
    if (n.stamp == generation_ + 1) return;  // closed: its way is already the shortest
    // A way of equal length keeps the first parent. A shorter way leaves its cell's older entry in
    // the heap for popOpen to drop.
    if (n.stamp == generation_ && n.g <= g) return;
    n = Node{generation_, from, g};
    heap_.push_back(Entry{aStar ? g + estimate(cell) : g, g, cell});
    std::push_heap(heap_.begin(), heap_.end(),
                   [](const Entry& a, const Entry& b) { return later(a.f, a.g, b.f, b.g); });
    if (trace != nullptr) trace->generated.push_back(cell);
}

OctileLength OctileSearch::wayLength(int cell) const {
    OctileLength length;
    for (int c = cell, p = nodes_[size_t(c)].parent; p >= 0; c = p, p = nodes_[size_t(c)].parent) {
        const int dx = std::abs(c % stride_ - p % stride_), dy = std::abs(c / stride_ - p / stride_);
        // dx = dy = 3 adds 3 diagonal steps, and dx = 4, dy = 0 adds 4 straight ones.
        length.diagonal += std::min(dx, dy);  // a run is all straight or all diagonal
        length.straight += std::max(dx, dy) - std::min(dx, dy);
    }
    return length;
}

bool OctileSearch::popOpen(int& cell) {
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(),
                      [](const Entry& a, const Entry& b) { return later(a.f, a.g, b.f, b.g); });
        cell = heap_.back().cell;
        heap_.pop_back();
        Node& n = nodes_[size_t(cell)];
        if (n.stamp == generation_ + 1) continue;  // an older entry of a cell closed since
        n.stamp = generation_ + 1;
        if (trace != nullptr) {
            trace->expanded.push_back(cell);
            trace->generatedBefore.push_back(int(trace->generated.size()));
        }
        return true;
    }
    return false;
}

OctileRun OctileSearch::bestFirst(int start, int goal, bool aStar) {
    begin(start, goal);
    OctileRun result;
    const int s = stride_;
    // Straight steps first, then the diagonals with the two cells each one passes between.
    const int straight[4] = {1, s, -1, -s};
    const int diagonal[4][3] = {{1 + s, 1, s}, {-1 + s, -1, s}, {-1 - s, -1, -s}, {1 - s, 1, -s}};
    int c = 0;
    while (popOpen(c)) {
        ++result.expansions;
        const Node here = nodes_[size_t(c)];
        // The goal is tested as it leaves the open list rather than when it is reached, so its way
        // is final when reported.
        if (c == goal) {
            result.found = true;
            result.length = wayLength(c);
            break;
        }
        for (int k = 0; k < 4; ++k) {
            // The blocked border keeps c plus or minus 1 or s inside the array for any cell of the
            // map.
            if (pass_[c + straight[k]]) reach(c + straight[k], c, here.g + kStraightUnits, aStar);
        }
        for (int k = 0; k < 4; ++k) {
            const int* d = diagonal[k];
            // Both cells the diagonal passes between must be passable, so no corner is cut.
            if (pass_[c + d[0]] && pass_[c + d[1]] && pass_[c + d[2]])
                reach(c + d[0], c, here.g + kDiagonalUnits, aStar);
        }
    }
    return result;
}

std::vector<int> OctileSearch::path() const {
    std::vector<int> cells;
    if (!lastFound_) return cells;
    // The start's parent is -1, which ends the walk.
    for (int c = lastGoal_; c >= 0; c = nodes_[size_t(c)].parent) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return cells;
}
