// The open-tile index against the whole-board scan it replaces: the pick rule on odd costs,
// random updates, and whole searches run side by side with the plain scan.
#include "pathsearch/open_tile_index.h"
#include "pathsearch/path_search.h"
#include "tests/pathsearch/board_fixtures.h"
#include "tests/support/console_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

std::vector<Tile> openTiles(const std::vector<float>& fs) {
    std::vector<Tile> tiles(fs.size());
    for (size_t i = 0; i < fs.size(); ++i) {
        tiles[i].open = true;
        tiles[i].f = fs[i];
    }
    return tiles;
}

TEST(OpenTileIndex, PicksWhatTheScanPicks) {
    struct Case {
        const char* name;
        std::vector<float> f;
        int expected;
    } cases[] = {
        {"integer part decides, lowest index first", {3.7f, 3.2f, 2.9f, 2.95f, 2.1f}, 2},
        {"never NaN, never 10000000 or more", {kNaN, 1e7f, 2e7f, kInf}, -1},
        {"just below 10000000", {1e7f, 9999999.0f}, 1},
        {"no open tiles", {}, -1},
        // Negative fractions beat an equal integer part seen before them.
        {"negative fractions, later wins", {-2.5f, -2.7f, -2.0f}, 1},
        {"negative zero part after positive", {0.2f, -0.5f}, 1},
        {"negative zero part first", {-0.5f, 0.2f}, 0},
        {"negative whole numbers, first wins", {-3.0f, -3.0f, -2.5f}, 0},
        {"below the int range", {-kInf, -3e9f, 4.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tile> tiles = openTiles(c.f);
        EXPECT_EQ(scanOpenTiles(tiles.data(), int(tiles.size())), c.expected);
        OpenTileIndex index;
        index.rebuild(tiles.data(), int(tiles.size()));
        EXPECT_EQ(index.pick(tiles.data(), int(tiles.size())), c.expected);
    }
}

// Random openings, re-costs and closes on a row of tiles, the index asked after every one.
// The pools: odd costs (negative fractions, NaN, the int range's ends: the heap's part); the
// whole-number costs of breadth first, Dijkstra and A* Manhattan close together (the buckets,
// the window sliding up as the lowest empties); and both mixed, with keys far below and above
// the window and tiles closed behind the index's back. A step's close is either a pick and its
// close or the search's own call that does both (take).
TEST(OpenTileIndex, StaysExactThroughRandomOpeningsRecostsAndCloses) {
    const std::vector<float> odd = {0.0f, -0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.25f, 7.9f, -0.5f, -1.0f,
                                    -1.5f, -2.0f, -2.5f, 9999999.0f, 1e7f, 3e7f, kNaN, kInf, -kInf,
                                    -3e9f, -2147483648.0f, 123456.75f};
    std::vector<float> whole;
    for (int k = 0; k < 24; ++k) whole.push_back(float(k) * 0.25f);
    std::vector<float> mixed = whole;
    mixed.insert(mixed.end(), odd.begin(), odd.end());
    for (float far : {40.0f, 40.5f, 100.0f, 31.0f, 32.0f, 33.0f, -7.0f, -40.0f, 9999998.0f}) mixed.push_back(far);
    const std::vector<float>* pools[] = {&odd, &whole, &mixed};
    std::mt19937 rng(7);
    for (int round = 0; round < 600; ++round) {
        const std::vector<float>& pool = *pools[round % 3];
        // Now and then a board wider than a bitset word of words, so the upper levels count.
        int n = round % 50 == 1 ? 5000 : 1 + int(rng() % 300);
        std::vector<Tile> tiles(static_cast<size_t>(n));
        OpenTileIndex index;
        // Costs rise as a search's do: the pool is shifted up by a growing whole number.
        float rise = 0.0f;
        for (int op = 0; op < 400; ++op) {
            int i = int(rng() % unsigned(n));
            Tile& t = tiles[size_t(i)];
            switch (rng() % 7) {
                case 0:
                case 1:
                case 2: {  // open or re-cost
                    t.open = true;
                    float f = pool[rng() % pool.size()];
                    t.f = &pool == &odd ? f : f + rise;
                    index.noteOpened(tiles.data(), i);
                    break;
                }
                case 3:  // closed or cleared behind the index's back
                    t.open = false;
                    break;
                case 4: {  // what a step does: close the pick
                    if (rng() % 2 == 0) {
                        // The search's own way: the pick and its close in one call; now and
                        // then right after the lowest tile was closed behind the index's back.
                        if (rng() % 2 == 0) {
                            const int lowest = index.pick(tiles.data(), n);
                            if (lowest >= 0) tiles[size_t(lowest)].open = false;
                        }
                        const int expected = scanOpenTiles(tiles.data(), n);
                        const int p = index.take(tiles.data(), n);
                        ASSERT_EQ(p, expected) << "round " << round << " op " << op;
                        if (p >= 0) tiles[size_t(p)].open = false;
                        if (rng() % 4 == 0) rise += 1.0f;
                        break;
                    }
                    int p = index.pick(tiles.data(), n);
                    // Now and then the pick is re-costed before it is closed, which the search
                    // never does: the index must close it where it now is.
                    const bool recosted = p >= 0 && rng() % 8 == 0;
                    if (recosted) {
                        float f = pool[rng() % pool.size()];
                        tiles[size_t(p)].f = &pool == &odd ? f : f + rise;
                        index.noteOpened(tiles.data(), p);
                    }
                    if (p >= 0) {
                        tiles[size_t(p)].open = false;
                        index.noteClosed(p);
                    }
                    if (recosted) {
                        std::string problem;
                        ASSERT_TRUE(index.consistent(problem)) << problem << ", round " << round << " op " << op;
                    }
                    if (rng() % 4 == 0) rise += 1.0f;
                    break;
                }
                case 5:
                    if (rng() % 16 == 0) {
                        index.clear();
                        std::fill(tiles.begin(), tiles.end(), Tile());
                    }
                    break;
                default:
                    if (rng() % 8 == 0) index.rebuild(tiles.data(), n);
                    break;
            }
            ASSERT_EQ(index.pick(tiles.data(), n), scanOpenTiles(tiles.data(), n))
                << "round " << round << " op " << op;
            std::string problem;
            if (op % 16 == 0) {
                ASSERT_TRUE(index.consistent(problem)) << problem << ", round " << round << " op " << op;
            }
        }
    }
}

// Breadth first, Dijkstra and A* Manhattan keep every open tile in the buckets; the heap
// stays empty, which is where their speed comes from.
TEST(OpenTileIndex, WholeNumberMethodsStayInTheBuckets) {
    std::mt19937 rng(99);
    for (SearchMethod method : {BreadthFirst, Dijkstra, AStarManhattan}) {
        for (float ts : {0.25f, 1.0f, 3.5f}) {
            SCOPED_TRACE(std::string(PathSearch::methodLabel(method)) + " at " + std::to_string(ts));
            std::vector<std::string> map(40, std::string(50, '.'));
            for (auto& line : map) {
                for (char& c : line) c = rng() % 4 == 0 ? '#' : '.';
            }
            for (int k = 0; k < 9; ++k) map[size_t(k / 3)][size_t(k % 3)] = '.';
            TileBoard board;
            buildMapBoard(board, map, ts, SearchStyle::Gridroute);
            ConsoleText out;
            PathSearch search(SearchStyle::Gridroute);
            search.console = &out;
            search.method = method;
            search.init(board, 0, 0);
            search.setGoal(board.tileCount() - 1);
            search.restartAt(0);
            while (search.running) {
                search.step();
                ASSERT_TRUE(search.openIndex.heapEntries() == 0);
            }
            EXPECT_GT(search.expansions, 1);
        }
    }
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameBoards(const TileBoard& a, const TileBoard& b, int round) {
    ASSERT_EQ(a.tileCount(), b.tileCount());
    for (int i = 0; i < a.tileCount(); ++i) {
        const Tile& x = a.tiles[i];
        const Tile& y = b.tiles[i];
        ASSERT_TRUE(x.open == y.open && x.closed == y.closed && x.blocked == y.blocked &&
                    x.parent == y.parent && sameBits(x.g, y.g) && sameBits(x.h, y.h) &&
                    sameBits(x.f, y.f) && hasColour(x, y.colour))
            << "round " << round << " tile " << i;
    }
}

// Two searches on two copies of a random board, one picking through the index and one
// scanning the board, driven by the same random keys: a new start or goal, a method switch
// in mid-search, a change of expansions per step, a board reset. Before every step both must be about to
// pick the same tile, which must also be the scan's pick on the indexed board; after each
// step the console output must match, and after each search the boards.
TEST(OpenTileIndex, WholeSearchesMatchThePlainScan) {
    std::mt19937 rng(20261211);
    const float sizes[] = {0.25f, 0.3f, 0.5f, 1.0f, 0.1f, 0.7f};
    const SearchMethod methods[] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};
    for (int round = 0; round < 240; ++round) {
        SearchStyle style = round % 3 == 2 ? SearchStyle::Tilewalk : SearchStyle::Gridroute;
        std::vector<std::string> map = randomMap(rng, round);
        float ts = sizes[rng() % 6];
        ConsoleText outIndexed, outScanning;
        TileBoard a;
        TileBoard b;
        buildMapBoard(a, map, ts, style);
        buildMapBoard(b, map, ts, style);
        int count = a.tileCount();
        PathSearch indexed(style);
        PathSearch scanning(style);
        scanning.useOpenIndex = false;
        indexed.console = &outIndexed;
        scanning.console = &outScanning;
        auto both = [&](auto action) {
            action(indexed);
            action(scanning);
        };
        auto randomTile = [&] { return rng() % 8 == 0 ? int(rng() % 3) : int(rng() % count); };
        int start = randomTile();
        int goal = rng() % 10 == 0 ? start : randomTile();
        SearchMethod method = methods[rng() % 4];
        both([&](PathSearch& s) { s.method = method; });
        indexed.init(a, start, goal);
        scanning.init(b, start, goal);
        if (style == SearchStyle::Gridroute) both([&](PathSearch& s) { s.restartAt(start); });

        std::vector<int> picksIndexed;
        std::vector<int> picksScanning;
        int searches = 0;
        bool clearedUnder = false;
        for (int frame = 0; frame < 6000 && searches < 3; ++frame) {
            if (style == SearchStyle::Gridroute) {
                int event = int(rng() % 100);
                if (event < 3) {
                    SearchMethod m = methods[rng() % 4];
                    both([&](PathSearch& s) { s.method = m; });
                } else if (event < 5) {
                    int spf = int(rng() % 5);
                    both([&](PathSearch& s) { s.stepsPerFrame = spf; });
                } else if (event == 5) {
                    // The board cleared under a running search: nothing is open any more.
                    a.reset();
                    b.reset();
                    clearedUnder = true;
                } else if (event == 6 || !indexed.running) {
                    expectSameBoards(a, b, round);
                    if (!indexed.running) ++searches;
                    // The search's own count of the tiles it took: the closed tiles, unless
                    // the board was cleared under it (the start is closed before it is taken).
                    int closed = 0;
                    for (int i = 0; i < count; ++i) closed += a.tiles[i].closed ? 1 : 0;
                    if (!clearedUnder) {
                        ASSERT_EQ(std::max(indexed.expansions, std::min(closed, 1)), closed) << "round " << round;
                    }
                    clearedUnder = false;
                    int t = randomTile();
                    if (rng() % 3 == 0) both([&](PathSearch& s) { s.setGoal(t); });
                    int from = randomTile();
                    both([&](PathSearch& s) { s.restartAt(from); });
                }
            }
            if (!indexed.running) break;
            int next = indexed.pickOpen();
            ASSERT_EQ(next, indexed.pickOpenScan()) << "round " << round << " frame " << frame;
            ASSERT_EQ(next, scanning.pickOpen()) << "round " << round << " frame " << frame;
            if (style == SearchStyle::Tilewalk || indexed.stepsPerFrame == 1) {
                picksIndexed.push_back(next);
                picksScanning.push_back(scanning.pickOpen());
            }
            indexed.step();
            scanning.step();
            ASSERT_EQ(outIndexed.take(), outScanning.take()) << "round " << round;
            ASSERT_EQ(indexed.running, scanning.running);
            ASSERT_EQ(indexed.cycles_taken, scanning.cycles_taken);
            ASSERT_EQ(indexed.expansions, scanning.expansions);
        }
        EXPECT_EQ(picksIndexed, picksScanning);
        expectSameBoards(a, b, round);
    }
}

// A maze of corridors two tiles wide between walls one tile thick, carved depth first, with a
// few walls knocked out for loops: cells x cells maze cells, 3 * cells + 1 tiles a side.
std::vector<std::string> corridorMaze(std::mt19937& rng, int cells) {
    const int side = 3 * cells + 1;
    std::vector<std::string> map(size_t(side), std::string(size_t(side), '#'));
    auto clear = [&](int x, int y) { map[size_t(y)][size_t(x)] = '.'; };
    auto openCell = [&](int cx, int cy) {
        for (int k = 0; k < 4; ++k) clear(3 * cx + 1 + k % 2, 3 * cy + 1 + k / 2);
    };
    // The two tiles of wall between a cell and its neighbour (dx, dy).
    auto openWall = [&](int cx, int cy, int dx, int dy) {
        for (int k = 0; k < 2; ++k) {
            clear(dx != 0 ? 3 * cx + 1 + (dx > 0 ? 2 : -1) : 3 * cx + 1 + k,
                  dy != 0 ? 3 * cy + 1 + (dy > 0 ? 2 : -1) : 3 * cy + 1 + k);
        }
    };
    std::vector<char> seen(size_t(cells * cells), 0);
    std::vector<std::pair<int, int>> stack = {{0, 0}};
    seen[0] = 1;
    openCell(0, 0);
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        std::vector<int> ways;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + steps[d][0], ny = cy + steps[d][1];
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[size_t(ny * cells + nx)]) ways.push_back(d);
        }
        if (ways.empty()) {
            stack.pop_back();
            continue;
        }
        const int d = ways[rng() % ways.size()];
        const int nx = cx + steps[d][0], ny = cy + steps[d][1];
        openWall(cx, cy, steps[d][0], steps[d][1]);
        openCell(nx, ny);
        seen[size_t(ny * cells + nx)] = 1;
        stack.push_back({nx, ny});
    }
    for (int k = 0; k < cells * cells / 16; ++k) {
        const int cx = int(rng() % unsigned(cells - 1)), cy = int(rng() % unsigned(cells - 1));
        openWall(cx, cy, k % 2, 1 - k % 2);
    }
    return map;
}

// The shape of the field's maps, where the pick's shortcuts (the lowest word it remembers, the
// tile it hands on to be closed) do most of the work: long corridor searches across a board of
// many bitset words, pick for pick against the plain scan, in both styles and every method,
// from several starts, with the goal in reach and walled off.
TEST(OpenTileIndex, CorridorSearchesMatchThePlainScanPickForPick) {
    std::mt19937 rng(511);
    const std::vector<std::string> maze = corridorMaze(rng, 33);
    const SearchMethod methods[] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};
    for (int round = 0; round < 10; ++round) {
        const SearchStyle style = round % 5 == 4 ? SearchStyle::Tilewalk : SearchStyle::Gridroute;
        std::vector<std::string> map = maze;
        const int side = int(map.size());
        // The goal cell at the far corner, walled in on the last round.
        if (round == 9) {
            for (int k = 0; k < 4; ++k) map[size_t(side - 4 + k)][size_t(side - 5)] = map[size_t(side - 5)][size_t(side - 4 + k)] = '#';
        }
        TileBoard a;
        TileBoard b;
        buildMapBoard(a, map, 0.5f, style);
        buildMapBoard(b, map, 0.5f, style);
        const int start = round % 2 == 0 ? side + 1 : (side / 2 + 1) * side + side / 2 - 1;
        const int goal = (side - 2) * side + side - 2;
        ASSERT_FALSE(a.tiles[start].blocked);
        ConsoleText outIndexed, outScanning;
        PathSearch indexed(style);
        PathSearch scanning(style);
        scanning.useOpenIndex = false;
        indexed.console = &outIndexed;
        scanning.console = &outScanning;
        for (PathSearch* s : {&indexed, &scanning}) {
            s->method = methods[round % 4];
            s->init(s == &indexed ? a : b, start, goal);
            if (style == SearchStyle::Gridroute) s->restartAt(start);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        while (indexed.running) {
            const int next = indexed.pickOpen();
            ASSERT_EQ(next, scanning.pickOpen()) << "after " << indexed.expansions << " expansions";
            indexed.step();
            scanning.step();
            ASSERT_EQ(indexed.running, scanning.running);
        }
        EXPECT_GT(indexed.expansions, 500);
        EXPECT_EQ(indexed.expansions, scanning.expansions);
        EXPECT_EQ(outIndexed.take(), outScanning.take());
        expectSameBoards(a, b, round);
    }
}

}  // namespace
