// The eight-connected searches: every method against a plain Dijkstra written here from the
// rules alone, on random maps full of corners and narrow diagonal gaps; a table of small cases
// that pins the corner rule; jump search against A* on a whole generated scenario set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/mazekit/random.h"
#include "octile/octile_methods.h"
#include "tests/support/plain_dijkstra.h"
#include "tools/samplemaps/sample_maps.h"

namespace {

GridMap mapOf(const std::vector<std::string>& rows) {
    GridMap m;
    m.height = int(rows.size());
    m.width = int(rows.front().size());
    for (const std::string& row : rows) {
        for (char c : row) m.blocked.push_back(c == '#' ? 1 : 0);
    }
    return m;
}

// The path a search reports is a chain of legal straight or diagonal runs from start to goal
// whose steps add up to the length it reports.
void expectPathFits(const OctileGrid& g, const std::vector<int>& path, int start, int goal, OctileLength length,
                    const std::string& where) {
    ASSERT_FALSE(path.empty()) << where;
    EXPECT_EQ(path.front(), start) << where;
    EXPECT_EQ(path.back(), goal) << where;
    OctileLength walked;
    for (size_t i = 1; i < path.size(); ++i) {
        int x = g.xOf(path[i - 1]), y = g.yOf(path[i - 1]);
        const int tx = g.xOf(path[i]), ty = g.yOf(path[i]);
        const int dx = (tx > x) - (tx < x), dy = (ty > y) - (ty < y);
        ASSERT_TRUE(dx == 0 || dy == 0 || std::abs(tx - x) == std::abs(ty - y)) << where << ": not a straight run";
        while (x != tx || y != ty) {
            if (dx != 0 && dy != 0) {
                ASSERT_TRUE(g.open(x + dx, y) && g.open(x, y + dy)) << where << ": cuts a corner at " << x << "," << y;
                ++walked.diagonal;
            } else {
                ++walked.straight;
            }
            x += dx, y += dy;
            ASSERT_TRUE(g.open(x, y)) << where << ": runs through a blocked cell";
        }
    }
    EXPECT_EQ(walked, length) << where;
}

// Random maps of every density, plus diagonal pairs of blocked cells: gaps a corner-cutting
// search would slip through.
GridMap randomMap(MazeRandom& r) {
    GridMap m;
    m.width = 1 + r.below(24);
    m.height = 1 + r.below(24);
    const int density = r.below(50);
    for (int k = 0; k < m.width * m.height; ++k) m.blocked.push_back(r.below(100) < density ? 1 : 0);
    for (int k = r.below(m.width * m.height / 4 + 1); k > 0; --k) {
        const int x = r.below(m.width), y = r.below(m.height);
        if (x + 1 < m.width && y + 1 < m.height) {
            const bool rising = r.below(2) != 0;
            m.blocked[size_t(y * m.width + x + (rising ? 1 : 0))] = 1;
            m.blocked[size_t((y + 1) * m.width + x + (rising ? 0 : 1))] = 1;
            m.blocked[size_t(y * m.width + x + (rising ? 0 : 1))] = 0;
            m.blocked[size_t((y + 1) * m.width + x + (rising ? 1 : 0))] = 0;
        }
    }
    return m;
}

TEST(OctileSearch, EveryMethodFindsThePlainDijkstraLengthOnRandomMaps) {
    MazeRandom r(24);
    int compared = 0, unreachable = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const GridMap m = randomMap(r);
        const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
        OctileSearch search(g);
        for (int pair = 0; pair < 8; ++pair) {
            const int sx = r.below(m.width), sy = r.below(m.height), gx = r.below(m.width), gy = r.below(m.height);
            if (m.isBlocked(sx, sy) || m.isBlocked(gx, gy)) continue;
            const double expected = plainDijkstra(m, sx, sy, gx, gy);
            unreachable += expected < 0 ? 1 : 0;
            for (int k = 0; k < kOctileMethodCount; ++k) {
                const std::string where = std::string(kOctileMethods[k].label) + ", trial " + std::to_string(trial) +
                                          ", " + std::to_string(sx) + "," + std::to_string(sy) + " to " +
                                          std::to_string(gx) + "," + std::to_string(gy);
                const OctileRun run = search.run(k, g.cell(sx, sy), g.cell(gx, gy));
                ASSERT_EQ(run.found, expected >= 0) << where;
                EXPECT_GE(run.expansions, 1) << where;
                if (!run.found) continue;
                ASSERT_NEAR(run.length.value(), expected, 1e-9) << where;
                expectPathFits(g, search.path(), g.cell(sx, sy), g.cell(gx, gy), run.length, where);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 2000);
    EXPECT_GT(unreachable, 50);  // the corners really cut maps apart
}

TEST(OctileSearch, TheCornerRuleOnSmallCases) {
    struct Case {
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
        bool found;
        int straight, diagonal;
    };
    const Case cases[] = {
        {{"..", ".."}, 0, 0, 1, 1, true, 0, 1},              // open: one diagonal step
        {{".#", "#."}, 0, 0, 1, 1, false, 0, 0},             // both cells beside blocked
        {{".#", ".."}, 0, 0, 1, 1, true, 2, 0},              // one beside blocked: round it
        {{"..", "#."}, 0, 0, 1, 1, true, 2, 0},
        {{"#.", ".."}, 1, 0, 0, 1, true, 2, 0},              // the other diagonal
        {{"...", ".#.", "..."}, 0, 0, 2, 2, true, 4, 0},     // a pillar: no diagonal touches it
        {{"...", "...", "..."}, 0, 0, 2, 2, true, 0, 2},
        {{"....", ".##.", "...."}, 0, 1, 3, 1, true, 5, 0},  // round a wall: no diagonal past its ends
        {{"..#", ".#.", "#.."}, 0, 0, 2, 2, false, 0, 0},    // a diagonal gap closes the way
        {{"."}, 0, 0, 0, 0, true, 0, 0},                     // start is goal
        {{"......", "......"}, 0, 0, 5, 1, true, 4, 1},
    };
    for (const Case& c : cases) {
        const GridMap m = mapOf(c.rows);
        const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
        OctileSearch search(g);
        for (int k = 0; k < kOctileMethodCount; ++k) {
            const std::string where = std::string(kOctileMethods[k].label) + " on " + c.rows.front() + "/" +
                                      c.rows.back() + " from " + std::to_string(c.sx) + "," + std::to_string(c.sy);
            const OctileRun run = search.run(k, g.cell(c.sx, c.sy), g.cell(c.gx, c.gy));
            EXPECT_EQ(run.found, c.found) << where;
            if (c.found) {
                EXPECT_EQ(run.length, (OctileLength{c.straight, c.diagonal})) << where;
            }
        }
    }
}

TEST(OctileSearch, JumpSearchAndAStarAgreeOnEveryGeneratedScenario) {
    for (SampleKind kind : {SampleKind::Open, SampleKind::Rooms, SampleKind::Maze, SampleKind::Lakes}) {
        const GridMap m = sampleMap(kind, 96, 80, 7);
        const std::vector<Scenario> set = sampleScenarios(m, "sample.map", 150, 3);
        ASSERT_GT(set.size(), 60u);
        const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
        OctileSearch search(g);
        int fewerExpansions = 0;
        for (const Scenario& s : set) {
            const int a = g.cell(s.startX, s.startY), b = g.cell(s.goalX, s.goalY);
            const OctileRun astar = search.run(1, a, b);
            const OctileRun jump = search.run(2, a, b);
            ASSERT_TRUE(astar.found && jump.found) << "scenario " << s.id;
            EXPECT_EQ(jump.length, astar.length) << "scenario " << s.id;
            EXPECT_EQ(lengthText(jump.length), s.optimalText) << "scenario " << s.id;
            fewerExpansions += jump.expansions < astar.expansions ? 1 : 0;
            for (int k = 3; k < kOctileMethodCount; ++k) {
                const OctileRun other = search.run(k, a, b);
                EXPECT_EQ(other.length, astar.length) << kOctileMethods[k].label << ", scenario " << s.id;
            }
        }
        EXPECT_GT(fewerExpansions, int(set.size()) / 2);
    }
}

// A* takes, among open cells of equal estimate, the one with the longer way so far, and equal
// lengths are equal exactly (however their straight and diagonal steps were added up). So where
// nothing stands in the way, every cell it expands lies on its path: after each cell the next
// one on a shortest way has the same estimate and a longer way. Open maps, and rooms whose door
// lies on the line (a straight run or a diagonal) between start and goal.
TEST(OctileSearch, AStarExpandsOnlyThePathWhereNothingStandsInTheWay) {
    std::vector<std::string> open(200, std::string(200, '.'));
    std::vector<std::string> rooms = {
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "..........#..........",
        "#####.#####....######",
        "..........#..........",
        "..........#..........",
        ".....................",
        "..........#..........",
        "..........#..........",
    };
    struct Case {
        const std::vector<std::string>& rows;
        int sx, sy, gx, gy;
    };
    const Case cases[] = {
        {open, 0, 0, 199, 100},   {open, 0, 0, 199, 199}, {open, 199, 0, 0, 1},   {open, 17, 150, 180, 3},
        {open, 100, 100, 100, 0}, {open, 5, 5, 6, 190},   {rooms, 5, 2, 5, 14}, {rooms, 2, 12, 19, 12},
        {rooms, 12, 8, 16, 12},   {rooms, 13, 0, 13, 14}, {rooms, 18, 14, 11, 7},
    };
    for (const Case& c : cases) {
        const GridMap m = mapOf(c.rows);
        const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
        OctileSearch search(g);
        const OctileRun run = search.aStarOctile(g.cell(c.sx, c.sy), g.cell(c.gx, c.gy));
        const std::string where = std::to_string(m.width) + " x " + std::to_string(m.height) + " map, " +
                                  std::to_string(c.sx) + "," + std::to_string(c.sy) + " to " + std::to_string(c.gx) +
                                  "," + std::to_string(c.gy);
        ASSERT_TRUE(run.found) << where;
        EXPECT_NEAR(run.length.value(), plainDijkstra(m, c.sx, c.sy, c.gx, c.gy), 1e-9) << where;
        EXPECT_EQ(run.expansions, run.length.straight + run.length.diagonal + 1) << where;
    }
}

// The jump tables only change how a run is followed: the table methods find the very jump
// points of the ones that walk, in the same order, on every kind of map and on random ones; and
// every jump method, pruned or not, finds the file's lengths.
TEST(OctileSearch, TablesFindTheJumpPointsTheWalkFinds) {
    const int plain = 2, pruned = 3, tables = 4, prunedTables = 5;
    ASSERT_STREQ(kOctileMethods[tables].label, "Jump point, tables");
    ASSERT_STREQ(kOctileMethods[prunedTables].label, "Jump point, pruned, tables");
    MazeRandom r(7);
    std::vector<GridMap> maps = {sampleMap(SampleKind::Open, 120, 90, 3), sampleMap(SampleKind::Rooms, 100, 100, 4),
                                 sampleMap(SampleKind::Maze, 90, 70, 5)};
    for (int k = 0; k < 30; ++k) maps.push_back(randomMap(r));
    int found = 0;
    for (size_t m = 0; m < maps.size(); ++m) {
        const OctileGrid g = octileGrid(maps[m].width, maps[m].height, maps[m].blocked);
        const JumpTables made = jumpTables(g);
        OctileSearch walk(g), read(g);
        read.useTables(&made);
        OctileTrace walkTrace, readTrace;
        walk.trace = &walkTrace;
        read.trace = &readTrace;
        for (int pair = 0; pair < 40; ++pair) {
            const int sx = r.below(g.width), sy = r.below(g.height), gx = r.below(g.width), gy = r.below(g.height);
            if (!g.open(sx, sy) || !g.open(gx, gy)) continue;
            const int a = g.cell(sx, sy), b = g.cell(gx, gy);
            const int pairs[2][2] = {{plain, tables}, {pruned, prunedTables}};
            for (const auto& p : pairs) {
                const std::string where = std::string(kOctileMethods[p[1]].label) + ", map " + std::to_string(m) + ", " +
                                          std::to_string(sx) + "," + std::to_string(sy) + " to " + std::to_string(gx) +
                                          "," + std::to_string(gy);
                walkTrace = OctileTrace();
                readTrace = OctileTrace();
                const OctileRun one = walk.run(p[0], a, b), other = read.run(p[1], a, b);
                ASSERT_EQ(one.found, other.found) << where;
                EXPECT_EQ(one.length, other.length) << where;
                EXPECT_EQ(one.expansions, other.expansions) << where;
                EXPECT_EQ(walkTrace.generated, readTrace.generated) << where;
                EXPECT_EQ(walk.path(), read.path()) << where;
                found += other.found ? 1 : 0;
            }
        }
    }
    EXPECT_GT(found, 400);
}

// What each jump search counts, on an open map where the runs meet the goal: a diagonal run
// stops where a straight run reaches the goal (the goal on the way), which the plain searches
// put on the open list and the pruned ones walk through; a straight run or a diagonal that meets
// the goal stops at it. Start and goal always count.
TEST(OctileSearch, JumpSearchesTakeTheGoalOnTheWay) {
    const GridMap m = mapOf(std::vector<std::string>(12, std::string(12, '.')));
    const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
    struct Case {
        int gx, gy;
        int plain, pruned;  // expansions of Jump point (and its tables) and of the pruned two
        std::vector<int> turns;  // the path's turning cells, as x, y pairs, for every jump search
    };
    const Case cases[] = {
        {9, 4, 3, 2, {0, 0, 4, 4, 9, 4}},  // the diagonal, then east along the goal's row
        {4, 9, 3, 2, {0, 0, 4, 4, 4, 9}},  // the diagonal, then south along the goal's column
        {9, 9, 2, 2, {0, 0, 9, 9}},        // the goal on the diagonal itself
        {11, 0, 2, 2, {0, 0, 11, 0}},      // straight east
    };
    OctileSearch search(g);
    for (const Case& c : cases) {
        std::vector<int> turns;
        for (size_t i = 0; i < c.turns.size(); i += 2) turns.push_back(g.cell(c.turns[i], c.turns[i + 1]));
        for (int k = 2; k < kOctileMethodCount; ++k) {
            const bool pruned = std::string(kOctileMethods[k].label).find("pruned") != std::string::npos;
            const OctileRun run = search.run(k, g.cell(0, 0), g.cell(c.gx, c.gy));
            const std::string where = std::string(kOctileMethods[k].label) + " to " + std::to_string(c.gx) + "," +
                                      std::to_string(c.gy);
            ASSERT_TRUE(run.found) << where;
            EXPECT_EQ(run.expansions, pruned ? c.pruned : c.plain) << where;
            EXPECT_EQ(search.path(), turns) << where;
        }
    }
}

// One search object used for search after search (its stamps never cleared) finds the same
// paths, with the same figures, as a fresh object for each search.
TEST(OctileSearch, ReusedSearchMatchesFreshOnes) {
    const GridMap m = sampleMap(SampleKind::Rooms, 64, 64, 5);
    const OctileGrid g = octileGrid(m.width, m.height, m.blocked);
    const std::vector<Scenario> set = sampleScenarios(m, "rooms.map", 40, 9);
    OctileSearch reused(g);
    for (const Scenario& s : set) {
        for (int k = 0; k < kOctileMethodCount; ++k) {
            OctileSearch fresh(g);
            const int a = g.cell(s.startX, s.startY), b = g.cell(s.goalX, s.goalY);
            const OctileRun one = reused.run(k, a, b), other = fresh.run(k, a, b);
            EXPECT_EQ(one.length, other.length);
            EXPECT_EQ(one.expansions, other.expansions);
            EXPECT_EQ(reused.path(), fresh.path());
        }
    }
}

}  // namespace
