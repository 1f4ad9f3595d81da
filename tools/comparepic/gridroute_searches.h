// gridroute's methods side by side: each on its own copy of one board, set up the way gridroute
// sets up a search (the goal, then a restart at the start tile), and all stepped once per
// displayed frame, so that frame n shows what gridroute shows in frame n.
#pragma once

#include <memory>
#include <vector>

#include "pathsearch/tile_board.h"
#include "tools/comparepic/comparison_drawing.h"
#include "tools/searchkit/gridroute_runner.h"

class GridrouteSearches {
public:
    // Search k runs kGridrouteMethods[k], one for each method of the table.
    GridrouteSearches(const TileBoard& board, int start, int goal, int stepsPerFrame);
    GridrouteSearches(const GridrouteSearches&) = delete;
    GridrouteSearches& operator=(const GridrouteSearches&) = delete;

    // One displayed frame: every search steps once (a stopped one only repaints its start and
    // goal, as in gridroute).
    void stepFrame();
    bool anyRunning() const;
    // Steps until all have stopped.
    void finish();

    int count() const { return int(runners.size()); }
    bool found(int k) const;
    int pathTiles(int k) const;
    int expansions(int k) const;  // tiles taken off the open set so far
    // Search k as a panel of the picture: its cells at the scale, its method and figures.
    ComparisonPanel panel(int k, const BoardScale& scale) const;

    int frame = 0;  // displayed frames so far
    std::vector<std::unique_ptr<GridrouteRunner>> runners;
};
