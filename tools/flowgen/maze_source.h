// The way through a maze to a goal as a flow field, from a maze file: an OBJ maze on gridroute's
// board at a level of detail, or a benchmark .map or text grid with one cell per map cell. What
// `flowgen INPUT OUT.tga` computes, and what streamview's web page makes of a maze the user picks.
#pragma once

#include <string>

#include "tools/flowgen/maze_field.h"

// Without a goal given, the goal is the last free cell in reading order. False, with one line in
// `error`, when the file cannot be read, the maze is larger than a field, or the goal is off the
// maze or blocked.
bool buildMazeField(const std::string& input, double tileSize, bool goalGiven, int goalX, int goalY, MazeField& field,
                    std::string& error);
