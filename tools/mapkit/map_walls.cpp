#include "tools/mapkit/map_walls.h"

#include <algorithm>

namespace {

// A rectangle of cells [c0, c1] x [r0, r1]; column `width` and row `height` are the far wall.
struct CellRect {
    int c0, c1, r0, r1;
};

// The blocked cells of the map and its far wall, as rectangles: runs along each row, and a run
// continued down the rows below while they have exactly the same run. A box blocks tiles only
// by its sides (gridroute skips the top, which lies above y = 0.8), so a rectangle may grow
// beyond two cells one way only while it is at most two cells the other way: every cell then
// lies under a side.
std::vector<CellRect> blockedRects(const GridMap& map) {
    const int columns = map.width + 1, rows = map.height + 1;
    auto blocked = [&](int c, int r) { return c == map.width || r == map.height || map.isBlocked(c, r); };
    std::vector<CellRect> rects;
    std::vector<int> openAt(columns, -1), nextOpenAt(columns, -1);  // rect index by first column
    for (int r = 0; r < rows; ++r) {
        std::fill(nextOpenAt.begin(), nextOpenAt.end(), -1);
        for (int c = 0; c < columns;) {
            if (!blocked(c, r)) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < columns && blocked(c, r)) ++c;
            const int k = openAt[c0];
            const bool grows = k >= 0 && rects[k].c1 == c - 1 && (c - c0 <= 2 || rects[k].r1 == rects[k].r0);
            if (grows) {
                rects[k].r1 = r;
                nextOpenAt[c0] = k;
            } else {
                nextOpenAt[c0] = static_cast<int>(rects.size());
                rects.push_back({c0, c - 1, r, r});
            }
        }
        openAt.swap(nextOpenAt);
    }
    return rects;
}

}  // namespace

MapWalls mapWalls(const GridMap& map, float tileSize) {
    MapWalls walls;
    walls.boardColumns = map.width + 2;
    walls.boardRows = map.height + 2;
    walls.firstCellTile = 0;

    const double t = tileSize;
    const double inset = t / 16;
    const int columns = map.width + 1, rows = map.height + 1;
    // The grid starts at the first column's and row's outer edges; the board takes its start
    // from the far wall's faces there.
    const float originX = static_cast<float>(-columns * t / 2);
    const float originZ = static_cast<float>(-rows * t / 2);
    auto near = [&](float origin, int cell) {
        return cell == 0 ? origin : static_cast<float>(origin + cell * t + inset);
    };
    auto far = [&](float origin, int cell) { return static_cast<float>(origin + (cell + 1) * t - inset); };
    for (const CellRect& r : blockedRects(map)) {
        walls.boxes.push_back({near(originX, r.c0), far(originX, r.c1), near(originZ, r.r0), far(originZ, r.r1), 1.0});
    }
    return walls;
}
