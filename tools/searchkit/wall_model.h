// The model the viewers' loader reads from objText(boxes, title, digits), built in memory:
// the same vertices (each coordinate the float the loader reads back from its text), texture
// coordinates, normals and faces, in the same order.
#pragma once

#include <vector>

#include "assets/obj_model.h"
#include "tools/mazekit/wall_boxes.h"

// The arrays are new[] blocks the model owns, as after loading; give them back with
// freeObjModel.
ObjModel wallModel(const std::vector<WallBox>& boxes, int digits);
