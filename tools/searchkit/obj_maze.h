// Reading an OBJ maze for the tools. The viewers' loader takes anything: a picture, an empty
// file, a map under an .obj name each load as a model of no faces or of a few stray ones. The
// tools refuse those before they search or write anything; the file is then read exactly as the
// viewers read it.
#pragma once

#include <string>

#include "assets/obj_loader.h"

// Loads the maze in `path` with the viewers' loader. False with one line in `error` when the
// file cannot be opened or read, is empty, is not text (a NUL or another control byte in its
// first 64 KiB, or the first bytes of a known format such as PNG), or holds no faces:
// "PATH: not an OBJ maze: no faces". `model` is then empty.
bool readObjMaze(ObjModel& model, const std::string& path, std::string& error);
