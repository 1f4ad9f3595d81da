// The animation's palette and nearest-colour mapping onto it.
#include "tools/comparepic/gif_palette.h"

#include <algorithm>
#include <utility>

std::vector<Rgb8> animationPalette(const PicturePalette& palette) {
    std::vector<Rgb8> p;
    // Tile shades come first, so an output index k is TileShade k and matches
    // palette.shade(TileShade(k)).
    for (int k = 0; k < kTileShadeCount; ++k) p.push_back(palette.shade(TileShade(k)));
    // g takes the values 0, 17, …, 255 (255 = 15 × 17), which gives sixteen exact greys.
    for (int g = 0; g <= 255; g += 17) p.push_back(Rgb8{uint8_t(g), uint8_t(g), uint8_t(g)});
    // The jump point colour is appended only when no earlier entry equals it, so it appears at
    // most once.
    if (std::find(p.begin(), p.end(), palette.jumpPoint) == p.end()) p.push_back(palette.jumpPoint);
    while (p.size() < 32) p.push_back(Rgb8{255, 255, 255});
    return p;
}

// The known table has one byte per 24-bit colour (16 MiB for each mapper), and every entry starts
// as kUnknown.
PaletteMapper::PaletteMapper(std::vector<Rgb8> palette)
    : colours(std::move(palette)), known(size_t(1) << 24, kUnknown) {}

uint8_t PaletteMapper::indexOf(Rgb8 c) {
    // The key packs the channels into 24 bits; for example, (1, 2, 3) becomes 0x010203.
    const size_t key = size_t(c.r) << 16 | size_t(c.g) << 8 | size_t(c.b);
    if (known[key] != kUnknown) return known[key];
    int best = 0;
    long bestDistance = -1;
    // The i < kUnknown bound keeps every chosen index at or below 254, so a cached result can
    // never equal the kUnknown marker.
    for (size_t i = 0; i < colours.size() && i < kUnknown; ++i) {
        const long dr = long(c.r) - colours[i].r, dg = long(c.g) - colours[i].g, db = long(c.b) - colours[i].b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict < keeps the first of equal distances, so the white copies that pad the table
        // never beat the earlier white.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    known[key] = uint8_t(best);
    return uint8_t(best);
}

void PaletteMapper::map(cairo_surface_t* surface, std::vector<uint8_t>& indices) {
    // The flush makes any pending cairo drawing reach the data before the pixels are read.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    indices.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // Rows start stride bytes apart, and stride can be larger than 4 × w.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t v = row[x];
            // An RGB24 pixel is a 32-bit word with red in bits 16–23, green in bits 8–15 and blue
            // in bits 0–7; the top byte is ignored.
            indices[size_t(y) * size_t(w) + size_t(x)] = indexOf(Rgb8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        }
    }
}
