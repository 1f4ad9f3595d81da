// Hands a fuzz input to the readers: as a stream over the bytes in memory to readers that read
// a FILE*, as a scratch file to readers that open files by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

// A read-only stream over the input; close it with fclose. nullptr if it cannot be made.
inline FILE* openInputBytes(const uint8_t* data, size_t size) {
    static char empty[1];
    void* bytes = size > 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(empty);
    return fmemopen(bytes, size, "r");
}

inline const char* writeScratchFile(const uint8_t* data, size_t size) {
    static std::string path;
    if (path.empty()) {
        // Memory-backed when the machine has it: a fuzz run writes this file millions of times.
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(dir) + "/viewers-fuzz-" + std::to_string(getpid());
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return nullptr;
    }
    if (size > 0) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
    return path.c_str();
}
