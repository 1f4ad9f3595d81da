#include "tools/mapkit/way_in.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int kStepX[4] = {1, 0, -1, 0};  // right, down, left, up
constexpr int kStepY[4] = {0, 1, 0, -1};

// Region number of every free cell (-1 for blocked ones), four-connected; `largest` the number
// of the biggest region, the first found on a tie.
std::vector<int> regions(const GridMap& map, int& largest) {
    std::vector<int> region(map.blocked.size(), -1);
    int count = 0, bestSize = 0;
    largest = -1;
    std::deque<int> queue;
    for (int start = 0; start < static_cast<int>(region.size()); ++start) {
        if (map.blocked[size_t(start)] || region[size_t(start)] >= 0) continue;
        region[size_t(start)] = count;
        queue.push_back(start);
        int size = 0;
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            ++size;
            for (int k = 0; k < 4; ++k) {
                const int x = at % map.width + kStepX[k], y = at / map.width + kStepY[k];
                if (!map.inside(x, y) || map.isBlocked(x, y)) continue;
                const int next = y * map.width + x;
                if (region[size_t(next)] >= 0) continue;
                region[size_t(next)] = count;
                queue.push_back(next);
            }
        }
        if (size > bestSize) bestSize = size, largest = count;
        ++count;
    }
    return region;
}

bool isFree(const GridMap& map, int x, int y) { return map.inside(x, y) && !map.isBlocked(x, y); }

// 0: the blocked cell touches no free cell; 1: it may end the way in; 2: it touches free cells
// but may not end it.
int kindOf(const GridMap& map, const std::vector<int>& region, int largest, int x, int y) {
    bool touches[4];
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        const int nx = x + kStepX[k], ny = y + kStepY[k];
        touches[k] = isFree(map, nx, ny);
        if (!touches[k]) continue;
        any = true;
        if (region[size_t(ny * map.width + nx)] != largest) return 2;
    }
    if (!any) return 0;
    // Across: right and left, down and up.
    if ((touches[0] && touches[2]) || (touches[1] && touches[3])) return 2;
    // At a corner: neighbours k and k + 1 both free need the cell between them free.
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 1) % 4;
        if (touches[k] && touches[j] && !isFree(map, x + kStepX[k] + kStepX[j], y + kStepY[k] + kStepY[j])) return 2;
    }
    return 1;
}

}  // namespace

WayIn findWayIn(const GridMap& map) {
    WayIn way;
    if (map.width < 1 || map.height < 1 || !map.isBlocked(0, 0)) return way;
    int largest = -1;
    const std::vector<int> region = regions(map, largest);
    if (largest < 0) return way;  // no free cell at all
    way.needed = true;
    // Breadth first from (0, 0) over blocked cells that touch no free cell, until a cell that
    // may end the way in.
    std::vector<int> from(map.blocked.size(), -2);
    std::deque<int> queue;
    from[0] = -1;
    queue.push_back(0);
    int end = -1;
    while (!queue.empty() && end < 0) {
        const int at = queue.front();
        queue.pop_front();
        const int kind = kindOf(map, region, largest, at % map.width, at / map.width);
        if (kind == 1) end = at;
        if (kind != 0) continue;
        for (int k = 0; k < 4; ++k) {
            const int x = at % map.width + kStepX[k], y = at / map.width + kStepY[k];
            if (!map.inside(x, y) || !map.isBlocked(x, y)) continue;
            const int next = y * map.width + x;
            if (from[size_t(next)] != -2) continue;
            from[size_t(next)] = at;
            queue.push_back(next);
        }
    }
    for (int at = end; at >= 0; at = from[size_t(at)]) way.cells.push_back({at % map.width, at / map.width});
    std::reverse(way.cells.begin(), way.cells.end());
    return way;
}

void openWayIn(GridMap& map, const WayIn& way) {
    for (const MapCell& c : way.cells) map.blocked[size_t(c.y) * size_t(map.width) + size_t(c.x)] = 0;
}
