// The way through a maze to one goal as a flow field: every cell's arrow leads towards the goal.
//
// Distance: the 4-connected breadth-first distance to the goal over the free cells.
// Heading of a free cell that reaches the goal: the sum of the unit steps to its neighbours
// that are one step nearer (the downhill gradient of the distance), so that in open rooms the
// arrows run diagonally and agree with their neighbours, and every arrow has a positive
// component towards a neighbour one step nearer. Where those neighbours face each other the
// sum vanishes; the cell then points at the first of them (+x, +z, -x, -z order).
// The goal points at its first free neighbour in that order (towards -x when it has none):
// a particle at the goal swings across it and is sent back by that neighbour's arrow.
// Every other cell (walls, padding, and free cells cut off from the goal) points back towards
// the nearest cell that reaches the goal, and among the nearest ones towards the one nearest
// the goal: the same gradient, taken over the steps through walls first. A particle that
// drifts into a wall, or is released in one, is led out on the goal's side; one released in
// a pocket the goal cannot be reached from crosses the wall nearest to the way out.
#pragma once

#include <vector>

#include "tools/flowgen/flow_picture.h"

// The cells of a maze: a map's cells, or the tiles of a board.
struct FlowGrid {
    int width = 0;   // cells along x (map x, board columns)
    int height = 0;  // cells along y (map y, board rows), laid along the ground's z
    std::vector<unsigned char> blocked;  // index y * width + x

    bool isBlocked(int x, int y) const { return blocked[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

struct MazeField {
    int side = 0;          // the field's side: the larger of the grid's sides, at least 32
    int goalX = 0, goalY = 0;
    // Per field cell s = x * side + y; cells beyond the grid are blocked padding.
    std::vector<unsigned char> blocked;
    std::vector<int> distance;     // steps to the goal, -1 for cells that cannot reach it
    std::vector<int> wallSteps;    // steps to the nearest cell that reaches the goal (0 for those)
    std::vector<double> headingX;  // heading along x and z, unit length
    std::vector<double> headingZ;
    int freeCells = 0;      // free cells of the grid
    int reachingCells = 0;  // of those, the ones that reach the goal (the goal included)
    int farthest = 0;       // the largest distance

    size_t cell(int x, int y) const { return size_t(x) * size_t(side) + size_t(y); }
};

// The field of a grid whose sides are at most kMaxFlowSide towards a free goal cell on it.
MazeField mazeField(const FlowGrid& grid, int goalX, int goalY);

// Walls dark, free cells shaded from bright near the goal to dim at the farthest, the goal
// brightest; cells cut off from the goal a flat grey.
FlowPicture mazePicture(const MazeField& field);
