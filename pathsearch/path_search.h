// PathSearch: the step-per-frame best-first search over a TileBoard.
#pragma once

#include <iostream>

#include "pathsearch/open_tile_index.h"
#include "pathsearch/tile_board.h"

// The controls read the held keys (core/key_state.h); the search itself needs none.
class KeyState;
// The board as the search's inner loop reads it (path_search.cpp).
struct BoardView;

enum SearchMethod { BreadthFirst = 1, Dijkstra = 2, AStarManhattan = 3, AStarBreakingTies = 4 };

// The methods, in the order gridroute's F5 to F8 choose them. The search compiles its inner loop
// once per entry; the tools run and list the methods in this order.
constexpr int kSearchMethodCount = 4;
constexpr SearchMethod kSearchMethods[kSearchMethodCount] = {BreadthFirst, Dijkstra, AStarManhattan,
                                                              AStarBreakingTies};

// The console line printed when the open tiles run out before the goal is reached.
constexpr const char* kNoPathMessage = "no path found";

// Tile colours the search paints.
constexpr float kGridrouteOpenColour[3] = {0.35f, 0.5f, 0.1f};
constexpr float kGridroutePathColour[3] = {1.0f, 1.0f, 0.0f};
constexpr float kGridrouteStartColour[3] = {0.0f, 1.0f, 0.0f};
constexpr float kTilewalkPathColour[3] = {0.75f, 1.0f, 0.0f};
constexpr float kTilewalkStartColour[3] = {1.0f, 1.0f, 1.0f};
constexpr float kGoalColour[3] = {1.0f, 0.0f, 0.0f};

// How the last search stands: Idle before any search and after the goal moved, Running while
// it steps, then GoalReached or NoPath.
enum class SearchOutcome { Idle, Running, GoalReached, NoPath };

class PathSearch {
public:
    SearchStyle style;
    TileBoard* board = nullptr;
    int start = 0;
    int goal = 0;
    bool running = false;
    int cursor = 0;
    SearchMethod method = AStarBreakingTies;
    int stepsPerFrame = 2;
    float speed = 2.0f;
    float keyRepeatTimer = 0.2f;
    int cycles_taken = 0;
    // What the search reports, kept as data: the tiles on the last traced path (the number
    // printed as "total tiles covered on path: ") and how the last search ended.
    int pathTiles = 0;
    SearchOutcome outcome = SearchOutcome::Idle;
    // Where the search and its controls write their console lines.
    std::ostream* console = &std::cout;
    // pickOpen asks the index when set and scans the whole board otherwise; both give the
    // same tile. The index follows every open mark and f that this class writes.
    bool useOpenIndex = true;
    OpenTileIndex openIndex;
    // Tiles taken off the open set since the search began (init or restartAt), the start and,
    // when reached, the goal included.
    int expansions = 0;

    explicit PathSearch(SearchStyle style_) : style(style_) {}

    // Indices outside the board are stored but never written through: such a search finds
    // no open tile and stops with the no-path line.
    void init(TileBoard& board_, int start_, int goal_);
    void step();
    // Steps until the search stops, as `while (running) step();` would, and leaves the board,
    // the console and every field exactly as those steps would: gridroute's repaint of the ends
    // at each frame is done once, the expansions run back to back and the frames are counted
    // from them. For the tools, which want only where a search ends. A stopped search is left
    // alone. A gridroute search with stepsPerFrame below 1 would never end (each step expands
    // nothing): finish takes no step and returns at once, the search still running and nothing
    // changed; set stepsPerFrame to 1 or more first.
    void finish();
    void restartAt(int tile);
    void setGoal(int tile);
    // One frame of the search controls: applyKeys, then drawCursor.
    void handleControls(const KeyState& keys);
    // The key part of the controls: cursor moves, goal and start, speed, method.
    void applyKeys(const KeyState& keys);
    // The cursor marker: a 12-pixel point one unit above the cursor tile; lighting is
    // enabled again afterwards.
    void drawCursor() const;

    int pickOpen();
    // Takes the best open tile off the open set and closes it; -1, after the no-path line,
    // when no open tile is left.
    int closeNext();
    int pickOpenScan() const;
    // Expanding a tile (relaxing its four neighbours) is SearchLoop<S, M>::expand, inside the
    // inner loop, which is compiled once per style and method (path_search.cpp). relax is the
    // same step for one neighbour, with the method the search holds now.
    void relax(int from, int to);
    float estimate(int n);
    void tracePath();

    // Label printed when a method is chosen.
    static const char* methodLabel(SearchMethod m);

private:
    template <SearchStyle S, SearchMethod M>
    friend struct SearchLoop;

    bool isTile(int i) const { return board != nullptr && board->isTile(i); }
    // closeNext on the board's view: the inner loop's own.
    int closeNext(BoardView& view);
    void markStart();
    void paintEnds();
    void stopWithoutPath();
    // The goal was picked: trace the path, paint the ends, print the frames and stop.
    void endAtGoal();
    // Debug builds: stops the process with a message when the open-tile index or the board's
    // search flags disagree with what they stand for (checked from time to time, not each step).
    void checkInvariants() const;
};
