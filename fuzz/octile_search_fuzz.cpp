// A small map from the input, then searches between cells it names: every eight-connected
// method must find exactly what a plain Dijkstra finds (a way or none, and its length), and
// the path it reports must be legal steps that add up to that length; a difference aborts.
//
// Bytes: width and height (1 to 24 each), then the map's cells a bit each (1 blocked), then
// up to four pairs of bytes naming start and goal cells. Missing bits are passable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "octile/octile_methods.h"
#include "tests/support/plain_dijkstra.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "octile search: %s\n", what);
        std::abort();
    }
}

// The path as runs of steps: legal, and as long as reported.
void checkPath(const OctileGrid& g, const std::vector<int>& path, int start, int goal, OctileLength length) {
    check(!path.empty() && path.front() == start && path.back() == goal, "the path does not join start and goal");
    OctileLength walked;
    for (size_t i = 1; i < path.size(); ++i) {
        int x = g.xOf(path[i - 1]), y = g.yOf(path[i - 1]);
        const int tx = g.xOf(path[i]), ty = g.yOf(path[i]);
        const int dx = (tx > x) - (tx < x), dy = (ty > y) - (ty < y);
        check(dx == 0 || dy == 0 || std::abs(tx - x) == std::abs(ty - y), "a run is neither straight nor diagonal");
        while (x != tx || y != ty) {
            if (dx != 0 && dy != 0) {
                check(g.open(x + dx, y) && g.open(x, y + dy), "the path cuts a corner");
                ++walked.diagonal;
            } else {
                ++walked.straight;
            }
            x += dx, y += dy;
            check(g.open(x, y), "the path runs through a blocked cell");
        }
    }
    check(walked == length, "the path's steps do not add up to the length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    GridMap m;
    m.width = 1 + data[0] % 24;
    m.height = 1 + data[1] % 24;
    const size_t cells = size_t(m.width) * size_t(m.height), mapBytes = (cells + 7) / 8;
    m.blocked.assign(cells, 0);
    for (size_t k = 0; k < cells && 2 + k / 8 < size; ++k) m.blocked[k] = (data[2 + k / 8] >> (k % 8)) & 1;
    const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
    OctileSearch search(g);
    for (size_t at = 2 + mapBytes; at + 1 < size && at < 2 + mapBytes + 8; at += 2) {
        const int a = data[at] % int(cells), b = data[at + 1] % int(cells);
        const int sx = a % m.width, sy = a / m.width, gx = b % m.width, gy = b / m.width;
        if (m.isBlocked(sx, sy) || m.isBlocked(gx, gy)) continue;
        const double expected = plainDijkstra(m, sx, sy, gx, gy);
        for (int k = 0; k < kOctileMethodCount; ++k) {
            const OctileRun run = search.run(k, g.cell(sx, sy), g.cell(gx, gy));
            check(run.found == (expected >= 0), "found where the plain search finds nothing, or the other way");
            check(run.expansions >= 1 && run.expansions <= int(cells), "expansions out of range");
            if (!run.found) continue;
            check(std::fabs(run.length.value() - expected) < 1e-9, "a length other than the plain search's");
            checkPath(g, search.path(), g.cell(sx, sy), g.cell(gx, gy), run.length);
        }
    }
    return 0;
}
