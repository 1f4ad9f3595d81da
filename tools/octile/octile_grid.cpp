/*
 * Builds the padded passability grid the eight-connected searches use, and formats and checks path
 * lengths. octileGrid copies the map into an array two cells wider and taller than the map.
 * Entries it does not set stay 0, which means blocked. It then builds `lines` over the padded
 * rows.
 */
#include "tools/octile/octile_grid.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

OctileGrid octileGrid(const GridMap& map) {
    OctileGrid g;
    g.width = map.width;
    g.height = map.height;
    g.stride = map.width + 2;
    // A width of 3 and a height of 2 give stride 5 and 20 entries, all blocked until the map's
    // cells are copied in.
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

bool agreesWithPrinted(double length, double printedValue, const std::string& printed) {
    // The unit of the last decimal: 10^-(digits after the point), times 10^exponent when the
    // text has one ("1.5e2" is printed to the unit 10).
    int decimals = 0;
    const size_t point = printed.find('.');
    const size_t exponent = printed.find_first_of("eE");
    if (point != std::string::npos) {
        for (size_t i = point + 1; i < printed.size() && i < exponent && printed[i] >= '0' && printed[i] <= '9'; ++i)
            ++decimals;
    }
    const int power = exponent == std::string::npos ? 0 : std::atoi(printed.c_str() + exponent + 1);
    // The difference must be strictly below that unit: "12.345" allows less than 0.001, and a text
    // with no point allows less than 1.
    return std::fabs(length - printedValue) < std::pow(10.0, power - decimals);
}
