// Whatever model the OBJ reader makes of the input: build the board at a tile size taken from the
// input, then run a bounded search with every method, switching methods and goals as it goes.
// Before every step the open set's pick must be the whole-board scan's, and the search's byte
// per tile must say shut exactly where a tile is closed or blocked; a difference aborts.
//
// Boards of more than kMaxFuzzedTiles tiles (16 x 16) are passed over while fuzzing: building
// and clearing millions of tiles under the sanitizers takes most of a second, and every path of
// the build and the search is reached on small boards. Grids the build refuses (more than
// kMaxBoardTiles) cost nothing and still go through; so does every kept regression input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "assets/obj_loader.h"
#include "core/quiet_stream.h"
#include "fuzz/fuzz_model.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"

namespace {

#ifndef VIEWERS_FUZZ_REPLAY
const long long kMaxFuzzedTiles = 256;
#endif

// The first four bytes: tile size (0.25 .. 3.5, as gridroute allows), style, start and goal.
struct Settings {
    float tileSize;
    SearchStyle style;
    unsigned startSeed;
    unsigned goalSeed;
};

void search(TileBoard& board, const Settings& s, std::ostream& quiet) {
    int tiles = board.tileCount();
    if (tiles <= 0 || board.tiles == nullptr) {
        return;
    }
    int start = int(s.startSeed * 7919u % unsigned(tiles));
    int goal = int(s.goalSeed * 104729u % unsigned(tiles));
    PathSearch search(s.style);
    search.console = &quiet;
    search.init(board, start, goal);
    if (s.style == SearchStyle::Gridroute) {
        search.setGoal(goal);
        search.restartAt(start);
    }
    for (int frame = 0; frame < 300 && search.running; ++frame) {
        if (s.style == SearchStyle::Gridroute && frame % 50 == 49) {
            search.method = SearchMethod(1 + (frame / 50) % 4);
        }
        if (search.pickOpen() != search.pickOpenScan()) {
            std::fprintf(stderr, "open set and scan disagree in frame %d\n", frame);
            std::abort();
        }
        search.step();
    }
    for (int i = 0; i < tiles; ++i) {
        const bool shut = (board.searchFlags[size_t(i)] & kTileShut) != 0;
        if (shut != (board.tiles[i].closed || board.tiles[i].blocked)) {
            std::fprintf(stderr, "tile %d: the search's flag byte disagrees with the tile\n", i);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    Settings s{0.25f + float(data[0]) * (3.25f / 255.0f),
               (data[1] & 1) ? SearchStyle::Tilewalk : SearchStyle::Gridroute, data[2], data[3]};
    ObjModel model;
    if (!loadModelFromBytes(data + 4, size - 4, model)) {
        return 0;
    }

#ifndef VIEWERS_FUZZ_REPLAY
    long long planned = planBoard(model, s.tileSize).tiles();
    if (planned > kMaxFuzzedTiles && planned <= kMaxBoardTiles) {
        freeObjModel(model);
        return 0;
    }
#endif
    QuietStream quiet;
    TileBoard board;
    board.console = &quiet;
    board.build(model, s.tileSize, s.style);
    search(board, s, quiet);
    freeObjModel(model);
    return 0;
}
