// Four searches on copies of one board, stepped in lock-step.
#include "tools/comparepic/four_searches.h"

#include <algorithm>

#include "tools/searchkit/search_runs.h"

FourSearches::FourSearches(const TileBoard& board, int start, int goal, int stepsPerFrame) {
    for (int k = 0; k < 4; ++k) {
        copyBoard(board, boards[k]);
        PathSearch& s = searches[k];
        s.console = &quiet;
        s.init(boards[k], 0, 0);
        s.method = kMethods[k];
        s.stepsPerFrame = stepsPerFrame;
        s.setGoal(goal);
        s.restartAt(start);
    }
}

void FourSearches::stepFrame() {
    for (PathSearch& s : searches) s.step();
    frame += 1;
}

bool FourSearches::anyRunning() const {
    return std::any_of(std::begin(searches), std::end(searches), [](const PathSearch& s) { return s.running; });
}

void FourSearches::finish() {
    while (anyRunning()) stepFrame();
}

bool FourSearches::found(int k) const { return searches[k].outcome == SearchOutcome::GoalReached; }

int FourSearches::pathTiles(int k) const { return found(k) ? searches[k].pathTiles : 0; }

int FourSearches::expansions(int k) const {
    const TileBoard& b = boards[k];
    int closed = 0;
    for (int t = 0; t < b.tileCount(); ++t) closed += b.tiles[t].closed ? 1 : 0;
    return closed;
}

ComparisonPanel FourSearches::panel(int k, const BoardScale& scale) const {
    ComparisonPanel p;
    p.cells = boardCells(boards[k], scale);
    p.method = PathSearch::methodLabel(kMethods[k]);
    p.finished = !searches[k].running;
    p.found = found(k);
    p.pathTiles = pathTiles(k);
    p.expansions = expansions(k);
    p.frames = searches[k].cycles_taken;
    return p;
}
