// The plain way gridroute starts a search, for tests that check the tools against it: bound to
// the board at tiles 0 and 0 (as gridroute does at start-up), the method and expansions per
// frame chosen, the goal set, then a restart at the start tile.
#pragma once

#include <ostream>

#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"

inline void startLikeGridroute(PathSearch& search, TileBoard& board, std::ostream& console, SearchMethod method,
                               int start, int goal, int stepsPerFrame) {
    search.console = &console;
    search.init(board, 0, 0);
    search.method = method;
    search.stepsPerFrame = stepsPerFrame;
    search.setGoal(goal);
    search.restartAt(start);
}
