// Tile states from the colours gridroute's search paints, and those colours as bytes.
#include "tools/comparepic/tile_colours.h"

#include <cmath>

#include "pathsearch/path_search.h"

namespace {

// This is an exact float comparison, so it only matches colours copied from the same engine
// constants.
bool sameColour(const float a[3], const float b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

const float* engineColour(TileShade shade) {
    switch (shade) {
        case TileShade::Free: return kGridrouteFreeColour;
        case TileShade::Blocked: return kBlockedColour;
        case TileShade::Reached: return kGridrouteOpenColour;
        case TileShade::Path: return kGridroutePathColour;
        case TileShade::Start: return kGridrouteStartColour;
        case TileShade::Goal: return kGoalColour;
    }
    // This return is reached only with a value outside the enumerators.
    return kGridrouteFreeColour;
}

}  // namespace

uint8_t colourByte(float channel) {
    double c = double(channel);
    // Negative values and NaN both fail c > 0, so both give 0.
    if (!(c > 0.0)) return 0;  // NaN too
    if (c >= 1.0) return 255;
    // Rounds half up: 0.5 gives 127.5 + 0.5 = 128.
    return uint8_t(std::floor(c * 255.0 + 0.5));
}

Rgb8 rgb8Of(const float rgb[3]) { return Rgb8{colourByte(rgb[0]), colourByte(rgb[1]), colourByte(rgb[2])}; }

TileShade shadeOf(const Tile& tile) {
    // The goal and start colours first: they are painted over a tile's other colours.
    for (TileShade s : {TileShade::Goal, TileShade::Start, TileShade::Path, TileShade::Reached, TileShade::Blocked,
                        TileShade::Free}) {
        // The first match in this order wins, so a tile carrying the goal colour is Goal even when
        // it is also marked blocked.
        if (sameColour(tile.colour, engineColour(s))) return s;
    }
    if (tile.blocked) return TileShade::Blocked;
    // Being open or closed both count as touched by the search.
    return tile.open || tile.closed ? TileShade::Reached : TileShade::Free;
}

Rgb8 shadeColour(TileShade shade) { return rgb8Of(engineColour(shade)); }

const char* shadeName(TileShade shade) {
    switch (shade) {
        case TileShade::Free: return "free";
        case TileShade::Blocked: return "blocked";
        case TileShade::Reached: return "reached";
        case TileShade::Path: return "path";
        case TileShade::Start: return "start";
        case TileShade::Goal: return "goal";
    }
    // The empty name is returned only for a value outside the enumerators.
    return "";
}
