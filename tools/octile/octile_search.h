// OctileSearch: the eight-connected searches of searchcompare --moves 8 over one OctileGrid.
// The methods are listed once, in kOctileMethods (octile_methods.h); every output goes by that
// table.
//
// Lengths are whole numbers while the search runs: a straight step is kStraightUnits and a
// diagonal step kDiagonalUnits, a Pell pair (kDiagonalUnits^2 - 2 kStraightUnits^2 = -1), so the
// ratio is sqrt(2) to within 3e-19. Two ways of equal length (the same straight and diagonal
// counts) have the same number, whatever order their steps came in, so ties are exact; two ways
// of different lengths a + b sqrt(2) differ by at least 1 / (a1 + a2 + (b1 + b2) sqrt(2)), which
// on this scale is more than one unit for any two ways on a map the reader takes (a way has at
// most 8192 x 8192 steps), so they are ordered as their true lengths; and no sum overflows. The
// length reported is counted from the path's steps.
// The search keeps one node per cell in a flat array and marks it with the search's number
// instead of clearing the array between searches: a node whose stamp is older than the search
// is unreached, `generation_` is open and `generation_ + 1` closed. The open list is a binary
// heap with lazy deletion, ordered by estimated length, the longer way so far first among
// equals; an entry whose cell has been closed meanwhile is dropped when it comes up, and does
// not count as an expansion. Each search runs on one thread and depends on nothing but the
// grid, its start and its goal, so its path and figures are the same whatever runs beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/octile/octile_grid.h"

using OctileUnits = std::int64_t;
constexpr OctileUnits kStraightUnits = 1311738121;
constexpr OctileUnits kDiagonalUnits = 1855077841;

struct OctileRun {
    bool found = false;
    OctileLength length;     // when found
    int expansions = 0;      // nodes taken off the open list (jump points, for jump search)
    double microseconds = 0;
};

// What a search did, in order, for the pictures: the cells it expanded and the cells it put on
// the open list (for jump search, the jump points it found).
struct OctileTrace {
    std::vector<int> expanded;
    std::vector<int> generated;
    std::vector<int> generatedBefore;  // per expanded cell: the size of `generated` as it was taken
};

class OctileSearch {
public:
    explicit OctileSearch(const OctileGrid& grid);
    OctileSearch(const OctileSearch&) = delete;
    OctileSearch& operator=(const OctileSearch&) = delete;

    // One search with method `method` (an index into kOctileMethods) between two cells of the
    // grid (grid.cell(x, y)); both must be passable.
    OctileRun run(int method, int start, int goal);
    // The last run's path from start to goal as the cells where it turns (every cell for
    // Dijkstra and A*, the jump points for jump search): straight or diagonal runs join them.
    // Empty when it found none.
    std::vector<int> path() const;

    OctileTrace* trace = nullptr;  // when set, the searches record into it

    // The methods, each one search to its end (run() adds the clock).
    OctileRun dijkstra(int start, int goal) { return bestFirst(start, goal, false); }
    OctileRun aStarOctile(int start, int goal) { return bestFirst(start, goal, true); }
    OctileRun jumpPoint(int start, int goal);

private:
    struct Node {
        std::uint32_t stamp;
        std::int32_t parent;  // cell, -1 at the start
        OctileUnits g;        // length of the best way so far
    };
    struct Entry {
        OctileUnits f;
        OctileUnits g;  // only to take the longer way first among equal estimates
        int cell;
    };

    const OctileGrid& grid_;
    const unsigned char* pass_;
    int stride_, rows_;
    std::vector<Node> nodes_;
    std::vector<Entry> heap_;
    std::uint32_t generation_ = 0;
    int goalX_ = 0, goalY_ = 0;
    int lastStart_ = -1, lastGoal_ = -1;
    bool lastFound_ = false;

    void begin(int start, int goal);
    OctileUnits estimate(int cell) const;  // octile distance to the goal
    // Reaches `cell` from `from` with a way of length g; pushes it when that is shorter.
    void reach(int cell, int from, OctileUnits g, bool aStar);
    // The steps of the way to `cell`, counted back along the parents.
    OctileLength wayLength(int cell) const;
    bool popOpen(int& cell);  // the next open cell, closed as it leaves; false when none is left
    OctileRun bestFirst(int start, int goal, bool aStar);
    int jumpStraight(int x, int y, int dx, int dy) const;
    int jumpDiagonal(int cell, int dx, int dy, int& steps) const;
    void jumpFrom(int cell, int dx, int dy);
};
