// finish() against the steps it stands for: twin searches on copies of random boards, one
// finished in one call, the other stepped frame by frame until it stops, must leave the same
// board, console lines and counts, search after search on the same board.
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tests/pathsearch/board_fixtures.h"
#include "tests/pathsearch/board_twins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// Each round binds both searches as gridroute does (tiles 0 and 0), then runs several searches
// on the same boards: every method, speeds from one expansion a frame to the whole search in
// one, goals that are free, blocked, off the board or on the start, and sometimes a few frames
// stepped on both before the finish (a finish starts at a frame boundary, wherever that is).
TEST(SearchFinish, EndsWhereTheStepsEnd) {
    std::mt19937 rng(20261213);
    const SearchMethod methods[] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};
    const int speeds[] = {1, 2, 3, 7, 100000};
    for (int round = 0; round < 150; ++round) {
        const std::vector<std::string> map = randomMap(rng, round);
        const float size = round % 3 == 0 ? 0.3f : 0.5f;
        TileBoard a, b;
        buildMapBoard(a, map, size, SearchStyle::Gridroute);
        buildMapBoard(b, map, size, SearchStyle::Gridroute);
        const int count = a.tileCount();
        Twin twin(SearchStyle::Gridroute, methods[round % 4]);
        twin.a->init(a, 0, 0);
        twin.b->init(b, 0, 0);
        for (int search = 0; search < 6; ++search) {
            const std::string where = "round " + std::to_string(round) + ", search " + std::to_string(search);
            const int start = int(rng() % unsigned(count));
            int goal = int(rng() % unsigned(count));
            if (search == 4) goal = start;
            if (search == 5) goal = count + 3;  // off the board: the open tiles run out
            const SearchMethod method = methods[rng() % 4];
            const int speed = speeds[rng() % 5];
            const int framesFirst = int(rng() % 3) * int(rng() % 5);
            twin.both([&](PathSearch& s) {
                s.method = method;
                s.stepsPerFrame = speed;
                s.setGoal(goal);
                s.restartAt(start);
                for (int k = 0; k < framesFirst; ++k) s.step();
            });
            twin.a->finish();
            while (twin.b->running) twin.b->step();

            expectSameTiles(a, b, where);
            EXPECT_EQ(twin.textA.take(), twin.textB.take()) << where;
            EXPECT_EQ(twin.a->cycles_taken, twin.b->cycles_taken) << where;
            EXPECT_EQ(twin.a->expansions, twin.b->expansions) << where;
            EXPECT_EQ(twin.a->pathTiles, twin.b->pathTiles) << where;
            EXPECT_EQ(twin.a->outcome, twin.b->outcome) << where;
            EXPECT_FALSE(twin.a->running) << where;
            EXPECT_EQ(sorted(a.changedTiles), sorted(b.changedTiles)) << where;
            // A stopped search is left as it is.
            twin.a->finish();
            expectSameTiles(a, b, where + ", finished again");
            EXPECT_EQ(twin.textA.take(), "") << where;
        }
    }
}

// With fewer than one expansion a frame the steps would stand still for ever: finish takes none
// of them and returns at once, the search still running and the board as it was. Tilewalk,
// which expands one tile a step whatever the field says, is finished.
TEST(SearchFinish, StandsStillBelowOneExpansionAFrame) {
    const std::vector<std::string> map = {"....", ".#..", "...."};
    for (int speed : {0, -1, -3000}) {
        SCOPED_TRACE("stepsPerFrame " + std::to_string(speed));
        TileBoard board, before;
        buildMapBoard(board, map, 0.5f, SearchStyle::Gridroute);
        buildMapBoard(before, map, 0.5f, SearchStyle::Gridroute);
        Twin twin(SearchStyle::Gridroute, Dijkstra);
        twin.a->init(board, 0, 0);
        twin.b->init(before, 0, 0);
        twin.both([&](PathSearch& s) {
            s.setGoal(11);
            s.restartAt(0);
            s.step();  // one frame at 2 expansions
            s.stepsPerFrame = speed;
        });
        twin.a->finish();
        EXPECT_TRUE(twin.a->running);
        EXPECT_EQ(twin.a->outcome, SearchOutcome::Running);
        EXPECT_EQ(twin.a->cycles_taken, 1);
        EXPECT_EQ(twin.a->expansions, 2);
        EXPECT_EQ(twin.textA.take(), "");
        expectSameTiles(board, before, "after finish");
        // The steps themselves: a frame counted, nothing expanded.
        twin.a->step();
        EXPECT_EQ(twin.a->cycles_taken, 2);
        EXPECT_EQ(twin.a->expansions, 2);
    }
    TileBoard board;
    buildMapBoard(board, map, 0.5f, SearchStyle::Tilewalk);
    PathSearch walk(SearchStyle::Tilewalk);
    ConsoleText text;
    walk.console = &text;
    walk.stepsPerFrame = 0;
    walk.init(board, 0, 11);
    walk.finish();
    EXPECT_FALSE(walk.running);
    EXPECT_EQ(walk.outcome, SearchOutcome::GoalReached);
}
