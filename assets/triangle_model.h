// TriangleModel: an ObjModel made in memory, one triangle at a time, for tests and benchmarks that
// build boards without a file.
#pragma once

#include <vector>

#include "assets/obj_model.h"
#include "core/vector.h"

class TriangleModel {
public:
    std::vector<Vector3> vertices;
    std::vector<ObjFace> faces;
    ObjModel model;

    // One face over three new vertices.
    void addTriangle(Vector3 a, Vector3 b, Vector3 c) {
        const int n = int(vertices.size());
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        ObjFace face;
        for (int k = 0; k < 3; ++k) face.vertexIndex[k] = n + k;
        faces.push_back(face);
    }
    // The ObjModel over the arrays above; valid until they change.
    const ObjModel& get() {
        model.vertices = vertices.data();
        model.faces = faces.data();
        model.vertexCount = model.vertexArrayLength = int(vertices.size());
        model.faceCount = model.totalFaceCount = model.faceArrayLength = int(faces.size());
        return model;
    }
};
