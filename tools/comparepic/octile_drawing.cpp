/*
 * Lays out and draws the side-by-side picture of the eight-connected searches. layoutOctile turns
 * the map size and panel count into a scale and the pixel positions of every panel, board and
 * legend, and drawOctile draws a grid and a picture description at those positions. Drawing on the
 * one surface happens in three stages: first the background and all text through cairo, then the
 * cells, outlines, jump point dots and legend swatches written straight into the pixels between a
 * flush and a mark_dirty, and finally the paths and start and goal rings stroked through cairo
 * again. panelCells reduces each block of grid cells to one shade before it is filled.
 */
#include "tools/comparepic/octile_drawing.h"

#include <algorithm>
#include <cmath>

#include "tools/comparepic/picture_pieces.h"

namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 44;  // two lines
// This holds the three caption lines drawn at offsets 14, 32 and 50 below the caption top.
constexpr int kCaptionHeight = 62;
constexpr int kPanelGap = 24;
constexpr int kMinPanelWidth = 220;  // room for the captions
constexpr int kLegendHeight = 20;

// The state each cell (or block of cells) shows: the most telling of its cells' states; a
// block with none of start, goal or expanded is blocked when at least half its cells are.
std::vector<TileShade> panelCells(const OctileGrid& g, const BoardScale& s, const OctilePanel& p, int start, int goal) {
    // The first pass counts, for each block, its grid cells and how many of them are not open.
    const int columns = s.cellColumns(), rows = s.cellRows();
    std::vector<TileShade> telling(size_t(columns) * size_t(rows), TileShade::Free);
    std::vector<int> blocked(telling.size(), 0), cells(telling.size(), 0);
    // A cell's block comes from integer division by blockTiles; for example, with blockTiles 4,
    // cell (9, 5) falls in block column 2, row 1.
    auto blockOf = [&](int cell) { return size_t(g.yOf(cell) / s.blockTiles) * size_t(columns) + size_t(g.xOf(cell) / s.blockTiles); };
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const size_t b = blockOf(g.cell(x, y));
            cells[b] += 1;
            blocked[b] += g.open(x, y) ? 0 : 1;
        }
    }
    auto raise = [&](int cell, TileShade shade) {
        TileShade& t = telling[blockOf(cell)];
        // std::max compares by TileShade's order (free, blocked, reached, path, start, goal), so a
        // later shade overrides an earlier one in the same block.
        t = std::max(t, shade);
    };
    for (int c : p.expanded) raise(c, TileShade::Reached);
    raise(start, TileShade::Start);
    // The goal is raised after the start and ranks above it, so a block holding both shows the
    // goal.
    raise(goal, TileShade::Goal);
    for (size_t b = 0; b < telling.size(); ++b) {
        // For example, in a block of 4 cells, 2 blocked cells make the block blocked (2 × 2 ≥ 4),
        // while 1 blocked cell leaves it free.
        if (telling[b] == TileShade::Free && cells[b] > 0 && 2 * blocked[b] >= cells[b]) telling[b] = TileShade::Blocked;
    }
    return telling;
}

std::string lengthCaption(const OctilePanel& p) {
    // An unfinished panel shows only "searching", whether or not it has found anything so far.
    if (!p.finished) return "searching";
    return p.found ? "length: " + lengthText(p.length) : "no path";
}

}  // namespace

OctileLayout layoutOctile(int mapWidth, int mapHeight, int panels, int maxPanelPixels) {
    OctileLayout l;
    l.scale = chooseScale(mapWidth, mapHeight, maxPanelPixels, 24);
    const int boardW = l.scale.width(), boardH = l.scale.height();
    // Each panel column is at least kMinPanelWidth wide, and a narrower board is centred in it.
    const int cellW = std::max(boardW, kMinPanelWidth);
    // For example, 3 panels with a 300-pixel column give 32 + 900 + 48 = 980 pixels.
    l.width = 2 * kMargin + panels * cellW + (panels - 1) * kPanelGap;
    l.boardY = kMargin + kTitleHeight + 10;
    for (int k = 0; k < panels; ++k) {
        l.panelX.push_back(kMargin + k * (cellW + kPanelGap));
        l.boardX.push_back(l.panelX.back() + (cellW - boardW) / 2);
    }
    // The legend sits below the captions, and the picture ends one margin under the legend row.
    l.legendTop = l.boardY + boardH + kCaptionHeight + 6;
    l.height = l.legendTop + kLegendHeight + kMargin;
    return l;
}

void drawOctile(cairo_surface_t* surface, const OctileLayout& layout, const OctileGrid& grid, const OctilePicture& picture) {
    const BoardScale& s = layout.scale;
    const PicturePalette& palette = *picture.palette;
    const int boardH = s.height();
    cairo_t* cr = cairo_create(surface);
    startPicture(cr, palette);
    pictureText(cr, kMargin, kMargin + 17, 16, true, picture.titleLines[0]);
    pictureText(cr, kMargin, kMargin + 37, 13, false, picture.titleLines[1]);
    // Both panel loops stop at the shorter of the picture's panels and the layout's positions.
    for (size_t k = 0; k < picture.panels.size() && k < layout.panelX.size(); ++k) {
        const OctilePanel& p = picture.panels[k];
        const int x = layout.panelX[k], y = layout.boardY + boardH + 8;
        pictureText(cr, x, y + 14, 14, true, p.method);
        pictureText(cr, x, y + 32, 13, false, lengthCaption(p));
        pictureText(cr, x, y + 50, 13, false, "expansions: " + std::to_string(p.expansions));
    }
    const char* legend[] = {"free", "blocked", "expanded", "path", "start", "goal", "jump point"};
    const TileShade swatches[] = {TileShade::Free, TileShade::Blocked, TileShade::Reached, TileShade::Path,
                                  TileShade::Start, TileShade::Goal};
    int legendX[7];
    double at = kMargin;
    // The legend positions come from the measured text: each entry takes 20 pixels for its swatch,
    // then the text's width, then an 18-pixel gap.
    for (int k = 0; k < 7; ++k) {
        legendX[k] = int(at);
        pictureText(cr, at + 20, layout.legendTop + 13, 12, false, legend[k]);
        at += 20 + textWidth(cr, 12, false, legend[k]) + 18;
    }
    // Text goes through cairo before the flush, because the Pixels writes below bypass cairo.
    cairo_surface_flush(surface);

    Pixels px{cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
              cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    // The dot is a third of a cell's side and at least 1 pixel.
    const int dot = std::max(1, s.tilePixels / 3);
    for (size_t k = 0; k < picture.panels.size() && k < layout.boardX.size(); ++k) {
        const int x0 = layout.boardX[k], y0 = layout.boardY;
        px.outline(x0, y0, s.width(), boardH, palette.outline);
        const std::vector<TileShade> cells = panelCells(grid, s, picture.panels[k], picture.start, picture.goal);
        for (int r = 0; r < s.cellRows(); ++r) {
            for (int c = 0; c < s.cellColumns(); ++c) {
                px.fill(x0 + c * s.tilePixels, y0 + r * s.tilePixels, s.tilePixels, s.tilePixels,
                        palette.shade(cells[size_t(r) * size_t(s.cellColumns()) + size_t(c)]));
            }
        }
        for (int cell : picture.panels[k].jumpPoints) {
            // The dot is centred in the cell block that holds the jump point.
            const int cx = x0 + grid.xOf(cell) / s.blockTiles * s.tilePixels + (s.tilePixels - dot) / 2;
            const int cy = y0 + grid.yOf(cell) / s.blockTiles * s.tilePixels + (s.tilePixels - dot) / 2;
            px.fill(cx, cy, dot, dot, palette.jumpPoint);
        }
    }
    // The first six legend labels get a tile swatch; the seventh, jump point, gets a dot like the
    // ones on the boards.
    for (int k = 0; k < 6; ++k) {
        px.fill(legendX[k], layout.legendTop + 2, 14, 14, palette.shade(swatches[k]));
        px.outline(legendX[k], layout.legendTop + 2, 14, 14, palette.outline);
    }
    px.fill(legendX[6] + 4, layout.legendTop + 6, 6, 6, palette.jumpPoint);
    // mark_dirty tells cairo that the pixels changed, so the strokes below draw over them.
    cairo_surface_mark_dirty(surface);

    // The paths, through the cells' centres; the start and goal ringed where cells are small.
    const Rgb8 pathColour = palette.shade(TileShade::Path);
    setSource(cr, pathColour);
    cairo_set_line_width(cr, std::max(1.5, s.tilePixels / 3.0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto centre = [&](int x0, int cell, bool column) {
        const int along = column ? grid.xOf(cell) : grid.yOf(cell);
        // A cell's centre is its coordinate plus 0.5, times the pixels per grid cell (tilePixels /
        // blockTiles). For example, with tilePixels 6 and blockTiles 2, cell x 3 lands at x0 +
        // 10.5.
        return x0 + (along + 0.5) * s.tilePixels / s.blockTiles;
    };
    for (size_t k = 0; k < picture.panels.size() && k < layout.boardX.size(); ++k) {
        const std::vector<int>& path = picture.panels[k].path;
        for (size_t i = 0; i < path.size(); ++i) {
            const double x = centre(layout.boardX[k], path[i], true), y = centre(layout.boardY, path[i], false);
            // The first point starts the line and each later point extends it; an empty path
            // strokes nothing.
            if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
        }
        // cairo_stroke clears the path, so each panel's line stands alone.
        cairo_stroke(cr);
        // Rings are drawn only where cells are too small for the shaded start and goal cells to
        // stand out.
        if (s.tilePixels >= kMarkerBelowTilePixels) continue;
        // The goal is ringed first, so the start's ring lies on top when the two overlap.
        for (int end : {picture.goal, picture.start}) {
            const Rgb8 c = palette.shade(end == picture.start ? TileShade::Start : TileShade::Goal);
            setSource(cr, c);
            cairo_set_line_width(cr, kMarkerOuterRadius - kMarkerInnerRadius);
            cairo_new_path(cr);
            // The radius is midway between the inner and outer radii and the line width is their
            // difference, so the stroke covers exactly the band between them.
            cairo_arc(cr, centre(layout.boardX[k], end, true), centre(layout.boardY, end, false),
                      (kMarkerOuterRadius + kMarkerInnerRadius) / 2, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
        // The path colour and width are restored for the next panel's line.
        setSource(cr, pathColour);
        cairo_set_line_width(cr, std::max(1.5, s.tilePixels / 3.0));
    }
    cairo_destroy(cr);
}
