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

// The text as valid UTF-8: each byte that does not start a whole, shortest-form sequence (a
// file name in Latin-1, say) becomes U+FFFD. cairo stops drawing altogether after text that is
// not UTF-8, and an SVG reader refuses the document.
inline std::string displayable(const std::string& text) {
    std::string out;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        uint32_t code = length == 2 ? c & 0x1fu : length == 3 ? c & 0x0fu : c & 0x07u;
        for (size_t k = 1; length > 1 && k < length; ++k) {
            const unsigned char d = i + k < n ? static_cast<unsigned char>(text[i + k]) : 0;
            if ((d >> 6) != 0x2) {
                length = 0;
                break;
            }
            code = code << 6 | (d & 0x3fu);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length > 1 && (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))) length = 0;
        if (length == 0) {
            out += "\xef\xbf\xbd";
            i += 1;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

inline void pictureFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kPictureFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// How far a line of text reaches along its baseline, in the picture's font.
inline double textWidth(cairo_t* cr, double size, bool bold, const std::string& line) {
    pictureFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, displayable(line).c_str(), &e);
    return e.x_advance;
}

inline void pictureText(cairo_t* cr, double x, double y, double size, bool bold, const std::string& line) {
    pictureFont(cr, size, bold);
    if (TextLayer* layer = textLayerOf(cr)) {
        layer->add(cr, x, y, size, bold, displayable(line));  // written as SVG text afterwards
        return;
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, displayable(line).c_str());
}
