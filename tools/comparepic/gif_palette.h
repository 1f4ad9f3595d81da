// The animation's palette and the mapping of a drawn frame onto it. The palette holds the six
// tile colours (and the jump points' colour) exactly, so boards are never dithered; the text's
// anti-aliased edges fall onto the nearest of sixteen greys.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/comparepic/picture_palette.h"

// 32 entries: the palette's tile colours at the indices of their TileShade, then the greys from
// black (index 6) to white (index 21) in steps of 17, then the jump point colour unless it is one
// of those already, then copies of white to fill the table. The mapper never picks a copy, so
// the last entry is free to mark transparent pixels.
std::vector<Rgb8> animationPalette(const PicturePalette& palette = picturePalette());
constexpr int kTransparentIndex = 31;

// Maps picture colours to palette indices: a colour in the palette to its own index, any other
// to the nearest entry (smallest sum of squared channel differences, the first of equals).
// Remembers every colour it has mapped.
class PaletteMapper {
public:
    explicit PaletteMapper(std::vector<Rgb8> palette);
    const std::vector<Rgb8>& palette() const { return colours; }
    uint8_t indexOf(Rgb8 colour);
    // Every pixel of an RGB image surface, row by row.
    void map(cairo_surface_t* surface, std::vector<uint8_t>& indices);

private:
    std::vector<Rgb8> colours;
    std::vector<uint8_t> known;  // 2^24 entries, kUnknown where not yet mapped
    static constexpr uint8_t kUnknown = 255;
};
