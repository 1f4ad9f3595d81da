// The six tile states a comparison picture shows, and their colours as picture bytes.
#pragma once

#include <cstdint>

#include "pathsearch/tile_board.h"

// Ordered from least to most telling: a block of tiles drawn as one pixel shows the most telling
// state among its tiles (blocked and free are weighed against each other, see board_raster.h).
enum class TileShade : uint8_t { Free, Blocked, Reached, Path, Start, Goal };
constexpr int kTileShadeCount = 6;

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb8& o) const { return !(*this == o); }
};

// A colour channel from 0 to 1 as a byte: the float's exact value times 255, rounded to the
// nearest whole number, halves up (0.5 gives 128). So 0.3f (0.300000012) gives 77, 0.35f gives
// 89, 0.4f 102, 0.2f 51, 0.1f 26; values outside 0..1 are clamped first.
uint8_t colourByte(float channel);
Rgb8 rgb8Of(const float rgb[3]);

// The state gridroute shows for a tile, read from the colour the search left on it (the
// engine's own colour constants: free, blocked, reached, path, start, goal). A tile whose
// colour is none of them is told by its marks: blocked, touched by the search, or free.
TileShade shadeOf(const Tile& tile);
// gridroute's colour of a state, in bytes.
Rgb8 shadeColour(TileShade shade);
// The state's name in the picture's legend ("free", "blocked", "reached", "path", "start", "goal").
const char* shadeName(TileShade shade);
