// Drawing the comparison picture: boards as exact pixels, text and legend with cairo.
#include "tools/comparepic/comparison_drawing.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/comparepic/picture_pieces.h"

namespace {

// The title's three baselines, at 17, 37 and 55 pixels below the margin, fit within this height;
// the caption's three lines, at 22, 40 and 58 below the board, fit within kCaptionHeight.
constexpr int kMargin = 16;
constexpr int kTitleHeight = 62;  // three lines
constexpr int kCaptionHeight = 62;
constexpr int kPanelGap = 24;
constexpr int kRowGap = 18;
// A board narrower than this is centred in a panel of this width by layoutComparison.
constexpr int kMinPanelWidth = 300;  // room for the captions
constexpr int kLegendHeight = 20;
constexpr int kNoteHeight = 18;

// Each cell becomes a square of tilePixels by tilePixels pixels written straight into the
// surface's memory; rows and columns that fall outside the surface are skipped, so the board is
// clipped at its edges.
void drawBoard(Pixels& px, const ComparisonLayout& layout, const std::vector<TileShade>& cells, int x0, int y0,
               const PicturePalette& palette) {
    const BoardScale& s = layout.scale;
    // A cells vector that was not made at this layout's scale draws nothing at all.
    if (cells.size() != size_t(s.cellColumns()) * size_t(s.cellRows())) return;
    uint32_t colours[kTileShadeCount];
    // Each shade's colour is looked up once, indexed by the TileShade's value, rather than once
    // per pixel.
    for (int k = 0; k < kTileShadeCount; ++k) colours[k] = packed(palette.shade(TileShade(k)));
    for (int r = 0; r < s.cellRows(); ++r) {
        for (int j = 0; j < s.tilePixels; ++j) {
            const int y = y0 + r * s.tilePixels + j;
            if (y < 0 || y >= px.height) continue;
            // The stride is in bytes, so a row's start is found from the byte pointer before it is
            // read as 32-bit pixels.
            uint32_t* row = reinterpret_cast<uint32_t*>(px.data + size_t(y) * size_t(px.stride));
            for (int c = 0; c < s.cellColumns(); ++c) {
                const uint32_t v = colours[int(cells[size_t(r) * size_t(s.cellColumns()) + size_t(c)])];
                for (int i = 0; i < s.tilePixels; ++i) {
                    const int x = x0 + c * s.tilePixels + i;
                    if (x >= 0 && x < px.width) row[x] = v;
                }
            }
        }
    }
}

// A ring round the cell of `tile`. At the board's edge it goes on over the frame and the white
// round the board, so that it stays a whole ring where starts and goals most often are: in
// the corners.
void drawMarker(Pixels& px, const ComparisonLayout& layout, int tile, int x0, int y0, Rgb8 colour) {
    const BoardScale& s = layout.scale;
    if (tile < 0 || s.columns < 1 || tile >= s.columns * s.rows) return;
    // The tile's column and row, divided by blockTiles, give the cell that holds it: with 100
    // columns and blocks of 2, tile 305 is column 5, row 3, so cell 2, 1.
    const int cellColumn = tile % s.columns / s.blockTiles, cellRow = tile / s.columns / s.blockTiles;
    const double cx = x0 + (cellColumn + 0.5) * s.tilePixels, cy = y0 + (cellRow + 0.5) * s.tilePixels;
    // One pixel beyond the outer radius covers what truncating the centre to int(cx) and int(cy)
    // cuts off.
    const int reach = int(kMarkerOuterRadius) + 1;
    const uint32_t v = packed(colour);
    for (int y = int(cy) - reach; y <= int(cy) + reach; ++y) {
        if (y < 0 || y >= px.height) continue;
        uint32_t* row = reinterpret_cast<uint32_t*>(px.data + size_t(y) * size_t(px.stride));
        for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
            if (x < 0 || x >= px.width) continue;
            // Each pixel is tested at its centre: it lies on the ring when its squared distance is
            // between 9 and 30.25, the squares of the two radii.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d2 = dx * dx + dy * dy;
            const bool onRing = d2 >= kMarkerInnerRadius * kMarkerInnerRadius && d2 <= kMarkerOuterRadius * kMarkerOuterRadius;
            if (onRing) row[x] = v;
        }
    }
}

std::string captionFigures(const ComparisonPanel& p) {
    if (!p.finished) return "searching";
    return p.found ? "path: " + std::to_string(p.pathTiles) + " tiles" : "no path";
}

// Where the swatch of each legend entry goes; the text follows it.
int legendSwatchX(cairo_t* cr, int k) {
    // Each earlier entry adds 20 pixels for its swatch and gap, its name's width at 12 point, and
    // an 18-pixel gap; the text goes 20 past the swatch. It needs the cairo context to measure
    // text, so drawComparison takes these positions before destroying it.
    double x = kMargin;
    for (int i = 0; i < k; ++i) x += 20 + textWidth(cr, 12, false, shadeName(TileShade(i))) + 18;
    return int(x);
}

}  // namespace

ComparisonLayout layoutComparison(int columns, int rows, int maxPanelPixels, int panels) {
    ComparisonLayout l;
    // For example, a 100 by 60 board within 480 gets 4 pixels per tile: boards of 400 by 240, a
    // picture 856 wide, the boards' rows at 88 and 408, the legend at 716 and a height of 752.
    l.scale = chooseScale(columns, rows, maxPanelPixels, 24);
    const int boardW = l.scale.width(), boardH = l.scale.height();
    const int cellW = std::max(boardW, kMinPanelWidth);
    // The picture is always two panel columns wide, even for a single panel.
    l.width = 2 * kMargin + 2 * cellW + kPanelGap;
    const int rowH = boardH + kCaptionHeight;
    const int top = kMargin + kTitleHeight + 10;
    panels = std::max(panels, 1);
    for (int k = 0; k < panels; ++k) {
        // Panel k goes in column k % 2 and row k / 2, with the board centred in its column.
        l.panelX.push_back(kMargin + (k % 2) * (cellW + kPanelGap));
        l.boardX.push_back(l.panelX.back() + (cellW - boardW) / 2);
        l.boardY.push_back(top + (k / 2) * (rowH + kRowGap));
    }
    // Rounded up, so 3 panels still take two rows.
    const int panelRows = (panels + 1) / 2;
    l.legendTop = top + panelRows * rowH + (panelRows - 1) * kRowGap + 6;
    // The note line is only added for a reduced scale, the same case in which drawComparison
    // writes it.
    l.height = l.legendTop + kLegendHeight + (l.scale.reduced() ? kNoteHeight : 0) + kMargin;
    return l;
}

void drawComparison(cairo_surface_t* surface, const ComparisonLayout& layout, const ComparisonPicture& picture) {
    // The palette pointer must not be null.
    const PicturePalette& palette = *picture.palette;
    cairo_t* cr = cairo_create(surface);
    // Everything drawn with cairo, which is the titles, captions and legend text, comes first. The
    // boards, markers and swatches are then written into the pixels directly, after the context is
    // gone.
    startPicture(cr, palette);

    pictureText(cr, kMargin, kMargin + 17, 16, true, picture.titleLines[0]);
    pictureText(cr, kMargin, kMargin + 37, 13, false, picture.titleLines[1]);
    pictureText(cr, kMargin, kMargin + 55, 13, false, picture.titleLines[2]);
    const int boardH = layout.scale.height();
    // Panels without a place in the layout, or places without a panel, are left out.
    const size_t panels = std::min(picture.panels.size(), layout.boardX.size());
    for (size_t k = 0; k < panels; ++k) {
        const ComparisonPanel& p = picture.panels[k];
        const int x = layout.panelX[k], y = layout.boardY[k] + boardH + 8;
        pictureText(cr, x, y + 14, 14, true, p.method);
        pictureText(cr, x, y + 32, 13, false, captionFigures(p));
        pictureText(cr, x, y + 50, 13, false,
             "expansions: " + std::to_string(p.expansions) + "   frames: " + std::to_string(p.frames));
    }
    const int legendY = layout.legendTop;
    for (int k = 0; k < kTileShadeCount; ++k) pictureText(cr, legendSwatchX(cr, k) + 20, legendY + 13, 12, false, shadeName(TileShade(k)));
    if (layout.scale.reduced()) {
        const std::string b = std::to_string(layout.scale.blockTiles);
        pictureText(cr, kMargin, legendY + kLegendHeight + 13, 12, false,
             "reduced: one pixel per block of " + b + " \u00d7 " + b + " tiles, in the block's most telling state");
    }
    int swatchX[kTileShadeCount];
    for (int k = 0; k < kTileShadeCount; ++k) swatchX[k] = legendSwatchX(cr, k);
    cairo_destroy(cr);

    // Pending cairo drawing must reach the pixel memory before it is written directly.
    cairo_surface_flush(surface);
    Pixels px{cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
              cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    for (size_t k = 0; k < panels; ++k) {
        const int x = layout.boardX[k], y = layout.boardY[k];
        px.outline(x, y, layout.scale.width(), boardH, palette.outline);
        drawBoard(px, layout, picture.panels[k].cells, x, y, palette);
        // Goal first, then start, so that the start's ring lies over the goal's where they
        // overlap.
        if (layout.scale.tilePixels < kMarkerBelowTilePixels) {
            drawMarker(px, layout, picture.goalTile, x, y, palette.shade(TileShade::Goal));
            drawMarker(px, layout, picture.startTile, x, y, palette.shade(TileShade::Start));
        }
    }
    for (int k = 0; k < kTileShadeCount; ++k) {
        px.fill(swatchX[k], legendY + 2, 14, 14, palette.shade(TileShade(k)));
        px.outline(swatchX[k], legendY + 2, 14, 14, palette.outline);
    }
    // This tells cairo that the pixels changed outside it, so that encoding the surface sees them.
    cairo_surface_mark_dirty(surface);
}

Rgb8 surfacePixel(cairo_surface_t* surface, int x, int y) {
    // Flushing first makes the pixel read show any drawing cairo still holds.
    cairo_surface_flush(surface);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
        return Rgb8{};
    const unsigned char* row = cairo_image_surface_get_data(surface) + size_t(y) * size_t(cairo_image_surface_get_stride(surface));
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    // An RGB24 pixel is one 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in 0
    // to 7; a position outside the image gives Rgb8{}.
    return Rgb8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
