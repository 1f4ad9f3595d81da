// searchcompare: runs gridroute's four search methods on one maze without a window, the way
// gridroute runs them (goal set, then a restart at the start tile, then one step per frame with
// a number of expansions per step), and prints what each took.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/outfile/output_file.h"
#include "tools/searchcompare/compare_options.h"
#include "tools/searchcompare/compare_pictures.h"
#include "tools/searchcompare/octile_compare.h"
#include "tools/searchcompare/report_lines.h"
#include "tools/searchcompare/scenario_batch.h"
#include "tools/searchcompare/scenario_pick.h"
#include "tools/searchcompare/tile_choice.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/gridroute_runner.h"

namespace {

// The tile a --start or --goal names, or by default the first or last free cell; -1 after
// saying why there is none to search from.
int endTile(const TileChoice& choice, bool first, const TileBoard& board, const BoardSource& source) {
    std::string error;
    int tile = -1;
    if (choice.given) {
        tile = chosenTile(choice, board, source, error);
    } else {
        tile = first ? firstFreeCellTile(board, source) : lastFreeCellTile(board, source);
        if (tile < 0) error = "every cell is blocked";
    }
    if (tile >= 0 && board.tiles[tile].blocked) {
        error = std::string(first ? "the start, " : "the goal, ") + tileText(board, source, tile) + ", is blocked";
    }
    if (!error.empty()) {
        if (choice.given) error = (first ? "--start " : "--goal ") + choice.text + ": " + error;
        fail(error);
        return -1;
    }
    return tile;
}

// One search of each method between two tiles, printed as a table.
int compareOnce(const CompareOptions& o) {
    const std::string& mazePath = o.mazePath;
    const double tileSize = o.tileSize;
    const int stepsPerFrame = o.stepsPerFrame;
    // The pictures' places are checked before anything is read or searched.
    ComparisonOutputs outputs;
    const int opened = openComparisonOutputs(o, outputs);
    if (opened >= 0) return opened;
    TileBoard board;
    BoardSource source;
    std::string error;
    if (!loadBoard(mazePath, static_cast<float>(tileSize), board, source, error)) return fail(error);
    const int start = endTile(o.start, true, board, source);
    const int goal = start < 0 ? -1 : endTile(o.goal, false, board, source);
    if (goal < 0) return 1;

    std::printf("%s\n", boardFacts(board, source, tileSize).c_str());
    std::printf("start %s, goal %s, %d expansions per frame\n", tileText(board, source, start).c_str(),
                tileText(board, source, goal).c_str(), stepsPerFrame);
    GridrouteRunner runner(board);
    const int shortest = runner.shortestTiles(start, goal);
    if (shortest > 0) {
        std::printf("shortest way: %d tiles\n", shortest);
    } else {
        std::printf("shortest way: none, the goal cannot be reached\n");
    }
    std::printf("\n%-18s %10s %11s %8s %10s\n", "method", "path tiles", "expansions", "frames", "time (ms)");
    for (int k : o.methods) {
        const SearchMethod m = kGridrouteMethods[k];
        SearchRun run = runner.run(m, start, goal, stepsPerFrame);
        if (run.found) {
            std::printf("%-18s %10d %11d %8d %10.2f\n", PathSearch::methodLabel(m), run.pathTiles, run.expansions,
                        run.frames, run.milliseconds);
        } else {
            std::printf("%-18s %10s %11d %8d %10.2f\n", PathSearch::methodLabel(m), "no path", run.expansions,
                        run.frames, run.milliseconds);
        }
    }
    std::fflush(stdout);
    return writeComparisonPictures(o, outputs, board, start, goal, shortest);
}

}  // namespace

int main(int argc, char** argv) {
    CompareOptions options;
    const int status = readCompareOptions(argc, argv, options);
    if (status >= 0) return status;
    // A file written to standard output gets it alone; the table and the report go to
    // standard error.
    int onStandardOutput = 0;
    for (const std::string* path : {&options.csvPath, &options.picturePath, &options.animationPath}) {
        onStandardOutput += *path == kStandardOutputName ? 1 : 0;
    }
    std::string error;
    if (onStandardOutput > 1 || (onStandardOutput == 1 && !reserveStandardOutput(error))) {
        fail(onStandardOutput > 1 ? "only one file can go to standard output (-)" : error);
        return onStandardOutput > 1 ? 2 : 1;
    }
    // --scen-id: one scenario of the file, searched as a single start and goal.
    if (options.scenarioId >= 0) {
        const int picked = takeChosenScenario(options);
        if (picked >= 0) return picked;
    }
    if (options.moves == 8) return compareOctile(options);
    return options.scenarioPath.empty() ? compareOnce(options) : runScenarioFile(options);
}
