// OctileSearch: the eight-connected path searches of the grid-map benchmarks, on one OctileGrid.
// The methods are listed once, in kOctileMethods (octile_methods.h); every output goes by that
// table.
//
// The grid it reads: an OctileGrid (octile_grid.h), a map of up to 8192 x 8192 cells (the
// searches' whole-number lengths assume no more) with a blocked border, made once and never changed while searches run on it. Moves are eight-
// connected, a straight step 1 and a diagonal step sqrt(2), with no corner cutting. Start and
// goal are cells of the grid (grid.cell(x, y)), both passable; they may be the same cell.
//
// What a run promises: run() returns whether a way was found, and then a shortest one: its
// length (counted from its steps, as straight and diagonal counts, so two methods agree only
// when both counts agree), its expansions and its own time. path() gives that way. The result
// depends on nothing but the grid, the method, the start and the goal: not on the searches run
// before it, nor on anything running beside it.
//
// What each method counts as `expansions`: the nodes taken off the open list, the start and the
// goal included (a search ends when it takes the goal off).
// - Dijkstra and A* octile: cells.
// - Jump point and Jump point, tables: jump points, the start and the goal. The tables change
//   how a run is followed, not where it stops, so both expand the same nodes.
// - Jump point, pruned, and Jump point, pruned, tables: the jump points found by the straight
//   runs, the start and the goal; the cells where a diagonal walk turned are not on the open
//   list and not counted.
//
// Which calls may share a grid across threads: an OctileGrid and JumpTables are only read, so
// any number of OctileSearch objects, one per thread, may search one grid and share one set of
// tables (useTables). An OctileSearch itself holds the search's nodes and open list: one thread
// at a time.
//
// How it works. Lengths are whole numbers while the search runs: a straight step is kStraightUnits and a
// diagonal step kDiagonalUnits, a Pell pair (kDiagonalUnits^2 - 2 kStraightUnits^2 = -1), so the
// ratio is sqrt(2) to within 3e-19. Two ways of equal length (the same straight and diagonal
// counts) have the same number, whatever order their steps came in, so ties are exact; two ways
// of different lengths a + b sqrt(2) differ by at least 1 / (a1 + a2 + (b1 + b2) sqrt(2)), which
// on this scale is more than one unit for any two ways on a map the reader takes (a way has at
// most 8192 x 8192 steps), so they are ordered as their true lengths; and no sum overflows. The
// length reported is counted from the path's steps.
// The search keeps one node per cell in a flat array and marks it with the search's number
// instead of clearing the array between searches: a node whose stamp is older than the search
// is unreached, `generation_` is open and `generation_ + 1` closed. The open list is a heap of
// four children a node holding each open cell once, ordered by estimated length, the longer way
// so far first among equals; a shorter way to an open cell moves its entry up where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "octile/jump_tables.h"
#include "octile/octile_grid.h"

using OctileUnits = std::int64_t;
constexpr OctileUnits kStraightUnits = 1311738121;
constexpr OctileUnits kDiagonalUnits = 1855077841;

struct OctileRun {
    bool found = false;
    OctileLength length;     // when found
    int expansions = 0;      // nodes taken off the open list (jump points, for jump search)
    int generated = 0;       // nodes put on the open list, the start included; a shorter way to
                             // a node already open moves it and is not counted again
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
    OctileRun jumpPoint(int start, int goal) { return jumpSearch<false, false>(start, goal); }
    // Jump search that puts no diagonal jump point on the open list: it walks each diagonal in
    // place and opens the straight jump points found from it.
    OctileRun jumpPointPruned(int start, int goal) { return jumpSearch<true, false>(start, goal); }
    // Jump search reading every run from the jump tables; the same jump points as jumpPoint.
    OctileRun jumpPointTables(int start, int goal) { return jumpSearch<false, true>(start, goal); }
    // Both: the same jump points as jumpPointPruned.
    OctileRun jumpPointPrunedTables(int start, int goal) { return jumpSearch<true, true>(start, goal); }

    // The jump tables the table methods read; they must have been made from this search's grid
    // and outlive it. Without them, the first table search makes its own (inside its time).
    void useTables(const JumpTables* tables) { tables_ = tables; }

private:
    struct Node {
        std::uint32_t stamp;
        std::int32_t heapAt;  // its place in heap_ while open
        OctileUnits g;        // length of the best way so far
        std::int32_t parent;  // the cell it was reached from, -1 at the start
        std::int32_t via;     // the diagonal cell its way turned at on the way from parent; -1 none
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
    std::vector<Entry> heap_;     // a heap of four children a node, each open cell once
    const JumpTables* tables_ = nullptr;
    JumpTables ownTables_;
    std::uint32_t generation_ = 0;
    int goalX_ = 0, goalY_ = 0;
    int generated_ = 0;  // this search's nodes put on the open list
    int lastStart_ = -1, lastGoal_ = -1;
    bool lastFound_ = false;

    void begin(int start, int goal);
    // Octile distance to the goal from padded column x, row y.
    OctileUnits estimate(int x, int y) const;
    // The search's end when `cell`, just taken off the open list, is the goal.
    bool reachedGoal(int cell, OctileRun& result);
    // Reaches `cell` (padded column x, row y) from `from` with a way of length g; opens it, or
    // moves it up the open list, when that way is shorter than its best so far. Its estimate is
    // the octile distance to the goal with aStar, 0 without.
    void reach(int cell, int from, OctileUnits g, int x, int y, bool aStar, int via = -1);
    // The lower estimate comes off first, then the longer way so far.
    static bool before(const Entry& a, const Entry& b) { return a.f < b.f || (a.f == b.f && a.g > b.g); }
    void siftUp(size_t at, Entry e);    // puts e at `at` or above
    void siftDown(size_t at, Entry e);  // puts e at `at` or below
    // The steps of the way to `cell`, counted back along the parents.
    OctileLength wayLength(int cell) const;
    bool popOpen(int& cell);  // the next open cell, closed as it leaves; false when none is left
    OctileRun bestFirst(int start, int goal, bool aStar);
    int jumpStraight(int x, int y, int dx, int dy) const;
    int jumpDiagonal(int cell, int dx, int dy, int& steps) const;
    // The jump searches: plain, with pruned diagonals, with tables, or both (jump_search.cpp).
    template <bool kPruned, bool kTables>
    OctileRun jumpSearch(int start, int goal);
    // From `cell` (padded column x, row y, way so far g) on by (dx, dy): the jump points found
    // go on the open list.
    template <bool kPruned, bool kTables>
    void jumpOn(int cell, int x, int y, OctileUnits g, int dx, int dy);
    // One run from `cell` (at x, y): where it stops and after how many steps; -1 when it ends
    // against a wall.
    template <bool kTables>
    int straightRun(int cell, int x, int y, int dx, int dy, int& steps) const;
    template <bool kTables>
    int diagonalRun(int cell, int x, int y, int dx, int dy, int& steps) const;
};
