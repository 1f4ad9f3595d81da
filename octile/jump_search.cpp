// Jump point search for eight-connected moves without corner cutting. Among the shortest ways
// it looks only at those that take their diagonal steps as early as they can, so:
// - a diagonal step has no forced neighbours (the two cells beside it are passable, so any way
//   round it is no shorter); it goes on diagonally, and straight along each of its two parts;
// - a straight step goes on straight, unless a cell beside it is passable where the cell beside
//   the one before is blocked: that side's straight and diagonal moves are forced, and the cell
//   is a jump point.
// A diagonal run stops at a cell from which either straight run finds a jump point. Every run
// stops at the goal. Only jump points go on the open list; the way between two of them is one
// straight or diagonal run, counted step by step.
//
// The variants, with pruned diagonals, with jump tables, or both, find the same jump points
// (the same rules for where a run stops, and the goal taken wherever a run meets it with
// nothing in between: "the goal on the way"); what differs is how a run is followed and what
// goes on the open list.
// - Plain: a straight run is followed 64 cells at a time (line_bits.h), a diagonal step by step.
// - Tables: a run is one read of the jump tables (jump_tables.h), plus a check whether the goal
//   lies on it: straight ahead, not beyond the run's end; or, for a diagonal, whether it passes
//   the goal's row or column at a cell from which a straight run reaches the goal.
// - Pruned: a diagonal jump point is not put on the open list. The diagonal is walked in place,
//   from stop to stop, and at each stop the straight runs along its two parts are followed at
//   once; the jump points they find go on the open list with the diagonal cell they turned at
//   (the node's `via`), so that their way is known. Only the goal stops a diagonal walk early.
#include <climits>
#include <cstdlib>

#include "octile/octile_search.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// From the cell in padded column x and row y straight on by (dx, dy) to the first jump point,
// 64 cells at a time (line_bits.h); -1 when a blocked cell comes first.
int OctileSearch::jumpStraight(int x, int y, int dx, int dy) const {
    const LineBits& lines = grid_.lines;
    const int goalX = goalX_, goalY = goalY_;
    if (dy == 0) {
        const int set = dx > 0 ? kRight : kLeft;
        const int from = dx > 0 ? x : stride_ - 1 - x;
        const int goal = goalY != y ? -1 : dx > 0 ? goalX : stride_ - 1 - goalX;
        const int to = lines.scan(set, y, from, goal);
        return to < 0 ? -1 : y * stride_ + (dx > 0 ? to : stride_ - 1 - to);
    }
    const int set = dy > 0 ? kDown : kUp;
    const int from = dy > 0 ? y : rows_ - 1 - y;
    const int goal = goalX != x ? -1 : dy > 0 ? goalY : rows_ - 1 - goalY;
    const int to = lines.scan(set, x, from, goal);
    return to < 0 ? -1 : (dy > 0 ? to : rows_ - 1 - to) * stride_ + x;
}

int OctileSearch::jumpDiagonal(int cell, int dx, int dy, int& steps) const {
    steps = 0;
    const int across = dy * stride_, step = dx + across;
    int x = cell % stride_, y = cell / stride_;
    for (int c = cell;;) {
        if (!pass_[c + dx] || !pass_[c + across] || !pass_[c + step]) return -1;
        const int n = c + step;
        x += dx, y += dy;
        ++steps;
        if (n == lastGoal_) return n;
        if (jumpStraight(x, y, dx, 0) >= 0 || jumpStraight(x, y, 0, dy) >= 0) return n;
        c = n;
    }
}

template <bool kTables>
int OctileSearch::straightRun(int cell, int x, int y, int dx, int dy, int& steps) const {
    if (!kTables) {
        const int found = jumpStraight(x, y, dx, dy);
        steps = std::abs(found - cell) / (dx != 0 ? 1 : stride_);
        return found;
    }
    const int v = tables_->at(cell, jumpDirection(dx, dy));
    const int ahead = dy == 0 ? (y == goalY_ ? (goalX_ - x) * dx : 0) : (x == goalX_ ? (goalY_ - y) * dy : 0);
    if (ahead > 0 && ahead <= std::abs(v)) {
        steps = ahead;
        return lastGoal_;
    }
    steps = v;
    return v > 0 ? cell + v * (dx + dy * stride_) : -1;
}

template <bool kTables>
int OctileSearch::diagonalRun(int cell, int x, int y, int dx, int dy, int& steps) const {
    if (!kTables) return jumpDiagonal(cell, dx, dy, steps);
    const int v = tables_->at(cell, jumpDirection(dx, dy));
    const int step = dx + dy * stride_;
    const int walkable = std::abs(v);
    int best = v > 0 ? v : INT_MAX;
    // The goal's column after kx steps, its row after ky: there, is it straight ahead with
    // nothing in between?
    const int kx = (goalX_ - x) * dx, ky = (goalY_ - y) * dy;
    if (kx > 0 && kx <= walkable && kx < best) {
        const int rest = ky - kx;
        if (rest == 0 || (rest > 0 && rest <= std::abs(tables_->at(cell + kx * step, jumpDirection(0, dy))))) best = kx;
    }
    if (ky > 0 && ky <= walkable && ky < best) {
        const int rest = kx - ky;
        if (rest == 0 || (rest > 0 && rest <= std::abs(tables_->at(cell + ky * step, jumpDirection(dx, 0))))) best = ky;
    }
    if (best == INT_MAX) return -1;
    steps = best;
    return cell + best * step;
}

template <bool kPruned, bool kTables>
void OctileSearch::jumpOn(int cell, int x, int y, OctileUnits g, int dx, int dy) {
    int steps = 0;
    if (dx == 0 || dy == 0) {
        const int found = straightRun<kTables>(cell, x, y, dx, dy, steps);
        if (found >= 0) reach(found, cell, g + steps * kStraightUnits, x + steps * dx, y + steps * dy, true);
        return;
    }
    if (!kPruned) {
        const int found = diagonalRun<kTables>(cell, x, y, dx, dy, steps);
        if (found >= 0) reach(found, cell, g + steps * kDiagonalUnits, x + steps * dx, y + steps * dy, true);
        return;
    }
    OctileUnits walked = g;
    for (int at = cell, ax = x, ay = y;;) {
        const int stop = diagonalRun<kTables>(at, ax, ay, dx, dy, steps);
        if (stop < 0) return;
        walked += steps * kDiagonalUnits;
        ax += steps * dx, ay += steps * dy;
        if (stop == lastGoal_) {
            reach(stop, cell, walked, ax, ay, true);
            return;
        }
        for (int k = 0; k < 2; ++k) {
            const int sx = k == 0 ? dx : 0, sy = k == 0 ? 0 : dy;
            int straight = 0;
            const int found = straightRun<kTables>(stop, ax, ay, sx, sy, straight);
            if (found >= 0)
                reach(found, cell, walked + straight * kStraightUnits, ax + straight * sx, ay + straight * sy, true, stop);
        }
        at = stop;
    }
}

template <bool kPruned, bool kTables>
OctileRun OctileSearch::jumpSearch(int start, int goal) {
    if (kTables && tables_ == nullptr) {
        ownTables_ = jumpTables(grid_);
        tables_ = &ownTables_;
    }
    begin(start, goal);
    OctileRun result;
    const int s = stride_;
    int c = 0;
    while (popOpen(c)) {
        if (reachedGoal(c, result)) break;
        const OctileUnits g = nodes_[size_t(c)].g;
        const int x = c % s, y = c / s;
        const int parent = nodes_[size_t(c)].parent;
        if (parent < 0) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx != 0 || dy != 0) jumpOn<kPruned, kTables>(c, x, y, g, dx, dy);
                }
            }
            continue;
        }
        const int from = nodes_[size_t(c)].via >= 0 ? nodes_[size_t(c)].via : parent;
        const int dx = sign(x - from % s), dy = sign(y - from / s);
        if (dx != 0 && dy != 0) {
            jumpOn<kPruned, kTables>(c, x, y, g, dx, 0);
            jumpOn<kPruned, kTables>(c, x, y, g, 0, dy);
            jumpOn<kPruned, kTables>(c, x, y, g, dx, dy);
        } else if (dy == 0) {
            jumpOn<kPruned, kTables>(c, x, y, g, dx, 0);
            for (int side : {-1, 1}) {
                if (!pass_[c - dx + side * s] && pass_[c + side * s]) {
                    jumpOn<kPruned, kTables>(c, x, y, g, 0, side);
                    jumpOn<kPruned, kTables>(c, x, y, g, dx, side);
                }
            }
        } else {
            jumpOn<kPruned, kTables>(c, x, y, g, 0, dy);
            for (int side : {-1, 1}) {
                if (!pass_[c + side - dy * s] && pass_[c + side]) {
                    jumpOn<kPruned, kTables>(c, x, y, g, side, 0);
                    jumpOn<kPruned, kTables>(c, x, y, g, side, dy);
                }
            }
        }
    }
    result.generated = generated_;
    return result;
}

template OctileRun OctileSearch::jumpSearch<false, false>(int, int);
template OctileRun OctileSearch::jumpSearch<true, false>(int, int);
template OctileRun OctileSearch::jumpSearch<false, true>(int, int);
template OctileRun OctileSearch::jumpSearch<true, true>(int, int);
