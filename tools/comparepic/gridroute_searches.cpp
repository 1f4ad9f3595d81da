// gridroute's searches on copies of one board, stepped in lock-step.
#include "tools/comparepic/gridroute_searches.h"

#include <algorithm>

// The runners are created in the order of kGridrouteMethods, so runners[k] runs method k. panel
// relies on this when it labels the result. Every runner gets the same board, start, goal and
// steps per frame.
GridrouteSearches::GridrouteSearches(const TileBoard& board, int start, int goal, int stepsPerFrame) {
    for (SearchMethod method : kGridrouteMethods) {
        runners.push_back(std::make_unique<GridrouteRunner>(board));
        runners.back()->begin(method, start, goal, stepsPerFrame);
    }
}

void GridrouteSearches::stepFrame() {
    for (auto& runner : runners) runner->stepFrame();
    // frame also counts frames stepped after every search has stopped.
    frame += 1;
}

bool GridrouteSearches::anyRunning() const {
    return std::any_of(runners.begin(), runners.end(), [](const auto& r) { return r->running(); });
}

// Each pass adds one to frame, so frame ends at the number of frames the slowest search needed.
void GridrouteSearches::finish() {
    while (anyRunning()) stepFrame();
}

bool GridrouteSearches::found(int k) const { return runners[k]->result().found; }

int GridrouteSearches::pathTiles(int k) const { return runners[k]->result().pathTiles; }

int GridrouteSearches::expansions(int k) const { return runners[k]->result().expansions; }

ComparisonPanel GridrouteSearches::panel(int k, const BoardScale& scale) const {
    // The result is fetched once and its fields are copied into the panel.
    const SearchRun run = runners[k]->result();
    ComparisonPanel p;
    p.cells = boardCells(runners[k]->board(), scale);
    p.method = PathSearch::methodLabel(kGridrouteMethods[k]);
    // finished comes from the runner's running state, not from the result.
    p.finished = !runners[k]->running();
    p.found = run.found;
    p.pathTiles = run.pathTiles;
    p.expansions = run.expansions;
    p.frames = run.frames;
    return p;
}
