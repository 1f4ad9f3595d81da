// Pieces every picture is drawn with: exact pixels on an RGB24 surface, and text (kept aside
// for an SVG, see picture_svg.h).
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/comparepic/picture_palette.h"
#include "tools/comparepic/picture_svg.h"
#include "tools/comparepic/tile_colours.h"

constexpr const char* kPictureFont = "DejaVu Sans";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

inline uint32_t packed(Rgb8 c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

// Direct access to the pixels of an RGB24 surface, between a flush and a mark_dirty.
struct Pixels {
    unsigned char* data;
    int stride, width, height;

    void fill(int x, int y, int w, int h, Rgb8 c) {
        const uint32_t v = packed(c);
        for (int j = std::max(y, 0); j < std::min(y + h, height); ++j) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(j) * size_t(stride));
            for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) row[i] = v;
        }
    }
    // A one-pixel frame just outside the rectangle.
    void outline(int x, int y, int w, int h, Rgb8 c) {
        fill(x - 1, y - 1, w + 2, 1, c);
        fill(x - 1, y + h, w + 2, 1, c);
        fill(x - 1, y, 1, h, c);
        fill(x + w, y, 1, h, c);
    }
};

inline void setSource(cairo_t* cr, Rgb8 c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// Paints the whole surface in the palette's background and leaves the text colour set. Text is
// anti-aliased in grey only: no coloured fringes that a GIF palette of greys could not hold.
inline void startPicture(cairo_t* cr, const PicturePalette& palette) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    setSource(cr, palette.background);
    cairo_paint(cr);
    setSource(cr, palette.text);
}

inline void pictureText(cairo_t* cr, double x, double y, double size, bool bold, const std::string& line) {
    cairo_select_font_face(cr, kPictureFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    if (TextLayer* layer = textLayerOf(cr)) {
        layer->add(cr, x, y, size, bold, line);  // written as SVG text afterwards
        return;
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, line.c_str());
}
