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

#include "tools/octile/octile_search.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// Steps from `cell` by `step` (1 or stride, either sign) to the first jump point; `side` is the
// offset across (stride or 1). -1 when a blocked cell comes first.
int OctileSearch::jumpStraight(int cell, int step, int side, int& steps) const {
    steps = 0;
    for (int c = cell;;) {
        const int n = c + step;
        if (!pass_[n]) return -1;
        ++steps;
        if (n == lastGoal_) return n;
        if ((pass_[n + side] && !pass_[c + side]) || (pass_[n - side] && !pass_[c - side])) return n;
        c = n;
    }
}

int OctileSearch::jumpDiagonal(int cell, int dx, int dy, int& steps) const {
    steps = 0;
    const int across = dy * stride_, step = dx + across;
    for (int c = cell;;) {
        if (!pass_[c + dx] || !pass_[c + across] || !pass_[c + step]) return -1;
        const int n = c + step;
        ++steps;
        if (n == lastGoal_) return n;
        int unused = 0;
        if (jumpStraight(n, dx, stride_, unused) >= 0 || jumpStraight(n, across, 1, unused) >= 0) return n;
        c = n;
    }
}

void OctileSearch::jumpFrom(int cell, int dx, int dy) {
    int steps = 0;
    const int found = dx != 0 && dy != 0 ? jumpDiagonal(cell, dx, dy, steps)
                                         : jumpStraight(cell, dx + dy * stride_, dx != 0 ? stride_ : 1, steps);
    if (found < 0) return;
    const Node& here = nodes_[size_t(cell)];
    const bool diagonal = dx != 0 && dy != 0;
    reach(found, cell, here.straight + (diagonal ? 0 : steps), here.diagonal + (diagonal ? steps : 0), true);
}

OctileRun OctileSearch::jumpPoint(int start, int goal) {
    begin(start, goal);
    OctileRun result;
    const int s = stride_;
    int c = 0;
    while (popOpen(c)) {
        ++result.expansions;
        const Node here = nodes_[size_t(c)];
        if (c == goal) {
            result.found = true;
            result.length = OctileLength{here.straight, here.diagonal};
            break;
        }
        if (here.parent < 0) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx != 0 || dy != 0) jumpFrom(c, dx, dy);
                }
            }
            continue;
        }
        const int dx = sign(c % s - here.parent % s), dy = sign(c / s - here.parent / s);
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
