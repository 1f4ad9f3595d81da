// GridrouteRunner: one board and one gridroute search, used for search after search the way
// gridroute uses its one search: goal set, restart at the start tile, one step per frame. Each
// runner owns a copy of the board, so runners on different threads share nothing. Every tool
// runs its gridroute searches through it: searchcompare's table, its scenario batch and CSV,
// and the comparison pictures, which step four runners frame by frame.
//
// The time of a search counts the restart at the start tile and every step up to the last one.
// Setting the goal, which clears the last search's marks from the board, is not counted: it
// belongs to the search before.
#pragma once

#include "core/quiet_stream.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tools/searchkit/search_runs.h"
#include "tools/searchkit/shortest_ways.h"

// The four methods in the order gridroute's F5 to F8 choose them: the engine's one list.
static constexpr const SearchMethod (&kGridrouteMethods)[kSearchMethodCount] = kSearchMethods;

class GridrouteRunner {
public:
    explicit GridrouteRunner(const TileBoard& board);
    GridrouteRunner(const GridrouteRunner&) = delete;
    GridrouteRunner& operator=(const GridrouteRunner&) = delete;

    // One search from start to goal with the method and expansions per frame given, to its end;
    // both tiles must be free tiles of the board. The board keeps the search's marks until the
    // next one.
    SearchRun run(SearchMethod method, int start, int goal, int stepsPerFrame);
    // The same a frame at a time: begin sets the goal and restarts at the start tile, each
    // stepFrame is one step (a stopped search only repaints its start and goal, as in
    // gridroute), and result tells how the search stands so far.
    void begin(SearchMethod method, int start, int goal, int stepsPerFrame);
    void stepFrame();
    bool running() const { return search_.running; }
    SearchRun result() const;
    // Tiles the last search put on its open set, each once, the start included: those it left
    // open or closed. run() reports it as SearchRun::generated.
    int openedTiles() const;
    // Tiles on a shortest four-connected way over free tiles, both ends included; 0 when there
    // is none (or an end is off the board or blocked).
    int shortestTiles(int start, int goal) { return ways_.tiles(start, goal); }

    const TileBoard& board() const { return board_; }
    const PathSearch& search() const { return search_; }

private:
    TileBoard board_;
    QuietStream quiet_;
    PathSearch search_{SearchStyle::Gridroute};
    ShortestWays ways_;
    double milliseconds_ = 0;
};
