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

void OctileSearch::jumpFrom(int cell, int dx, int dy) {
    int steps = 0, found = -1;
    if (dx != 0 && dy != 0) {
        found = jumpDiagonal(cell, dx, dy, steps);
    } else {
        found = jumpStraight(cell % stride_, cell / stride_, dx, dy);
        steps = std::abs(found - cell) / (dx != 0 ? 1 : stride_);
    }
    if (found < 0) return;
    reach(found, cell, nodes_[size_t(cell)].g + steps * (dx != 0 && dy != 0 ? kDiagonalUnits : kStraightUnits),
          found % stride_, found / stride_, true);
}

OctileRun OctileSearch::jumpPoint(int start, int goal) {
    begin(start, goal);
    OctileRun result;
    const int s = stride_;
    int c = 0;
    while (popOpen(c)) {
        ++result.expansions;
        if (c == goal) {
            result.found = true;
            result.length = wayLength(c);
            break;
        }
        const int parent = nodes_[size_t(c)].parent;
        if (parent < 0) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx != 0 || dy != 0) jumpFrom(c, dx, dy);
                }
            }
            continue;
        }
        const int dx = sign(c % s - parent % s), dy = sign(c / s - parent / s);
        if (dx != 0 && dy != 0) {
            jumpFrom(c, dx, 0);
            jumpFrom(c, 0, dy);
            jumpFrom(c, dx, dy);
        } else if (dy == 0) {
            jumpFrom(c, dx, 0);
            for (int side : {-1, 1}) {
                if (!pass_[c - dx + side * s] && pass_[c + side * s]) {
                    jumpFrom(c, 0, side);
                    jumpFrom(c, dx, side);
                }
            }
        } else {
            jumpFrom(c, 0, dy);
            for (int side : {-1, 1}) {
                if (!pass_[c + side - dy * s] && pass_[c + side]) {
                    jumpFrom(c, side, 0);
                    jumpFrom(c, side, dy);
                }
            }
        }
    }
    return result;
}
