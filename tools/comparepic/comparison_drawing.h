// The comparison picture: a board per method, two a row in the order of the method table
// (Breadth first and Dijkstra on top, the two A* methods below), each seen from above with row 0 at the top and column 0 at the left, a
// caption under each, a title and a colour legend. Boards are drawn pixel by pixel in exact
// colours; only the text is drawn with cairo's anti-aliasing.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tools/comparepic/board_raster.h"
#include "tools/comparepic/picture_palette.h"
#include "tools/comparepic/picture_pieces.h"
#include "tools/comparepic/tile_colours.h"

// One panel: a method's board, finished or mid-search, and its figures so far.
struct ComparisonPanel {
    std::vector<TileShade> cells;  // the board's cells at the layout's scale (boardCells)
    std::string method;
    bool finished = false;  // the search has stopped
    bool found = false;     // it stopped at the goal
    int pathTiles = 0;      // tiles on the path, when found
    int expansions = 0;     // tiles taken off the open set so far
    int frames = 0;         // displayed frames the search has stepped through so far
};

struct ComparisonPicture {
    std::string titleLines[3];
    std::vector<ComparisonPanel> panels;  // two a row: top left, top right, then the next row
    int startTile = -1, goalTile = -1;  // marked on every panel; -1 for none
    const PicturePalette* palette = &picturePalette();  // every colour it is drawn in
};

// On boards whose cells are smaller than this many pixels the start and the goal get a ring in
// their own colours round their cell, up to kMarkerOuterRadius pixels from its centre (11
// pixels across), so that they can be found at any scale. The ring covers pixels of the tiles
// round them (and, at the board's edge, of the frame); every other pixel of a board keeps its
// tile's exact colour.
constexpr int kMarkerBelowTilePixels = 9;
constexpr double kMarkerInnerRadius = 3.0, kMarkerOuterRadius = 5.5;

// Where everything goes. It depends only on the board size, so every frame of an animation
// has the same layout.
struct ComparisonLayout {
    BoardScale scale;
    int width = 0, height = 0;
    std::vector<int> boardX, boardY;  // top-left pixel of each panel's board
    std::vector<int> panelX;          // left edge of each panel's caption
    int legendTop = 0;
};

// `panels` boards, two a row, up to maxPanelPixels on their longer side, up to 24 pixels per tile.
ComparisonLayout layoutComparison(int columns, int rows, int maxPanelPixels, int panels = kSearchMethodCount);


// Paints the whole picture over the surface.
void drawComparison(cairo_surface_t* surface, const ComparisonLayout& layout, const ComparisonPicture& picture);
// The colour of one pixel of an RGB image surface.
Rgb8 surfacePixel(cairo_surface_t* surface, int x, int y);
