#include "tools/octile/octile_grid.h"

#include <cstdio>

OctileGrid octileGrid(const GridMap& map) {
    OctileGrid g;
    g.width = map.width;
    g.height = map.height;
    g.stride = map.width + 2;
    g.passable.assign(size_t(g.stride) * size_t(map.height + 2), 0);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) g.passable[size_t(g.cell(x, y))] = map.isBlocked(x, y) ? 0 : 1;
    }
    g.lines.build(g.passable, g.stride, g.height + 2);
    return g;
}

double OctileLength::value() const { return straight + diagonal * kSqrt2; }

std::string lengthText(double length) {
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", length);
    return text;
}

std::string lengthText(const OctileLength& length) { return lengthText(length.value()); }
