#include "tools/searchkit/search_runs.h"

#include <algorithm>
#include <chrono>

#include "core/quiet_stream.h"
#include "tools/searchkit/shortest_ways.h"

bool loadMaze(ObjModel& model, const std::string& path) {
    QuietStream quiet;
    objLoader loader;
    loader.console = &quiet;
    return loader.import(model, path.c_str());
}

void buildBoard(TileBoard& board, const ObjModel& model, float tileSize, SearchStyle style) {
    QuietStream quiet;
    std::ostream* console = board.console;
    board.console = &quiet;
    board.build(model, tileSize, style);
    board.console = console;
}

void copyBoard(const TileBoard& from, TileBoard& to) {
    to.minX = from.minX, to.maxX = from.maxX;
    to.minY = from.minY, to.maxY = from.maxY;
    to.minZ = from.minZ, to.maxZ = from.maxZ;
    to.lastColumn = from.lastColumn, to.lastRow = from.lastRow;
    to.tileSize = from.tileSize;
    to.console = from.console;
    const int count = from.tileCount();
    to.tileStorage.reset(count > 0 ? new Tile[size_t(count)] : nullptr);
    to.tiles = to.tileStorage.get();
    if (count > 0) std::copy_n(from.tiles, count, to.tiles);
    // What the tiles' reset needs: which tiles the searches changed since the last one.
    to.resetScope = from.resetScope;
    to.changedTiles = from.changedTiles;
    to.changed = from.changed;
    to.changesKnown = from.changesKnown;
    to.searchFlags = from.searchFlags;
}

int freeTileCount(const TileBoard& board) {
    int free = 0;
    for (int t = 0; t < board.tileCount(); ++t) free += board.tiles[t].blocked ? 0 : 1;
    return free;
}

int firstFreeTile(const TileBoard& board) {
    for (int t = 0; t < board.tileCount(); ++t) {
        if (!board.tiles[t].blocked) return t;
    }
    return -1;
}

int lastFreeTile(const TileBoard& board) {
    for (int t = board.tileCount() - 1; t >= 0; --t) {
        if (!board.tiles[t].blocked) return t;
    }
    return -1;
}

std::vector<int> tileDistances(const TileBoard& board, int from) { return ShortestWays(board).distances(from); }

SearchRun runTilewalk(TileBoard& board, int start, int goal) {
    SearchRun run;
    QuietStream quiet;
    PathSearch search(SearchStyle::Tilewalk);
    search.console = &quiet;
    auto begin = std::chrono::steady_clock::now();
    search.init(board, start, goal);
    while (search.running) search.step();
    auto end = std::chrono::steady_clock::now();
    run.milliseconds = std::chrono::duration<double, std::milli>(end - begin).count();
    run.frames = search.cycles_taken;
    run.found = search.outcome == SearchOutcome::GoalReached;
    run.pathTiles = run.found ? search.pathTiles : 0;
    run.expansions = search.expansions;
    return run;
}
