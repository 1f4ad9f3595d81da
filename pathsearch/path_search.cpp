// The search engine: one frame of search per step, four methods, two styles.
#include "pathsearch/path_search.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <iostream>

const char* PathSearch::methodLabel(SearchMethod m) {
    switch (m) {
        case BreadthFirst: return "Breadth first";
        case Dijkstra: return "Dijkstra";
        case AStarManhattan: return "A* Manhattan";
        case AStarBreakingTies: return "A* Breaking Ties";
    }
    return "";
}

void PathSearch::markStart() {
    if (!isTile(start)) {
        return;
    }
    Tile& t = board->touch(start);
    t.open = true;
    t.parent = -1;
    t.closed = true;
    t.g = 0.0f;
    t.f = 0.0f;  // the first pick must find the start, the only open tile
    board->searchFlags[size_t(start)] |= kTileShut;
}

void PathSearch::init(TileBoard& board_, int start_, int goal_) {
    board = &board_;
    start = start_;
    goal = goal_;
    // Tiles may have been written directly since the board's last build or reset.
    board->syncSearchFlags();
    markStart();
    // The board may hold open tiles from before; the index takes in whatever is open. Since
    // the last reset only the changed tiles can be.
    if (board->resetScope == ResetScope::ChangedTiles && board->changesKnown) {
        openIndex.rebuildFrom(board->tiles, board->changedTiles);
    } else {
        openIndex.rebuild(board->tiles, board->tileCount());
    }
    cursor = goal;
    running = style == SearchStyle::Tilewalk;
    pathTiles = 0;
    expansions = 0;
    outcome = running ? SearchOutcome::Running : SearchOutcome::Idle;
}

void PathSearch::restartAt(int tile) {
    if (board == nullptr) {
        return;
    }
    board->reset();
    start = tile;
    markStart();
    openIndex.clear();  // after the reset no tile is open but the start
    if (isTile(start)) {
        openIndex.noteOpened(board->tiles, start);
    }
    cycles_taken = 0;
    expansions = 0;
    running = true;
    pathTiles = 0;
    outcome = SearchOutcome::Running;
}

void PathSearch::setGoal(int tile) {
    if (board == nullptr) {
        return;
    }
    board->reset();
    openIndex.clear();
    goal = tile;
    running = false;
    pathTiles = 0;
    outcome = SearchOutcome::Idle;
}

void PathSearch::paintEnds() {
    if (isTile(start)) {
        setColour(board->touch(start),
              style == SearchStyle::Gridroute ? kGridrouteStartColour : kTilewalkStartColour);
    }
    if (isTile(goal)) {
        setColour(board->touch(goal), kGoalColour);
    }
}

void PathSearch::stopWithoutPath() {
    paintEnds();
    *console << kNoPathMessage << std::endl;
    running = false;
    outcome = SearchOutcome::NoPath;
}

// What the inner loop reads of the board for every tile, read once per call into locals. The
// loop stores bytes (the flag byte, the changed flags), and a byte store may write any memory as
// far as the compiler knows: fields read through the board would be loaded again after each one.
// Nothing in the loop resizes the board's arrays.
struct BoardView {
    TileBoard& board;
    Tile* const tiles;
    unsigned char* const flags;
    unsigned char* const changed;
    const int columns;
    const unsigned count;
    const float tileSize;

    explicit BoardView(TileBoard& b)
        : board(b), tiles(b.tiles), flags(b.searchFlags.data()), changed(b.changed.data()),
          columns(b.lastColumn + 1), count(unsigned(b.tileCount())), tileSize(b.tileSize) {}

    // TileBoard::touch, on the locals.
    __attribute__((always_inline)) Tile& touch(int i) {
        if (changed[size_t(i)] == 0) {
            changed[size_t(i)] = 1;
            board.changedTiles.push_back(i);
        }
        return tiles[i];
    }
};

__attribute__((always_inline)) inline int PathSearch::closeNext(BoardView& view) {
    int cur;
    if (useOpenIndex) {
        cur = openIndex.take(view.tiles, int(view.count));
    } else {
        // The index follows the closes even while the scan picks: the search may switch back.
        cur = pickOpenScan();
        if (cur >= 0) openIndex.noteClosed(cur);
    }
    if (cur < 0) {
        stopWithoutPath();
        return -1;
    }
    Tile& t = view.touch(cur);
    t.open = false;
    t.closed = true;
    view.flags[size_t(cur)] |= kTileShut;
    expansions += 1;
#ifndef NDEBUG
    checkInvariants();
#endif
    return cur;
}

// The inner loop for one style and method, with everything it calls in reach of the inliner.
// The method is read when a tile is relaxed, and nothing changes it within a step.
template <SearchStyle S, SearchMethod M>
struct SearchLoop {
    __attribute__((always_inline)) static void relax(PathSearch& s, BoardView& b, int from, int to) {
        if ((b.flags[size_t(to)] & kTileShut) != 0) {
            return;
        }
        // The byte is kept by the board and the search; a tile blocked or closed by a direct
        // write since then is caught here. On the search's own paths the byte already says so,
        // and this tile is written just below anyway, so the test costs next to nothing.
        if (b.tiles[to].blocked || b.tiles[to].closed) {
            return;
        }
        // No cost test: a tile reached again is re-parented and re-costed even when the new g is
        // larger. This is intended: it is how the four programs order their searches, and
        // PathSearchRun.RelaxTakesTheLatestParentWhateverItCosts pins it.
        Tile& t = b.touch(to);
        float g = b.tiles[from].g + b.tileSize;
        if (S == SearchStyle::Gridroute && M == BreadthFirst) {
            g = 0.0f;
        }
        const float h = S == SearchStyle::Gridroute && (M == BreadthFirst || M == Dijkstra) ? 0.0f : s.estimate(to);
        const float f = S == SearchStyle::Gridroute ? h + g : h;
        // The index holds every open tile under the key of its f, and equal floats give equal
        // keys: a tile reached again at the same f keeps its key, and the index is left alone.
        // Breadth first reaches most tiles more than once, every time at f 0.
        const bool keyKept = t.open && t.f == f;
        t.parent = from;
        t.open = true;
        if (S == SearchStyle::Gridroute) {
            setColour(t, kGridrouteOpenColour);
        } else {
            t.colour[0] = 0.0f;
        }
        t.g = g;
        t.h = h;
        t.f = f;
        if (!keyKept) {
            s.openIndex.noteCost(to, f);
            // When this tile is expanded it reads the tiles above and below it, a row away in
            // memory and on a large board not in the cache: ask for them now. (A hint only.)
            const unsigned below = unsigned(to + b.columns), above = unsigned(to - b.columns);
            if (below < b.count) __builtin_prefetch(&b.tiles[below], 1);
            if (above < b.count) __builtin_prefetch(&b.tiles[above], 1);
        }
    }

    static void relax(PathSearch& s, int from, int to) {
        BoardView b(*s.board);
        relax(s, b, from, to);
    }

    __attribute__((always_inline)) static void expand(PathSearch& s, BoardView& b, int cur) {
        const unsigned char edges = b.flags[size_t(cur)];
        if ((edges & kTileFirstColumn) == 0) {
            relax(s, b, cur, cur - 1);
        }
        if ((edges & kTileFirstRow) == 0) {
            relax(s, b, cur, cur - b.columns);
        }
        if ((edges & kTileLastColumn) == 0) {
            relax(s, b, cur, cur + 1);
        }
        if ((edges & kTileLastRow) == 0) {
            relax(s, b, cur, cur + b.columns);
        }
    }

    // Up to `count` expansions; true when the goal was picked (and not expanded).
    __attribute__((flatten)) static bool expandUpTo(PathSearch& s, int count) {
        BoardView b(*s.board);
        for (int done = 0; done < count; ++done) {
            int cur = s.closeNext(b);
            if (cur < 0) {
                return false;
            }
            if (cur == s.goal) {
                return true;
            }
            expand(s, b, cur);
            if (S == SearchStyle::Tilewalk) {
                s.paintEnds();
            }
        }
        return false;
    }
};

namespace {

// The one dispatch from the search's style and method to the loop compiled for them: calls
// action(SearchLoop<S, M>{}) and returns what it returns. Tilewalk has one loop (its costs do not
// depend on the method); gridroute has one per entry of kSearchMethods, the last also taking any
// value outside the list, as it always has.
template <size_t K = 0, class Action>
decltype(auto) withGridrouteLoop(SearchMethod method, Action&& action) {
    constexpr SearchMethod M = kSearchMethods[K];
    if constexpr (K + 1 == kSearchMethodCount) {
        return action(SearchLoop<SearchStyle::Gridroute, M>{});
    } else {
        if (method == M) return action(SearchLoop<SearchStyle::Gridroute, M>{});
        return withGridrouteLoop<K + 1>(method, action);
    }
}

template <class Action>
decltype(auto) withLoop(const PathSearch& s, Action&& action) {
    if (s.style == SearchStyle::Tilewalk) {
        return action(SearchLoop<SearchStyle::Tilewalk, AStarBreakingTies>{});
    }
    return withGridrouteLoop(s.method, action);
}

bool expandUpTo(PathSearch& s, int count) {
    return withLoop(s, [&](auto loop) { return decltype(loop)::expandUpTo(s, count); });
}

}  // namespace

void PathSearch::step() {
    if (board == nullptr) {
        return;
    }
    if (style == SearchStyle::Gridroute) {
        paintEnds();
    }
    if (!running) {
        return;
    }
    cycles_taken += 1;
    // gridroute expands up to stepsPerFrame tiles a frame, tilewalk one and repaints its ends
    // after each expansion.
    const int count = style == SearchStyle::Gridroute ? stepsPerFrame : 1;
    const bool reached = expandUpTo(*this, count);
    if (!running) {
        return;  // no open tile was left
    }
    if (reached) {
        endAtGoal();
    }
}

void PathSearch::endAtGoal() {
    tracePath();
    paintEnds();
    *console << "cycles_taken: " << cycles_taken << std::endl;
    running = false;
    outcome = SearchOutcome::GoalReached;
}

void PathSearch::finish() {
    if (board == nullptr || !running) {
        return;
    }
    if (style == SearchStyle::Tilewalk) {
        while (running) step();  // one expansion a step: it ends
        return;
    }
    if (stepsPerFrame < 1) {
        return;  // the steps would stand still for ever; see the header
    }
    // The first frame's repaint; the ones after it are overwritten before the search ends:
    // the ends are painted again when the path is traced or the open tiles run out.
    paintEnds();
    const int before = expansions;
    const bool reached = expandUpTo(*this, INT_MAX);
    // The frames the steps would take: each tries stepsPerFrame picks, the last one the pick of
    // the goal or the pick that finds no open tile.
    const long long picks = (long long)(expansions - before) + (reached ? 0 : 1);
    cycles_taken += int((picks + stepsPerFrame - 1) / stepsPerFrame);
    if (reached) {
        endAtGoal();
    }
}

int PathSearch::closeNext() {
    if (board == nullptr) {
        stopWithoutPath();
        return -1;
    }
    BoardView view(*board);
    return closeNext(view);
}

void PathSearch::checkInvariants() const {
    // Each check is a pass over the board, so it runs only when the expansion count reaches a
    // power of two, and from a sixty-fourth of the board on: a search pays for it a few times
    // over at most, and a short search on a large board not at all.
    const int n = expansions;
    if ((n & (n - 1)) != 0 || n < board->tileCount() / 64) {
        return;
    }
    std::string problem;
    if ((useOpenIndex && !openIndex.consistent(problem)) || !board->searchFlagsAgree(problem)) {
        std::fprintf(stderr, "PathSearch: %s\n", problem.c_str());
        std::abort();
    }
}

int PathSearch::pickOpen() {
    if (board == nullptr) {
        return -1;
    }
    if (useOpenIndex) {
        return openIndex.pick(board->tiles, board->tileCount());
    }
    return pickOpenScan();
}

int PathSearch::pickOpenScan() const {
    if (board == nullptr) {
        return -1;
    }
    return scanOpenTiles(board->tiles, board->tileCount());
}

void PathSearch::relax(int from, int to) {
    withLoop(*this, [&](auto loop) { decltype(loop)::relax(*this, from, to); });
}

// The estimate's constants are the programs' own; changing one changes which tiles a search
// expands. The tie term |cross| (the cross product of the start-to-goal and tile-to-goal vectors,
// the usual way to break A*'s ties) grows with the tile's distance from the straight line
// between start and goal; a small weight on it makes tiles near that line win among equals.
// tilewalk weighs it 0.1; gridroute's A* Breaking Ties 0.01 and then multiplies the whole estimate
// by 4, which overestimates the remaining way and makes the search greedy: it expands few tiles
// and its path need not be the shortest.
constexpr double kTilewalkTieWeight = 0.1;
constexpr double kBreakingTiesTieWeight = 0.01;
constexpr double kBreakingTiesScale = 4.0;

float PathSearch::estimate(int n) {
    bool byDistance = style == SearchStyle::Tilewalk || method == AStarManhattan ||
                      method == AStarBreakingTies;
    // With the goal or start off the board there is nothing to aim at.
    if (!byDistance || !isTile(goal) || !isTile(start) || !isTile(n)) {
        return 0.0f;
    }
    const Vector3& at = board->tiles[n].centre;
    const Vector3& to = board->tiles[goal].centre;
    const Vector3& from = board->tiles[start].centre;
    float dx = at.x - to.x;
    float dz = at.z - to.z;
    if (style == SearchStyle::Gridroute && method == AStarManhattan) {
        return float(std::fabs(std::trunc(double(dz))) + std::fabs(std::trunc(double(dx))));
    }
    // |cross| grows with the distance of n from the line through start and goal.
    float cross = (from.z - to.z) * dx - (from.x - to.x) * dz;
    double distance = std::sqrt(double(dx) * dx + double(dz) * dz);
    if (style == SearchStyle::Tilewalk) {
        return float(distance + kTilewalkTieWeight * std::fabs(double(cross)));
    }
    return float((distance + kBreakingTiesTieWeight * std::fabs(double(cross))) * kBreakingTiesScale);
}

void PathSearch::tracePath() {
    const float* pathColour =
        style == SearchStyle::Gridroute ? kGridroutePathColour : kTilewalkPathColour;
    int count = 0;
    int limit = board->tileCount();
    for (int i = goal; isTile(i) && count < limit; i = board->tiles[i].parent) {
        setColour(board->touch(i), pathColour);
        count += 1;
    }
    pathTiles = count;
    if (style == SearchStyle::Gridroute) {
        *console << "total tiles covered on path: " << count << std::endl;
    }
}
