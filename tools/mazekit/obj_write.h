// Writes wall boxes as a triangulated OBJ file in the subset the maze viewers read: all vertex
// data first, then faces whose every corner is vertex/texture/normal.
#pragma once

#include <string>
#include <vector>

#include "tools/mazekit/wall_boxes.h"

// The OBJ text. Each box gives 8 vertices and 10 triangles (top and four sides, no bottom):
// nothing lies flat on the ground, so only the walls block tiles. Triangles wind
// counter-clockwise seen from outside, and their normals point outwards.
// `title` becomes the first comment line (keep it short and on one line). Coordinates are
// written with `digits` significant digits: 6 in the shipped mazes; 9 write any float exactly.
std::string objText(const std::vector<WallBox>& boxes, const std::string& title, int digits = 6);

// The layout objText writes, for readers that build the same model without the file.
// Corner k of a box: bit 0 picks max x, bit 1 max z, bit 2 the top. Box n's corners are the
// file's vertices 8n + 1 to 8n + 8.
double boxCornerX(const WallBox& box, int k);
double boxCornerY(const WallBox& box, int k);
double boxCornerZ(const WallBox& box, int k);
// The five sides (top, -x, +x, -z, +z) as four corners counter-clockwise seen from outside,
// with their normal (1-based: the file's normals are up, -x, +x, -z, +z). Each side is written
// as the triangles of corners {0, 1, 2} and {0, 2, 3}; corner j of a side takes texture
// coordinate j + 1 (the file's are (0, 0), (1, 0), (1, 1), (0, 1)).
struct BoxSide {
    int corner[4];
    int normal;
};
extern const BoxSide kBoxSides[5];
constexpr int kSideTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

// A coordinate as objText writes it, with no "-0".
std::string objNumber(double value, int digits);

// Writes `text` to `path` through writeOutputFile; false when the file cannot be written.
bool writeTextFile(const std::string& path, const std::string& text);
