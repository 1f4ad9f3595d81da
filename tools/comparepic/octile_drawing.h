// The eight-connected methods side by side, in the style of the comparison picture: each panel
// the map from above (row 0 at the top), the cells the method expanded shaded, jump search's
// jump points marked with a dot (the palette's jump point colour), the path as a line through the cell centres (so that
// diagonal steps show as diagonals), and under each panel the method, length and expansions.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/comparepic/board_raster.h"
#include "tools/comparepic/comparison_drawing.h"
#include "octile/octile_grid.h"

struct OctilePanel {
    std::string method;
    std::vector<int> expanded;    // grid cells expanded so far
    std::vector<int> jumpPoints;  // grid cells to mark (jump points found so far); empty for the others
    std::vector<int> path;        // the cells where the path turns, once found
    bool finished = false, found = false;
    OctileLength length;  // when found
    int expansions = 0;   // so far
};

struct OctilePicture {
    std::string titleLines[2];
    std::vector<OctilePanel> panels;
    int start = -1, goal = -1;  // grid cells
    const PicturePalette* palette = &picturePalette();  // every colour it is drawn in
};

struct OctileLayout {
    BoardScale scale;
    int width = 0, height = 0;
    std::vector<int> boardX, panelX;  // per panel
    int boardY = 0, legendTop = 0;
};

OctileLayout layoutOctile(int mapWidth, int mapHeight, int panels, int maxPanelPixels);
void drawOctile(cairo_surface_t* surface, const OctileLayout& layout, const OctileGrid& grid,
                const OctilePicture& picture);
