#include "tools/flowgen/maze_field.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/searchkit/shortest_ways.h"

namespace {

// The four neighbours in the order ties are broken: +x, +z, -x, -z.
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepY[4] = {0, 1, 0, -1};

// The sum of the unit steps towards the chosen neighbours; where they cancel, the first one.
void headingTowards(const bool chosen[4], double& hx, double& hz) {
    hx = 0;
    hz = 0;
    int first = -1;
    for (int k = 0; k < 4; ++k) {
        if (!chosen[k]) continue;
        if (first < 0) first = k;
        hx += kStepX[k];
        hz += kStepY[k];
    }
    if (hx == 0 && hz == 0) {
        if (first < 0) {
            hx = -1;  // no neighbour chosen: towards -x, red 0
            return;
        }
        hx = kStepX[first];
        hz = kStepY[first];
    }
    const double length = std::sqrt(hx * hx + hz * hz);
    hx /= length;
    hz /= length;
}

}  // namespace

MazeField mazeField(const FlowGrid& grid, int goalX, int goalY) {
    MazeField f;
    const int n = std::max({kMinFlowSide, grid.width, grid.height});
    const size_t count = size_t(n) * size_t(n);
    f.side = n;
    f.goalX = goalX;
    f.goalY = goalY;
    f.blocked.assign(count, 1);
    f.wallSteps.assign(count, -1);
    f.headingX.assign(count, 0.0);
    f.headingZ.assign(count, 0.0);
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            f.blocked[f.cell(x, y)] = grid.isBlocked(x, y) ? 1 : 0;
            if (!grid.isBlocked(x, y)) ++f.freeCells;
        }
    }
    auto neighbour = [&](size_t s, int k, size_t& t) {
        const int x = int(s / size_t(n)) + kStepX[k], y = int(s % size_t(n)) + kStepY[k];
        if (x < 0 || y < 0 || x >= n || y >= n) return false;
        t = f.cell(x, y);
        return true;
    };

    // The distance to the goal over the free cells, by the tools' shortest-way search (the field's
    // cell x * n + y is its tile of row x and column y). A blocked goal is searched from as if it
    // were free: the way out of it then leads through its free neighbours only.
    const size_t goal = f.cell(goalX, goalY);
    std::vector<unsigned char> passable = f.blocked;
    passable[goal] = 0;
    f.distance = ShortestWays(n, n, std::move(passable)).distances(int(goal));
    // The cells that reach the goal, nearest first (ring after ring, each ring in cell order).
    std::vector<size_t> ring;
    for (size_t s = 0; s < count; ++s) {
        if (f.distance[s] < 0) continue;
        if (size_t(f.distance[s]) >= ring.size()) ring.resize(size_t(f.distance[s]) + 1);
        ++ring[size_t(f.distance[s])];
    }
    size_t placed = 0;
    for (size_t& r : ring) placed += std::exchange(r, placed);  // where each ring begins
    std::vector<size_t> order(placed);
    order.reserve(count);
    for (size_t s = 0; s < count; ++s) {
        if (f.distance[s] >= 0) order[ring[size_t(f.distance[s])]++] = s;
    }
    f.reachingCells = int(order.size());
    f.farthest = f.distance[order.back()];

    // Then outwards from all of them over every other cell, in layers; each cell remembers the
    // smallest goal distance its layer-by-layer way out leads to.
    std::vector<int> exitDistance(count, -1);
    for (size_t s : order) {
        f.wallSteps[s] = 0;
        exitDistance[s] = f.distance[s];
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t s = order[i];
        for (int k = 0; k < 4; ++k) {
            size_t t;
            if (neighbour(s, k, t) && f.wallSteps[t] < 0) {
                f.wallSteps[t] = f.wallSteps[s] + 1;
                order.push_back(t);
            }
        }
    }
    for (size_t i = size_t(f.reachingCells); i < order.size(); ++i) {
        const size_t s = order[i];
        for (int k = 0; k < 4; ++k) {
            size_t t;
            if (neighbour(s, k, t) && f.wallSteps[t] == f.wallSteps[s] - 1 &&
                (exitDistance[s] < 0 || exitDistance[t] < exitDistance[s]))
                exitDistance[s] = exitDistance[t];
        }
    }

    for (size_t s = 0; s < count; ++s) {
        bool chosen[4] = {false, false, false, false};
        for (int k = 0; k < 4; ++k) {
            size_t t;
            if (!neighbour(s, k, t)) continue;
            if (s == goal) {
                chosen[k] = !f.blocked[t];
                if (chosen[k]) break;
            } else if (f.distance[s] > 0) {
                chosen[k] = f.distance[t] == f.distance[s] - 1;
            } else {
                chosen[k] = f.wallSteps[t] == f.wallSteps[s] - 1 && exitDistance[t] == exitDistance[s];
            }
        }
        headingTowards(chosen, f.headingX[s], f.headingZ[s]);
    }
    return f;
}

FlowPicture mazePicture(const MazeField& f) {
    FlowPicture p(f.side);
    p.headingX = f.headingX;
    p.headingZ = f.headingZ;
    const double farthest = std::max(1, f.farthest);
    for (size_t s = 0; s < p.green.size(); ++s) {
        unsigned char g = 0, b = 0;
        if (f.blocked[s]) {
            g = 24;
            b = 36;
        } else if (f.distance[s] == 0) {
            g = 255;
            b = 255;
        } else if (f.distance[s] < 0) {
            g = 90;
            b = 90;
        } else {
            const double t = f.distance[s] / farthest;  // 0 at the goal, 1 at the farthest
            g = static_cast<unsigned char>(std::lround(220 - 130 * t));
            b = static_cast<unsigned char>(std::lround(150 - 40 * t));
        }
        p.green[s] = g;
        p.blue[s] = b;
    }
    return p;
}
