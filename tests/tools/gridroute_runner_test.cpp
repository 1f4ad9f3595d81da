// The tools' runner against the plain run: one search reused from pair to pair, counting its own
// expansions, gives the figures of a fresh search counted by a scan of the board; the threads
// change nothing but the times; frame by frame it ends where a whole run ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "assets/obj_loader.h"
#include "core/quiet_stream.h"
#include "tests/pathsearch/board_fixtures.h"
#include "tests/support/gridroute_start.h"
#include "tools/mazekit/maze_grid.h"
#include "tools/mazekit/obj_write.h"
#include "tools/mazekit/wall_boxes.h"
#include "tools/searchkit/gridroute_runner.h"
#include "tools/searchkit/pair_runs.h"
#include "pathsearch/board_copy.h"
#include "tools/searchkit/search_runs.h"
#include "tools/searchkit/shortest_ways.h"

namespace {

const std::string runDir = VIEWERS_RUN_DIR;

void boardFrom(const std::string& path, float tileSize, TileBoard& board) {
    ObjModel model;
    ASSERT_TRUE(loadMaze(model, path)) << path;
    buildBoard(board, model, tileSize, SearchStyle::Gridroute);
    freeObjModel(model);
    ASSERT_GT(board.tileCount(), 0);
}

// Two boards: maze3 at 0.5, and one closed cell 4 wide whose inside (around tile 44 of its
// 10 x 10 tiles) cannot be reached from outside. The pairs mix long and short searches, a
// start on the goal, and goals that cannot be reached, in both directions.
class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        boardFrom(runDir + "/maze3.obj", 0.5f, maze);
        const int last = maze.tileCount() - 1;
        std::vector<int> free;
        for (int t = 0; t <= last; ++t) {
            if (!maze.tiles[t].blocked) free.push_back(t);
        }
        const int n = static_cast<int>(free.size());
        mazePairs = {{0, last}, {last, 0}, {free[n / 2], free[n / 2]}, {free[n / 3], free[n / 3 + 1]},
                     {free[7], free[n - 9]}, {free[n / 4], free[3 * n / 4]}};
        for (int k = 0; k < 10; ++k) mazePairs.push_back({free[(k * 7919) % n], free[(k * 104729 + 13) % n]});

        char pattern[] = "/tmp/runner-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string dir = pattern;
        MazeGrid cell(1, 1);
        WallStyle style;
        style.cellSize = 4.0;
        ASSERT_TRUE(writeTextFile(dir + "/closed.obj", objText(wallBoxes(cell, style), "closed cell")));
        boardFrom(dir + "/closed.obj", 0.5f, closed);
        std::system(("rm -rf '" + dir + "'").c_str());
        ASSERT_FALSE(closed.tiles[44].blocked);
        const int outside = firstFreeTile(closed), farOutside = lastFreeTile(closed);
        closedPairs = {{outside, 44}, {44, farOutside}, {44, 45}, {outside, farOutside}};
    }

    TileBoard maze, closed;
    std::vector<TilePair> mazePairs, closedPairs;
};

// The plain run the runner must agree with: a fresh search on the board, gridroute's way (goal
// set, restart at the start, a step per frame), its expansions counted as the closed tiles by a
// scan of the whole board.
SearchRun plainRun(TileBoard& board, SearchMethod method, int start, int goal, int stepsPerFrame) {
    QuietStream quiet;
    PathSearch search(SearchStyle::Gridroute);
    startLikeGridroute(search, board, quiet, method, start, goal, stepsPerFrame);
    while (search.running) search.step();
    SearchRun run;
    run.frames = search.cycles_taken;
    run.found = search.outcome == SearchOutcome::GoalReached;
    run.pathTiles = run.found ? search.pathTiles : 0;
    for (int t = 0; t < board.tileCount(); ++t) run.expansions += board.tiles[t].closed ? 1 : 0;
    return run;
}

void expectSameRun(const SearchRun& a, const SearchRun& b, const std::string& what) {
    EXPECT_EQ(a.found, b.found) << what;
    EXPECT_EQ(a.pathTiles, b.pathTiles) << what;
    EXPECT_EQ(a.frames, b.frames) << what;
    EXPECT_EQ(a.expansions, b.expansions) << what;
}

}  // namespace

TEST_F(RunnerTest, MatchesFreshSearchesAndTheDistanceMap) {
    for (const TileBoard* board : {&maze, &closed}) {
        const std::vector<TilePair>& pairs = board == &maze ? mazePairs : closedPairs;
        GridrouteRunner runner(*board);
        TileBoard scratch;
        int unreachable = 0;
        for (int stepsPerFrame : {1, 2, 5}) {
            for (const TilePair& p : pairs) {
                const std::vector<int> d = tileDistances(*board, p.start);
                EXPECT_EQ(runner.shortestTiles(p.start, p.goal), d[p.goal] + 1) << p.start << " to " << p.goal;
                unreachable += d[p.goal] < 0 ? 1 : 0;
                for (SearchMethod m : kGridrouteMethods) {
                    copyBoard(*board, scratch);
                    const std::string what = std::string(PathSearch::methodLabel(m)) + " " + std::to_string(p.start) +
                                             " to " + std::to_string(p.goal) + ", steps " + std::to_string(stepsPerFrame);
                    expectSameRun(runner.run(m, p.start, p.goal, stepsPerFrame),
                                  plainRun(scratch, m, p.start, p.goal, stepsPerFrame), what);
                }
            }
        }
        EXPECT_EQ(unreachable, board == &closed ? 6 : 0);
    }
}

namespace {

// A plain breadth-first search from `from`: steps to every tile, -1 where unreachable.
std::vector<int> plainDistances(const TileBoard& board, int from) {
    std::vector<int> d(size_t(board.tileCount()), -1);
    if (!board.isTile(from) || board.tiles[from].blocked) return d;
    const int columns = board.lastColumn + 1;
    std::deque<int> queue{from};
    d[size_t(from)] = 0;
    while (!queue.empty()) {
        const int t = queue.front();
        queue.pop_front();
        const int c = t % columns;
        for (int n : {c > 0 ? t - 1 : -1, c < board.lastColumn ? t + 1 : -1, t - columns, t + columns}) {
            if (board.isTile(n) && !board.tiles[n].blocked && d[size_t(n)] < 0) {
                d[size_t(n)] = d[size_t(t)] + 1;
                queue.push_back(n);
            }
        }
    }
    return d;
}

}  // namespace

// The aimed search (one object, search after search) and the distance map both agree with the
// plain breadth first on random boards, for every pair of tiles: free, blocked, unreachable.
TEST(ShortestWays, AgreeWithAPlainBreadthFirst) {
    std::mt19937 rng(20261213);
    for (int round = 0; round < 60; ++round) {
        TileBoard board;
        buildMapBoard(board, randomMap(rng, round), 0.5f, SearchStyle::Gridroute);
        ShortestWays ways(board);
        const int count = board.tileCount();
        for (int from = 0; from < count; from += 1 + count / 40) {
            const std::vector<int> plain = plainDistances(board, from);
            ASSERT_EQ(ways.distances(from), plain) << "round " << round << " from " << from;
            for (int to = 0; to < count; ++to) {
                ASSERT_EQ(ways.tiles(from, to), plain[size_t(to)] + 1) << "round " << round << ": " << from << " to " << to;
            }
        }
        EXPECT_EQ(ways.tiles(-1, 0), 0);
        EXPECT_EQ(ways.tiles(0, count), 0);
    }
}

TEST_F(RunnerTest, ThreadsChangeNothingButTheTimes) {
    std::vector<TilePair> pairs = mazePairs;
    pairs.push_back({-1, 0});                      // off the board
    pairs.push_back({0, maze.tileCount()});        // off the board
    pairs.push_back({0, 6});                       // tile 6 is a wall
    std::vector<PairRuns> one = runPairs(maze, pairs, 2, 1);
    int lastProgress = -1;
    std::vector<PairRuns> three = runPairs(maze, pairs, 2, 3, [&](int done) {
        EXPECT_GE(done, lastProgress);
        lastProgress = done;
    });
    EXPECT_EQ(lastProgress, static_cast<int>(pairs.size()) * 5) << "the shortest ways, then a pass per method";
    ASSERT_EQ(one.size(), pairs.size());
    ASSERT_EQ(three.size(), pairs.size());
    GridrouteRunner runner(maze);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const bool searchable = i < mazePairs.size();
        EXPECT_EQ(one[i].searched, searchable) << i;
        EXPECT_EQ(three[i].searched, searchable) << i;
        EXPECT_EQ(one[i].shortestTiles, searchable ? runner.shortestTiles(pairs[i].start, pairs[i].goal) : 0) << i;
        EXPECT_EQ(three[i].shortestTiles, one[i].shortestTiles) << i;
        for (int m = 0; m < 4; ++m) {
            const SearchRun expected = searchable ? runner.run(kGridrouteMethods[m], pairs[i].start, pairs[i].goal, 2) : SearchRun();
            expectSameRun(one[i].runs[m], expected, "one thread, pair " + std::to_string(i));
            expectSameRun(three[i].runs[m], expected, "three threads, pair " + std::to_string(i));
        }
    }
    EXPECT_TRUE(runPairs(maze, {}, 2, 4).empty());
}

// A copy carries the board's list of the tiles its searches changed: searched again and cleared,
// it is the board that repainting every tile gives.
TEST_F(RunnerTest, CopiedBoardClearsAsARepaintedOne) {
    TileBoard searched, copy, repainted;
    copyBoard(maze, searched);
    plainRun(searched, AStarBreakingTies, mazePairs[0].start, mazePairs[0].goal, 2);
    copyBoard(searched, copy);
    plainRun(copy, Dijkstra, mazePairs[5].start, mazePairs[5].goal, 2);
    copyBoard(copy, repainted);
    copy.reset();
    repainted.resetScope = ResetScope::AllTiles;
    repainted.reset();
    ASSERT_EQ(copy.tileCount(), repainted.tileCount());
    for (int t = 0; t < copy.tileCount(); ++t) {
        const Tile& a = copy.tiles[t];
        const Tile& b = repainted.tiles[t];
        ASSERT_TRUE(a.open == b.open && a.closed == b.closed && a.colour[0] == b.colour[0] &&
                    a.colour[1] == b.colour[1] && a.colour[2] == b.colour[2])
            << "tile " << t;
    }
}

// Stepped a frame at a time (as the pictures step it), the runner reaches the figures of a whole
// run, and its frames are the frames it stepped while running.
TEST_F(RunnerTest, FrameByFrameEndsWhereAWholeRunEnds) {
    GridrouteRunner stepped(maze), whole(maze);
    for (const TilePair& p : mazePairs) {
        for (SearchMethod m : kGridrouteMethods) {
            stepped.begin(m, p.start, p.goal, 3);
            int frames = 0;
            while (stepped.running()) {
                stepped.stepFrame();
                ++frames;
            }
            stepped.stepFrame();  // a stopped search only repaints its ends
            const SearchRun run = stepped.result();
            EXPECT_EQ(run.frames, frames);
            expectSameRun(run, whole.run(m, p.start, p.goal, 3), PathSearch::methodLabel(m));
        }
    }
}
