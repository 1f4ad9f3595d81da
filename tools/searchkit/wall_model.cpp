/*
 * Builds in memory the model the loader reads from the boxes' OBJ text. Each box gets 8 vertices
 * and 10 faces, and all boxes share 4 texture coordinates and 5 normals. Each vertex coordinate is
 * given the float value its written text would be read back as.
 */
#include "tools/searchkit/wall_model.h"

#include <cstdlib>

#include "tools/mazekit/obj_write.h"

namespace {

// What the loader's "%f" reads from the number as written. With 9 digits a float value is
// written exactly, which is what the map walls use, and needs no text.
float readBack(double value, int digits) {
    if (digits >= 9 && static_cast<double>(static_cast<float>(value)) == value) return static_cast<float>(value);
    // Otherwise the number is written as the text would write it and parsed back, so the rounding
    // is the loader's.
    return std::strtof(objNumber(value, digits).c_str(), nullptr);
}

}  // namespace

ObjModel wallModel(const std::vector<WallBox>& boxes, int digits) {
    const int boxCount = static_cast<int>(boxes.size());
    ObjModel model;
    model.frameCount = 1;
    // Each count equals its array length; every array is a new[] block owned by the model.
    model.vertexCount = model.vertexArrayLength = boxCount * 8;
    model.texCoordCount = model.texCoordArrayLength = 4;
    model.normalCount = model.normalArrayLength = 5;
    // One frame, so the total face count is this frame's.
    model.faceCount = model.faceArrayLength = model.totalFaceCount = boxCount * 10;
    model.vertices = new Vector3[model.vertexCount];
    model.texCoords = new Vector2[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    model.normals = new Vector3[5]{{0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    model.faces = new ObjFace[model.faceCount];
    int face = 0;
    for (int n = 0; n < boxCount; ++n) {
        const WallBox& b = boxes[n];
        for (int k = 0; k < 8; ++k) {
            // Box n's corners take the 8 slots from n * 8, which the face indices below rely on.
            model.vertices[n * 8 + k] = Vector3(readBack(boxCornerX(b, k), digits), readBack(boxCornerY(b, k), digits),
                                                readBack(boxCornerZ(b, k), digits));
        }
        for (const BoxSide& s : kBoxSides) {
            for (const auto& t : kSideTriangles) {
                ObjFace& f = model.faces[face++];
                for (int j = 0; j < 3; ++j) {
                    f.vertexIndex[j] = n * 8 + s.corner[t[j]];
                    // The side's corner number t[j] also picks the texture coordinate, so the 4
                    // coordinates follow each side's corners.
                    f.texCoordIndex[j] = t[j];
                    // s.normal counts from 1, while the stored index counts from 0.
                    f.normalIndex[j] = s.normal - 1;
                }
            }
        }
    }
    return model;
}
