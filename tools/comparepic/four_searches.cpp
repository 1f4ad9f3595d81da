// Four searches on copies of one board, stepped in lock-step.
#include "tools/comparepic/four_searches.h"

#include <algorithm>

FourSearches::FourSearches(const TileBoard& board, int start, int goal, int stepsPerFrame) {
    // Search k begins method kGridrouteMethods[k], with the same start, goal and steps per frame
    // for all four.
    for (int k = 0; k < 4; ++k) {
        runners[k] = std::make_unique<GridrouteRunner>(board);
        runners[k]->begin(kGridrouteMethods[k], start, goal, stepsPerFrame);
    }
}

void FourSearches::stepFrame() {
    // Every runner is stepped, stopped or not, and the frame count advances once per call.
    for (auto& runner : runners) runner->stepFrame();
    frame += 1;
}

bool FourSearches::anyRunning() const {
    return std::any_of(std::begin(runners), std::end(runners), [](const auto& r) { return r->running(); });
}

void FourSearches::finish() {
    while (anyRunning()) stepFrame();
}

bool FourSearches::found(int k) const { return runners[k]->result().found; }

int FourSearches::pathTiles(int k) const { return runners[k]->result().pathTiles; }

int FourSearches::expansions(int k) const { return runners[k]->result().expansions; }

ComparisonPanel FourSearches::panel(int k, const BoardScale& scale) const {
    // The figures come from one snapshot of the result; finished means the runner no longer runs.
    const SearchRun run = runners[k]->result();
    ComparisonPanel p;
    p.cells = boardCells(runners[k]->board(), scale);
    p.method = PathSearch::methodLabel(kGridrouteMethods[k]);
    p.finished = !runners[k]->running();
    p.found = run.found;
    p.pathTiles = run.pathTiles;
    p.expansions = run.expansions;
    p.frames = run.frames;
    return p;
}
