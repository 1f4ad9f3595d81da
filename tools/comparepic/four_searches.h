// gridroute's four methods side by side: each on its own copy of one board, set up the way
// gridroute sets up a search (the goal, then a restart at the start tile), and all four stepped
// once per displayed frame, so that frame n shows what gridroute shows in frame n.
#pragma once

#include <memory>

#include "pathsearch/tile_board.h"
#include "tools/comparepic/comparison_drawing.h"
#include "tools/searchkit/gridroute_runner.h"

class FourSearches {
public:
    // Search k runs kGridrouteMethods[k]: top left, top right, bottom left, bottom right.
    FourSearches(const TileBoard& board, int start, int goal, int stepsPerFrame);
    FourSearches(const FourSearches&) = delete;
    FourSearches& operator=(const FourSearches&) = delete;

    // One displayed frame: every search steps once (a stopped one only repaints its start and
    // goal, as in gridroute).
    void stepFrame();
    bool anyRunning() const;
    // Steps until all four have stopped.
    void finish();

    bool found(int k) const;
    int pathTiles(int k) const;
    int expansions(int k) const;  // tiles taken off the open set so far
    // Search k as a panel of the picture: its cells at the scale, its method and figures.
    ComparisonPanel panel(int k, const BoardScale& scale) const;

    int frame = 0;  // displayed frames so far
    std::unique_ptr<GridrouteRunner> runners[4];
};
