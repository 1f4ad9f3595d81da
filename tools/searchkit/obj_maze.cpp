/*
 * Checks a file before it reaches the viewers' loader, then loads it. Up to the first 64 KiB are
 * read and the file is refused when it is empty, when its start matches a known format, or when it
 * holds a binary byte. Otherwise loadMaze reads it, and a model with no faces is freed and
 * refused.
 */
#include "tools/searchkit/obj_maze.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/mapkit/file_kind.h"
#include "tools/searchkit/board_source.h"

namespace {

constexpr size_t kLookedAtBytes = 64 * 1024;

bool notAMaze(std::string& error, const std::string& path, const std::string& why) {
    error = path + ": not an OBJ maze: " + why;
    return false;
}

}  // namespace

bool readObjMaze(ObjModel& model, const std::string& path, std::string& error) {
    std::string head;
    if (!readFileBytes(path, kLookedAtBytes, head, error)) return false;
    if (head.empty()) return notAMaze(error, path, "the file is empty");
    const std::string lookalike = lookalikeFormat(head);
    if (!lookalike.empty()) return notAMaze(error, path, "it looks like " + lookalike);
    size_t at = 0;
    if (holdsBinaryByte(head, at)) {
        char what[64];
        std::snprintf(what, sizeof what, "not text (byte 0x%02X at offset %zu)", static_cast<unsigned char>(head[at]),
                      at);
        return notAMaze(error, path, what);
    }
    // Cleared so that a reason is added only when loadMaze's own failure set errno; otherwise the
    // line ends at "cannot open".
    errno = 0;
    if (!loadMaze(model, path)) {
        error = path + ": cannot open" + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    // Freed before the error so that `model` is empty whenever false is returned.
    if (model.totalFaceCount == 0) {
        freeObjModel(model);
        return notAMaze(error, path, "no faces");
    }
    return true;
}
