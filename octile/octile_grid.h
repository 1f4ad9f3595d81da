// The grid the eight-connected searches run on: a map's own cells in one flat array of bytes,
// with a border of blocked cells all round, so that no step ever needs a bounds check. Cell
// (x, y) of the map is index (y + 1) * stride + x + 1.
//
// The moves are those of the grid-map benchmarks: eight-connected, a straight step costing 1
// and a diagonal step sqrt(2), and no corner cutting: a diagonal step is allowed only when both
// cells beside it, the horizontal and the vertical neighbour, are passable.
#pragma once

#include <string>
#include <vector>

#include "octile/line_bits.h"

struct OctileGrid {
    int width = 0, height = 0;           // the map's
    int stride = 2;                      // width + 2
    std::vector<unsigned char> passable;  // (width + 2) x (height + 2); 0 on the border
    LineBits lines;                       // the same as bits, for jump search's straight runs

    int cell(int x, int y) const { return (y + 1) * stride + x + 1; }
    int xOf(int cell) const { return cell % stride - 1; }
    int yOf(int cell) const { return cell / stride - 1; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool open(int x, int y) const { return inside(x, y) && passable[size_t(cell(x, y))] != 0; }
};

// The grid of a map `width` x `height` cells whose `blocked` flags (width * height, index
// y * width + x, nonzero for blocked) say which cells are walls.
OctileGrid octileGrid(int width, int height, const std::vector<unsigned char>& blocked);

// A path's length as its a straight and b diagonal steps: a + b sqrt(2). Two lengths are equal
// only when both counts are, so methods are compared exactly.
struct OctileLength {
    int straight = 0, diagonal = 0;

    double value() const;
    bool operator==(const OctileLength& o) const { return straight == o.straight && diagonal == o.diagonal; }
    bool operator!=(const OctileLength& o) const { return !(*this == o); }
};

constexpr double kSqrt2 = 1.4142135623730950488;

// The length with 8 decimals ("12.24264069"), the way every output shows it.
std::string lengthText(const OctileLength& length);
std::string lengthText(double length);
