/*
 * Turns wall boxes into OBJ text: objText writes every box's eight corners as vertices in the bit
 * order the boxCorner functions give, then four shared texture coordinates and five shared
 * normals, then each box's sides from kBoxSides split by kSideTriangles. objNumber formats each
 * coordinate, and writeTextFile saves the result.
 */
#include "tools/mazekit/obj_write.h"

#include <cstdio>

#include "tools/outfile/output_file.h"

// Bit 0 of k picks the x end, bit 2 the y end and bit 1 the z end, so k = 5 is (maxX, height,
// minZ).
double boxCornerX(const WallBox& box, int k) { return (k & 1) ? box.maxX : box.minX; }
double boxCornerY(const WallBox& box, int k) { return (k & 4) ? box.height : 0.0; }
double boxCornerZ(const WallBox& box, int k) { return (k & 2) ? box.maxZ : box.minZ; }

const BoxSide kBoxSides[5] = {
    {{4, 6, 7, 5}, 1},  // top: (minX,minZ) (minX,maxZ) (maxX,maxZ) (maxX,minZ) seen from above
    {{0, 2, 6, 4}, 2},  // -x side
    {{1, 5, 7, 3}, 3},  // +x side
    {{0, 4, 5, 1}, 4},  // -z side
    {{2, 3, 7, 6}, 5},  // +z side
};

std::string objNumber(double value, int digits) {
    char buffer[40];
    // Since -0.0 == 0.0 is true, a negative zero is replaced by plain 0 before formatting.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value == 0.0 ? 0.0 : value);  // no "-0"
    return buffer;
}

std::string objText(const std::vector<WallBox>& boxes, const std::string& title, int digits) {
    std::string out = "# " + title.substr(0, 90) + "\n";
    out += "# " + std::to_string(boxes.size()) + " wall blocks, " +
           std::to_string(boxes.size() * 10) + " triangles\n";
    out += "o maze\n";
    for (const WallBox& b : boxes) {
        for (int k = 0; k < 8; ++k) {
            out += "v " + objNumber(boxCornerX(b, k), digits) + " " + objNumber(boxCornerY(b, k), digits) + " " +
                   objNumber(boxCornerZ(b, k), digits) + "\n";
        }
    }
    out += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    out += "vn 0 1 0\nvn -1 0 0\nvn 1 0 0\nvn 0 0 -1\nvn 0 0 1\n";
    for (size_t n = 0; n < boxes.size(); ++n) {
        // OBJ indices start at 1, so box 1 uses vertices 9 to 16, and the first triangle of its
        // top becomes "f 13/1/1 15/2/1 16/3/1".
        const int base = static_cast<int>(n) * 8 + 1;
        for (const BoxSide& s : kBoxSides) {
            for (const auto& t : kSideTriangles) {
                out += "f";
                for (int corner : t) {
                    out += " " + std::to_string(base + s.corner[corner]) + "/" +
                           std::to_string(corner + 1) + "/" + std::to_string(s.normal);
                }
                out += "\n";
            }
        }
    }
    return out;
}

bool writeTextFile(const std::string& path, const std::string& text) {
    std::string ignored;
    return writeOutputFile(path, text, ignored);
}
