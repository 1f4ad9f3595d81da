// FlowPicture: a flow field as streamview reads it, before it becomes a TGA file. One heading
// and one ground colour per cell of a square grid of `side` x `side` cells.
//
// Layout of the file: streamview's field takes cell s = x * side + y from pixel number s, that
// is from row x, column y of the pixel array, and puts it at ground x index x, z index y. It
// lays the same pixels on the ground as a texture with the columns along x and the rows along
// z. So the red value (the heading) of cell (x, y) goes into row x, column y, while its green
// and blue (the ground picture) go into row y, column x: the picture under the arrows then
// shows the cells where their arrows are. The red of a pixel is the heading of the transposed
// cell and shows on the ground as a faint noise.
#pragma once

#include <vector>

#include "tools/mazekit/tga_write.h"

// The largest side streamview builds a field for (its limit of 1024 x 1024 cells).
constexpr int kMaxFlowSide = 1024;
// The smallest: streamview releases its particles at cells 0 to 999.
constexpr int kMinFlowSide = 32;

struct FlowPicture {
    int side = 0;
    // Heading of cell s = x * side + y on the ground: along x and along z (not normalised; a
    // zero heading is written as red 0, towards -x).
    std::vector<double> headingX, headingZ;
    std::vector<unsigned char> green, blue;  // ground colour of cell s

    explicit FlowPicture(int side_)
        : side(side_),
          headingX(size_t(side_) * size_t(side_), 0.0),
          headingZ(size_t(side_) * size_t(side_), 0.0),
          green(size_t(side_) * size_t(side_), 0),
          blue(size_t(side_) * size_t(side_), 0) {}
    size_t cell(int x, int y) const { return size_t(x) * size_t(side) + size_t(y); }
};

// The image streamview reads: red the heading of the transposed cell, rounded to the nearest
// of its 255 steps; green and blue the ground picture the right way round.
RgbImage fieldImage(const FlowPicture& picture);
