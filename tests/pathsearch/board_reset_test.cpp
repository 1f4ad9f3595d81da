// The board reset that clears only the tiles a search changed, against the repaint of every
// tile: whole searches side by side on copies of random boards, and the blocked start or goal
// that must not keep its colour.
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tests/pathsearch/board_fixtures.h"
#include "tests/pathsearch/board_twins.h"
#include "tests/support/console_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Two copies of a random board: a clears only its changed tiles, b repaints every tile. A
// search on each, driven by the same random events: in gridroute's style a new goal or start,
// a method switch in mid-search, a change of expansions per step, a reset under a running
// search, and a fresh PathSearch bound to the used board (as the tools make one per run); in
// tilewalk's style whole searches with a reset and a fresh search after each. After every
// reset and every few frames both boards must agree in every field of every tile; after every
// step the console lines, the outcome and the next pick (which on a must also be the plain
// scan's) must agree.
TEST(BoardReset, ChangedTilesLeaveTheBoardThatRepaintingEveryTileLeaves) {
    std::mt19937 rng(20261212);
    const float sizes[] = {0.25f, 0.3f, 0.5f, 1.0f, 0.1f, 0.7f};
    const SearchMethod methods[] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SearchStyle style = round % 3 == 2 ? SearchStyle::Tilewalk : SearchStyle::Gridroute;
        std::vector<std::string> map = randomMap(rng, round);
        float ts = sizes[rng() % 6];
        TileBoard a;
        TileBoard b;
        buildMapBoard(a, map, ts, style);
        buildMapBoard(b, map, ts, style);
        b.resetScope = ResetScope::AllTiles;
        // Half the rounds search before the first reset, whose repaint of every tile then
        // starts the list of changes.
        if (rng() % 2 == 0) {
            a.reset();
            b.reset();
        }
        int count = a.tileCount();
        auto randomTile = [&] { return rng() % 8 == 0 ? int(rng() % 3) : int(rng() % count); };
        auto resetBoth = [&](const char* why) {
            a.reset();
            b.reset();
            expectSameTiles(a, b, why);
        };

        Twin twin(style, methods[rng() % 4]);
        auto freshSearch = [&] {
            int start = randomTile();
            int goal = rng() % 10 == 0 ? start : randomTile();
            SearchMethod method = twin.a->method;
            twin.a.reset(new PathSearch(style));
            twin.b.reset(new PathSearch(style));
            twin.a->console = &twin.textA;
            twin.b->console = &twin.textB;
            twin.both([&](PathSearch& s) { s.method = method; });
            twin.a->init(a, start, goal);
            twin.b->init(b, start, goal);
            if (style == SearchStyle::Gridroute && rng() % 4 != 0) {
                twin.both([&](PathSearch& s) { s.restartAt(start); });
            }
        };
        freshSearch();

        int searches = 0;
        for (int frame = 0; frame < 6000 && searches < 4; ++frame) {
            int event = int(rng() % 100);
            if (style == SearchStyle::Gridroute) {
                if (event < 3) {
                    SearchMethod m = methods[rng() % 4];
                    twin.both([&](PathSearch& s) { s.method = m; });
                } else if (event < 5) {
                    int spf = int(rng() % 5);
                    twin.both([&](PathSearch& s) { s.stepsPerFrame = spf; });
                } else if (event == 5) {
                    resetBoth("reset under a running search");
                } else if (event == 6) {
                    freshSearch();
                } else if (event == 7 || !twin.a->running) {
                    if (!twin.a->running) ++searches;
                    int t = randomTile();
                    if (rng() % 3 == 0) {
                        twin.both([&](PathSearch& s) { s.setGoal(t); });
                        expectSameTiles(a, b, "new goal");
                    }
                    int from = randomTile();
                    twin.both([&](PathSearch& s) { s.restartAt(from); });
                    expectSameTiles(a, b, "new start");
                }
            } else if (event == 0 || !twin.a->running) {
                if (!twin.a->running) ++searches;
                resetBoth("tilewalk search done");
                freshSearch();
            }
            int next = twin.a->pickOpen();
            ASSERT_EQ(next, twin.a->pickOpenScan()) << "frame " << frame;
            ASSERT_EQ(next, twin.b->pickOpen()) << "frame " << frame;
            twin.both([](PathSearch& s) { s.step(); });
            ASSERT_EQ(twin.textA.str(), twin.textB.str()) << "frame " << frame;
            ASSERT_EQ(twin.a->running, twin.b->running);
            ASSERT_EQ(twin.a->outcome, twin.b->outcome);
            ASSERT_EQ(twin.a->pathTiles, twin.b->pathTiles);
            ASSERT_EQ(twin.a->cycles_taken, twin.b->cycles_taken);
            if (frame % 16 == 0) {
                expectSameTiles(a, b, "frame " + std::to_string(frame));
            }
        }
        expectSameTiles(a, b, "end of round");
        resetBoth("final reset");
    }
}

// Tile 0 is blocked yet serves as start and goal (gridroute starts with both on it): a reset
// gives it back its blocked colour and clears its marks once both have moved away, whichever
// tiles the reset visits.
TEST(BoardReset, BlockedStartAndGoalKeepNoColourOnceBothMoveAway) {
    for (ResetScope scope : {ResetScope::ChangedTiles, ResetScope::AllTiles}) {
        SCOPED_TRACE(scope == ResetScope::ChangedTiles ? "changed tiles" : "all tiles");
        TileBoard board;
        buildMapBoard(board, {"#..", "..."}, 1.0f, SearchStyle::Gridroute);
        board.resetScope = scope;
        ConsoleText text;
        PathSearch search(SearchStyle::Gridroute);
        search.console = &text;
        search.init(board, 0, 0);
        search.setGoal(0);  // a first reset: from here on the board lists what changes
        search.step();      // paints tile 0 as start, then as goal
        EXPECT_TRUE(hasColour(board.tiles[0], kGoalColour));
        search.setGoal(5);
        EXPECT_TRUE(hasColour(board.tiles[0], kBlockedColour));
        EXPECT_FALSE(board.tiles[0].open || board.tiles[0].closed);
        search.step();  // tile 0 is still the start
        EXPECT_TRUE(hasColour(board.tiles[0], kGridrouteStartColour));
        search.restartAt(3);
        EXPECT_TRUE(hasColour(board.tiles[0], kBlockedColour));
        EXPECT_FALSE(board.tiles[0].open || board.tiles[0].closed);
        search.stepsPerFrame = 100;
        search.step();
        EXPECT_EQ(search.outcome, SearchOutcome::GoalReached);
        EXPECT_EQ(search.pathTiles, 3);  // 3, 4, 5
        EXPECT_TRUE(hasColour(board.tiles[0], kBlockedColour));
        EXPECT_FALSE(board.tiles[0].open || board.tiles[0].closed);
        EXPECT_TRUE(hasColour(board.tiles[2], kGridrouteFreeColour));  // never reached
    }
}

}  // namespace
