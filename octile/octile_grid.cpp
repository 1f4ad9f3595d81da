/*
 * Wraps the map in a one-cell border of blocked cells, so every neighbour of a map cell is a valid
 * index, stores passability as 1 or 0, and builds the line bits from that padded grid.
 */
#include "octile/octile_grid.h"

#include <cstdio>

OctileGrid octileGrid(int width, int height, const std::vector<unsigned char>& blocked) {
    OctileGrid g;
    g.width = width;
    g.height = height;
    g.stride = width + 2;
    g.passable.assign(size_t(g.stride) * size_t(height + 2), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) g.passable[size_t(g.cell(x, y))] = blocked[size_t(y) * size_t(width) + size_t(x)] ? 0 : 1;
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
