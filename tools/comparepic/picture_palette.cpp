/*
 * Builds the two fixed palette tables, picks one by kind or name, and computes how light a colour
 * looks. picturePalette builds both tables once, on first use, and returns references to them.
 * paletteNamed and paletteNames read the names from those same tables. lightness linearises each
 * sRGB channel, weights the channels into relative luminance and converts that to CIE L*.
 */
#include "tools/comparepic/picture_palette.h"

#include <cmath>

namespace {

// The shades in TileShade's order: free, blocked, reached, path, start, goal.
PicturePalette gridroutePalette() {
    // The fields are, in order: name, shades, jump point, background, text, outline, grid line and
    // methods.
    PicturePalette p{"gridroute", {}, Rgb8{0, 0, 0}, Rgb8{255, 255, 255}, Rgb8{0, 0, 0}, Rgb8{136, 136, 136}, Rgb8{224, 224, 224}, {}};
    // Every shade is filled from shadeColour, so this palette always matches those tile colours.
    for (int k = 0; k < kTileShadeCount; ++k) p.shades[k] = shadeColour(TileShade(k));
    // Colour-blind safe hues (Okabe and Ito), for lines on white.
    p.methods = {{0, 114, 178}, {230, 159, 0}, {0, 158, 115}, {213, 94, 0}, {204, 121, 167}, {86, 180, 233}, {0, 0, 0}};
    return p;
}

// Lightness L* of each, in order: free 100, reached 85, path 65, start 47, goal 31, jump point
// 16, blocked 0. Methods: 0, 16, 33, 53, 65, 80.
PicturePalette lightPalette() {
    PicturePalette p{"light",
                     {{255, 255, 255}, {0, 0, 0}, {173, 216, 255}, {235, 130, 0}, {0, 130, 60}, {150, 0, 50}},
                     Rgb8{20, 20, 120},
                     Rgb8{255, 255, 255},
                     Rgb8{0, 0, 0},
                     Rgb8{136, 136, 136},
                     Rgb8{224, 224, 224},
                     {{0, 0, 0}, {20, 20, 120}, {0, 70, 180}, {220, 80, 0}, {60, 180, 80}, {150, 205, 255}}};
    return p;
}

double linear(uint8_t channel) {
    const double c = channel / 255.0;
    // This is the sRGB transfer curve: linear below 0.04045 and a 2.4 power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

Rgb8 PicturePalette::method(int k) const {
    // With no method colours, every method is drawn in the text colour.
    if (methods.empty()) return text;
    const int n = int(methods.size());
    // Adding n keeps a negative k in range; for example, k = −1 with n = 6 gives index 5.
    return methods[size_t(((k % n) + n) % n)];
}

const PicturePalette& picturePalette(PaletteKind kind) {
    // Both tables are built on the first call only, and later calls return the same objects.
    static const PicturePalette gridroute = gridroutePalette(), light = lightPalette();
    // Any kind other than Light yields the gridroute table.
    return kind == PaletteKind::Light ? light : gridroute;
}

bool paletteNamed(const std::string& name, PaletteKind& kind) {
    for (PaletteKind k : {PaletteKind::Gridroute, PaletteKind::Light}) {
        if (name == picturePalette(k).name) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::string paletteNames() {
    return std::string(picturePalette(PaletteKind::Gridroute).name) + ", " + picturePalette(PaletteKind::Light).name;
}

double lightness(Rgb8 c) {
    const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    // Above 216/24389, L* is 116 times the cube root of Y minus 16, and below it the scale is
    // linear. For example, white has Y = 1, which gives L* = 100.
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}
