// A way in for gridroute's cursor: the cursor starts on tile 0, map cell (0, 0), and only moves
// onto free tiles, so on a map whose corner is blocked (as on most benchmark maps, with their
// blocked border) it can never reach the rooms. The way in is the shortest run of blocked cells
// from (0, 0) to the largest free region, opened, that changes nothing else about the map:
// - every cell of the run but the last touches no free cell (four-connected);
// - the last touches free cells of the largest region only, and never two across from each
//   other, nor two at a corner unless the cell in that corner is free;
// so the run is a dead end: no distance between two free cells changes and no two regions are
// joined. Among runs of the same length the first in breadth-first order (neighbours right,
// down, left, up) is taken.
#pragma once

#include <vector>

#include "tools/mapkit/grid_map.h"

struct MapCell {
    int x = 0, y = 0;
};

struct WayIn {
    bool needed = false;          // cell (0, 0) is blocked and the map has free cells
    std::vector<MapCell> cells;   // from (0, 0) to the cell next to the region; empty when none
};

WayIn findWayIn(const GridMap& map);
// Opens the cells of the way in.
void openWayIn(GridMap& map, const WayIn& way);
