// The benchmark's rules read plainly, for the tests and the fuzz harness to hold the searches
// to: a Dijkstra over the map itself, with no border, no stamps and no counts of steps, only
// the distance as a double. -1 when the goal cannot be reached.
#pragma once

#include <cmath>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "tools/mapkit/grid_map.h"

inline double plainDijkstra(const GridMap& m, int sx, int sy, int gx, int gy) {
    std::vector<double> dist(m.blocked.size(), 1e300);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[size_t(sy * m.width + sx)] = 0;
    open.push({0, sy * m.width + sx});
    auto free = [&](int x, int y) { return m.inside(x, y) && !m.isBlocked(x, y); };
    while (!open.empty()) {
        const Item top = open.top();
        open.pop();
        const double d = top.first;
        const int c = top.second;
        if (d > dist[size_t(c)]) continue;
        const int x = c % m.width, y = c / m.width;
        if (x == gx && y == gy) return d;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !free(x + dx, y + dy)) continue;
                // No corner cutting: both cells beside a diagonal step must be passable.
                if (dx != 0 && dy != 0 && !(free(x + dx, y) && free(x, y + dy))) continue;
                const double nd = d + (dx != 0 && dy != 0 ? std::sqrt(2.0) : 1.0);
                const int n = (y + dy) * m.width + x + dx;
                if (nd < dist[size_t(n)]) {
                    dist[size_t(n)] = nd;
                    open.push({nd, n});
                }
            }
        }
    }
    return -1;
}
