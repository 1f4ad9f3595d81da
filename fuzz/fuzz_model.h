// Reads a fuzz input as an OBJ model, through the loader's own parsing, with its console lines
// dropped. Give the model back with freeObjModel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "assets/obj_loader.h"
#include "core/quiet_stream.h"
#include "fuzz/fuzz_input.h"

// False (and an empty model) when no stream over the bytes can be made.
inline bool loadModelFromBytes(const uint8_t* data, size_t size, ObjModel& model) {
    FILE* input = openInputBytes(data, size);
    if (input == nullptr) {
        return false;
    }
    QuietStream quiet;
    objLoader loader;
    loader.console = &quiet;
    loader.importFrom(model, input);
    std::fclose(input);
    return true;
}
