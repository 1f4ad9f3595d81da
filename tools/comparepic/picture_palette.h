// The colours of every picture the tools draw: the comparison pictures and animations of both
// move sets, and the batch plot. One table per palette; drawing code asks it and never names a
// colour of its own.
//   gridroute (the default): gridroute's own tile colours, as its top view shows them.
//   light: for print and papers: white free cells, black blocked cells, and the search's
//          colours at lightnesses far apart, so that they stay apart in a grey reproduction.
#pragma once

#include <string>
#include <vector>

#include "tools/comparepic/tile_colours.h"

enum class PaletteKind { Gridroute, Light };

struct PicturePalette {
    const char* name;               // as --palette takes it
    Rgb8 shades[kTileShadeCount];   // by TileShade
    Rgb8 jumpPoint;                 // the dot on a jump search's jump points
    Rgb8 background, text, outline;
    Rgb8 gridLine;                  // a plot's lines at its major ticks
    std::vector<Rgb8> methods;      // a plot's line for method k: methods[k % size]

    Rgb8 shade(TileShade s) const { return shades[int(s)]; }
    Rgb8 method(int k) const;
};

const PicturePalette& picturePalette(PaletteKind kind = PaletteKind::Gridroute);

// The palette of a --palette name ("gridroute", "light"); false for any other.
bool paletteNamed(const std::string& name, PaletteKind& kind);
// "gridroute, light", for help and messages.
std::string paletteNames();

// CIE lightness L* (0 black to 100 white) of an sRGB colour: how light it looks in grey.
double lightness(Rgb8 colour);
