// GridrouteRunner: one board and one gridroute search, used for search after search the way
// gridroute uses its one search: goal set, restart at the start tile, one step per frame. Each
// runner owns a copy of the board, so runners on different threads share nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/quiet_stream.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tools/searchkit/search_runs.h"

// The four methods in the order gridroute's F5 to F8 choose them.
constexpr SearchMethod kGridrouteMethods[4] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};

class GridrouteRunner {
public:
    explicit GridrouteRunner(const TileBoard& board);
    GridrouteRunner(const GridrouteRunner&) = delete;
    GridrouteRunner& operator=(const GridrouteRunner&) = delete;

    // One search from start to goal with the method and expansions per frame given; both tiles
    // must be free tiles of the board. The board keeps the search's marks until the next one.
    // The time counts the restart and the steps, not the clearing of the last search's marks.
    SearchRun run(SearchMethod method, int start, int goal, int stepsPerFrame);
    // Tiles on a shortest four-connected way over free tiles, both ends included; 0 when there
    // is none (or an end is off the board or blocked). Stops as soon as the goal is reached.
    int shortestTiles(int start, int goal);

    const TileBoard& board() const { return board_; }

private:
    TileBoard board_;
    QuietStream quiet_;
    PathSearch search_{SearchStyle::Gridroute};
    // The shortest way reads these compact copies instead of the board's large tiles: one byte
    // per tile for blocked, one bit per tile for visited.
    std::vector<unsigned char> blocked_;
    std::vector<std::uint64_t> seen_;
    std::vector<int> queue_;

    int closedTiles() const;
};
