// The OBJ reader on arbitrary bytes; every face the model keeps is checked with faceIsUsable
// before its indices are followed, as the model's readers do.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "assets/obj_loader.h"
#include "core/quiet_stream.h"
#include "fuzz/fuzz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjModel model;
    if (!loadModelFromBytes(data, size, model)) {
        return 0;
    }
    float sum = 0.0f;
    for (int f = 0; f < model.totalFaceCount; ++f) {
        if (!faceIsUsable(model, f, true)) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            sum += model.vertices[model.faces[f].vertexIndex[k]].x;
            sum += model.normals[model.faces[f].normalIndex[k]].y;
        }
    }
    freeObjModel(model);
    return sum == 12345.0f ? 1 : 0;
}
