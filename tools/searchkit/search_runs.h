// Headless runs of the project's board and search for the command-line tools: board facts, and
// searches driven the way the viewers drive them. Loading and building boards: board_source.h.
#pragma once

#include <string>
#include <vector>

#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tools/searchkit/board_source.h"

// Number of tiles that are not blocked.
int freeTileCount(const TileBoard& board);
// First and last free tile by index, -1 when there is none.
int firstFreeTile(const TileBoard& board);
int lastFreeTile(const TileBoard& board);
// Steps between `from` and every tile over free tiles, four-connected; -1 where unreachable
// (and everywhere when `from` is blocked or off the board). A ShortestWays search (shortest_ways.h).
std::vector<int> tileDistances(const TileBoard& board, int from);

struct SearchRun {
    bool found = false;     // the goal was reached
    int pathTiles = 0;      // tiles on the path (gridroute prints it as "total tiles covered on path: ")
    int frames = 0;         // step calls (gridroute prints it as "cycles_taken: ")
    int expansions = 0;     // tiles taken off the open set, the start and the goal included
    int generated = 0;      // tiles put on the open set, each once (a batch run counts them)
    double milliseconds = 0;  // see GridrouteRunner for what the time counts
};

// What a search reports, read from its fields, with the time it took.
SearchRun searchRunOf(const PathSearch& search, double milliseconds);

// gridroute's searches run through GridrouteRunner (gridroute_runner.h).
// tilewalk's way: init(board, start, goal) and one expansion per frame until the search stops.
SearchRun runTilewalk(TileBoard& board, int start, int goal);
