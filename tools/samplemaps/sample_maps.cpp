#include "tools/samplemaps/sample_maps.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/mazekit/random.h"
#include "octile/octile_methods.h"

namespace {

void fill(GridMap& m, int x0, int y0, int w, int h, unsigned char blocked) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, m.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + w, m.width); ++x) m.blocked[size_t(y) * m.width + x] = blocked;
    }
}

// Woods (scattered trees), round lakes and rectangular buildings, about a fifth of the ground.
void openGround(GridMap& m, MazeRandom& r) {
    const int area = m.width * m.height;
    for (int k = 0; k < area / 900 + 1; ++k) {  // lakes
        const int cx = r.below(m.width), cy = r.below(m.height), radius = 2 + r.below(9);
        for (int y = cy - radius; y <= cy + radius; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) fill(m, x, y, 1, 1, 1);
            }
        }
    }
    for (int k = 0; k < area / 700 + 1; ++k) fill(m, r.below(m.width), r.below(m.height), 3 + r.below(10), 3 + r.below(10), 1);
    for (int k = 0; k < area / 500 + 1; ++k) {  // woods
        const int cx = r.below(m.width), cy = r.below(m.height);
        for (int t = 0; t < 30; ++t) fill(m, cx + r.below(15) - 7, cy + r.below(15) - 7, 1, 1, 1);
    }
}

void rooms(GridMap& m, MazeRandom& r) {
    const int room = 16;
    for (int y = 0; y < m.height; y += room) fill(m, 0, y, m.width, 1, 1);
    for (int x = 0; x < m.width; x += room) fill(m, x, 0, 1, m.height, 1);
    for (int y = 0; y < m.height; y += room) {
        for (int x = 0; x < m.width; x += room) {
            // Doors in the room's top and left walls, two cells wide, most of the time.
            if (y > 0 && r.below(4) != 0) fill(m, x + 1 + r.below(room - 3), y, 2, 1, 0);
            if (x > 0 && r.below(4) != 0) fill(m, x, y + 1 + r.below(room - 3), 1, 2, 0);
            if (r.below(3) == 0) fill(m, x + 3 + r.below(6), y + 3 + r.below(6), 2 + r.below(4), 2 + r.below(4), 1);
        }
    }
}

// Open ground around lakes with ragged shores, the map's rim water too: round lakes of random
// size whose edges are first roughened cell by cell and then smoothed a few rounds by the
// majority of each cell's neighbours, so that the shores wind into bays and spits, with a few
// small islands and ponds, as on an outdoor map by a lake. Integers only, like the others.
void lakes(GridMap& m, MazeRandom& r) {
    const int w = m.width, h = m.height, side = std::min(w, h);
    std::vector<unsigned char> water(size_t(w) * size_t(h), 0);
    struct Lake {
        int x, y, radius;
    };
    std::vector<Lake> centres;
    for (int k = 0; k < w * h / 5000 + 2; ++k) centres.push_back({r.below(w), r.below(h), side / 16 + r.below(side / 10 + 1) + 1});
    const int rim = side / 40 + 4;  // the depth of the rim's ragged band
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Within four cells of a shore (or of the rim's line) a cell is water at random.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            int state = edge < rim - 4 ? 2 : edge <= rim + 4 ? 1 : 0;  // 0 land, 1 shore, 2 water
            for (const Lake& l : centres) {
                const int d2 = (x - l.x) * (x - l.x) + (y - l.y) * (y - l.y);
                const int inner = std::max(l.radius - 4, 0), outer = l.radius + 4;
                if (d2 <= inner * inner) state = 2;
                else if (d2 <= outer * outer) state = std::max(state, 1);
            }
            water[size_t(y) * w + x] = state == 2 || (state == 1 && r.below(2) != 0) ? 1 : 0;
        }
    }
    // Rounds of the neighbours' majority (the cell and its eight neighbours; off the map is water).
    std::vector<unsigned char> next(water.size());
    for (int round = 0; round < 2; ++round) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int wet = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        wet += !m.inside(nx, ny) || water[size_t(ny) * w + nx] != 0 ? 1 : 0;
                    }
                }
                next[size_t(y) * w + x] = wet >= 5 ? 1 : 0;
            }
        }
        water.swap(next);
    }
    m.blocked = water;
}

// A depth-first maze over cells `corridor` wide with walls one cell thick.
void maze(GridMap& m, MazeRandom& r, int corridor) {
    fill(m, 0, 0, m.width, m.height, 1);
    const int pitch = corridor + 1, cols = (m.width - 1) / pitch, rows = (m.height - 1) / pitch;
    if (cols < 1 || rows < 1) return;
    std::vector<char> seen(size_t(cols) * rows, 0);
    std::vector<int> stack{0};
    seen[0] = 1;
    fill(m, 1, 1, corridor, corridor, 0);
    while (!stack.empty()) {
        const int c = stack.back(), cx = c % cols, cy = c / cols;
        int options[4], n = 0;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + dx[k], ny = cy + dy[k];
            if (nx >= 0 && ny >= 0 && nx < cols && ny < rows && !seen[size_t(ny) * cols + nx]) options[n++] = k;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int k = options[r.below(n)], nx = cx + dx[k], ny = cy + dy[k];
        seen[size_t(ny) * cols + nx] = 1;
        fill(m, 1 + nx * pitch, 1 + ny * pitch, corridor, corridor, 0);
        fill(m, 1 + std::min(cx, nx) * pitch, 1 + std::min(cy, ny) * pitch, dx[k] != 0 ? pitch + corridor : corridor,
             dy[k] != 0 ? pitch + corridor : corridor, 0);
        stack.push_back(ny * cols + nx);
    }
}

}  // namespace

GridMap sampleMap(SampleKind kind, int width, int height, unsigned seed) {
    GridMap m;
    m.width = width;
    m.height = height;
    m.blocked.assign(size_t(width) * size_t(height), 0);
    MazeRandom r(seed);
    switch (kind) {
        case SampleKind::Open: openGround(m, r); break;
        case SampleKind::Rooms: rooms(m, r); break;
        case SampleKind::Maze: maze(m, r, 2); break;
        case SampleKind::Lakes: lakes(m, r); break;
    }
    return m;
}

std::vector<Scenario> sampleScenarios(const GridMap& map, const std::string& mapFile, int count, unsigned seed) {
    std::vector<Scenario> chosen;
    const OctileGrid grid = octileGrid(map.width, map.height, map.blocked);
    OctileSearch search(grid);
    MazeRandom r(seed);
    std::map<int, int> inBucket;
    // Bucket after bucket, goals about as far from a random start as the bucket's lengths (a
    // way round obstacles is longer, so the length decides the bucket it lands in); a bucket
    // that stays short of ten after many tries is left as it is.
    const int longest = 2 * (map.width + map.height);
    for (int bucket = 0; bucket * 4 < longest && int(chosen.size()) < count; ++bucket) {
        for (int attempt = 0; attempt < 100 && inBucket[bucket] < 10 && int(chosen.size()) < count; ++attempt) {
            Scenario s;
            s.startX = r.below(map.width);
            s.startY = r.below(map.height);
            const int reach = bucket * 4 + r.below(4) + 1;
            // A goal on the square ring `reach` cells out: one offset is reach, the other anything up to it.
            const int along = r.below(2 * reach + 1) - reach, side = r.below(2) != 0 ? reach : -reach;
            const bool wide = r.below(2) != 0;
            const int dx = wide ? side : along, dy = wide ? along : side;
            s.goalX = s.startX + dx;
            s.goalY = s.startY + dy;
            if (!grid.open(s.startX, s.startY) || !grid.open(s.goalX, s.goalY)) continue;
            if (s.startX == s.goalX && s.startY == s.goalY) continue;
            const OctileRun run = search.jumpPoint(grid.cell(s.startX, s.startY), grid.cell(s.goalX, s.goalY));
            if (!run.found) continue;
            s.optimalLength = run.length.value();
            s.optimalText = lengthText(run.length);
            s.bucket = int(s.optimalLength / 4);
            if (inBucket[s.bucket] >= 10) continue;
            inBucket[s.bucket] += 1;
            s.mapFile = mapFile;
            s.mapWidth = map.width;
            s.mapHeight = map.height;
            chosen.push_back(s);
        }
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const Scenario& x, const Scenario& y) { return x.bucket < y.bucket; });
    for (size_t i = 0; i < chosen.size(); ++i) {
        chosen[i].id = int(i);
        chosen[i].line = int(i) + 2;
    }
    return chosen;
}

std::string octileMapText(const GridMap& map) {
    std::string text = "type octile\nheight " + std::to_string(map.height) + "\nwidth " + std::to_string(map.width) + "\nmap\n";
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) text += map.isBlocked(x, y) ? '@' : '.';
        text += '\n';
    }
    return text;
}

std::string scenarioFileText(const std::vector<Scenario>& scenarios) {
    std::string text = "version 1\n";
    for (const Scenario& s : scenarios) {
        text += std::to_string(s.bucket) + '\t' + s.mapFile + '\t' + std::to_string(s.mapWidth) + '\t' +
                std::to_string(s.mapHeight) + '\t' + std::to_string(s.startX) + '\t' + std::to_string(s.startY) + '\t' +
                std::to_string(s.goalX) + '\t' + std::to_string(s.goalY) + '\t' +
                (s.optimalText.empty() ? lengthText(s.optimalLength) : s.optimalText) + '\n';
    }
    return text;
}
