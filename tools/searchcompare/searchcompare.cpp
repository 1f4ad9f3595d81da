// searchcompare: runs gridroute's four search methods on one maze without a window, the way
// gridroute runs them (goal set, then a restart at the start tile, then one step per frame with
// a number of expansions per step), and prints what each took.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/searchcompare/compare_options.h"
#include "tools/searchcompare/compare_pictures.h"
#include "tools/searchkit/command_line.h"
#include "tools/searchkit/search_runs.h"

namespace {

// One search of each method between two tiles, printed as a table.
int compareOnce(const CompareOptions& o) {
    const std::string& mazePath = o.mazePath;
    const double tileSize = o.tileSize;
    const int stepsPerFrame = o.stepsPerFrame;
    ObjModel model;
    if (!loadMaze(model, mazePath)) {
        std::fprintf(stderr, "searchcompare: cannot open %s\n", mazePath.c_str());
        return 1;
    }
    TileBoard board;
    buildBoard(board, model, static_cast<float>(tileSize), SearchStyle::Gridroute);
    const int faces = model.totalFaceCount;
    freeObjModel(model);  // the board keeps all it needs
    if (board.tileCount() == 0) {
        std::fprintf(stderr, "searchcompare: no board at tile size %g (the grid would be too large)\n", tileSize);
        return 1;
    }
    int start = o.start.given ? o.start.number : firstFreeTile(board);
    int goal = o.goal.given ? o.goal.number : lastFreeTile(board);
    // A negative tile number counts from the end of the board: -1 is the last tile.
    if (start < 0) start += board.tileCount();
    if (goal < 0) goal += board.tileCount();
    for (int t : {start, goal}) {
        if (!board.isTile(t)) {
            std::fprintf(stderr, "searchcompare: tile %d is not on the board (tiles 0 to %d)\n", t,
                         board.tileCount() - 1);
            return 1;
        }
        if (board.tiles[t].blocked) {
            std::fprintf(stderr, "searchcompare: tile %d (column %d, row %d) is blocked\n", t, board.columnOf(t),
                         board.rowOf(t));
            return 1;
        }
    }

    std::printf("maze %s, %zu faces; tile size %g: %d x %d = %d tiles, %d free\n", mazePath.c_str(),
                static_cast<size_t>(faces), tileSize, board.lastColumn + 1, board.lastRow + 1,
                board.tileCount(), freeTileCount(board));
    std::printf("start tile %d (column %d, row %d), goal tile %d (column %d, row %d), %d expansions per frame\n",
                start, board.columnOf(start), board.rowOf(start), goal, board.columnOf(goal), board.rowOf(goal),
                stepsPerFrame);
    std::vector<int> d = tileDistances(board, start);
    if (d[goal] >= 0) {
        std::printf("shortest way: %d tiles\n", d[goal] + 1);
    } else {
        std::printf("shortest way: none, the goal cannot be reached\n");
    }
    std::printf("\n%-18s %10s %11s %8s %10s\n", "method", "path tiles", "expansions", "frames", "time (ms)");
    const SearchMethod methods[4] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};
    for (SearchMethod m : methods) {
        SearchRun run = runGridroute(board, m, start, goal, stepsPerFrame);
        if (run.found) {
            std::printf("%-18s %10d %11d %8d %10.2f\n", PathSearch::methodLabel(m), run.pathTiles, run.expansions,
                        run.frames, run.milliseconds);
        } else {
            std::printf("%-18s %10s %11d %8d %10.2f\n", PathSearch::methodLabel(m), "no path", run.expansions,
                        run.frames, run.milliseconds);
        }
    }
    std::fflush(stdout);
    return writeComparisonPictures(o, board, start, goal, d[goal] >= 0 ? d[goal] + 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    CompareOptions options;
    CLI::App app("", "searchcompare");
    const CLI::Option* maze = defineCompareOptions(app, options);
    int status = 0;
    if (!readCommandLine(app, maze, "maze file", argc, argv, status)) return status;
    return compareOnce(options);
}
