/*
 * Runs the chosen eight-connected methods from one start cell to one goal cell and prints their
 * lengths, expansions and times; with a scenario file it hands over to the batch run instead.
 * compareOctile opens the picture files first, then reads the map and picks both end cells with
 * endCell. When a chosen method uses jump tables, OctilePreparation builds them once, and every
 * method runs on one OctileSearch that shares them. octileMapFacts, OctilePreparation and
 * methodColumnWidth also serve the batch summary.
 */
#include "tools/searchcompare/octile_compare.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "octile/octile_methods.h"
#include "tools/searchcompare/report_lines.h"
#include "tools/searchcompare/scenario_batch.h"
#include "tools/searchcompare/octile_pictures.h"
#include "tools/searchcompare/tile_choice.h"

namespace {

// The same for a cell that cannot be searched from: -1.
int noCell(const std::string& message) {
    // Reports through fail and returns -1, so a caller can return the result directly as "no
    // cell".
    fail(message);
    return -1;
}

std::string cellName(const OctileGrid& g, int cell) {
    return "cell (" + std::to_string(g.xOf(cell)) + ", " + std::to_string(g.yOf(cell)) + ")";
}

// The cell a --start or --goal names (a cell X,Y, or N = Y x width + X, negative from the end),
// or by default the first or last passable cell in reading order; -1 after saying why not.
int endCell(const TileChoice& choice, bool first, const OctileGrid& g) {
    const std::string which = first ? "start" : "goal";
    // The cell count is a long long so that width times height cannot overflow int before the
    // range checks.
    const long long cells = 1LL * g.width * g.height;
    int x = -1, y = -1;
    if (!choice.given) {
        for (long long k = 0; k < cells && x < 0; ++k) {
            // The start scans forward from cell 0 and the goal backward from the last cell; on a 4
            // x 3 map the goal's scan begins at n = 11, cell (3, 2).
            const long long n = first ? k : cells - 1 - k;
            if (g.open(int(n % g.width), int(n / g.width))) x = int(n % g.width), y = int(n / g.width);
        }
        if (x < 0) return noCell("every cell is blocked");
    } else if (choice.isCell) {
        x = choice.x, y = choice.y;
    } else {
        // A negative number counts from the end: on a 4 x 3 map, -1 becomes 11, which is (3, 2),
        // while -13 becomes -1 and is refused.
        const long long n = choice.number < 0 ? choice.number + cells : choice.number;
        if (n < 0 || n >= cells) {
            return noCell("--" + which + " " + choice.text + ": there is no cell " + std::to_string(choice.number) +
                        " on a map of " + std::to_string(cells) + " cells");
        }
        x = int(n % g.width), y = int(n / g.width);
    }
    // Only a given --start or --goal is quoted in the messages below; a default end was already
    // found open by the scan.
    const std::string named = choice.given ? "--" + which + " " + choice.text + ": " : "";
    // A cell X,Y is taken as written, so this is where it is checked against the map's size.
    if (!g.inside(x, y)) {
        return noCell(named + "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is not on the map (" +
                    std::to_string(g.width) + " x " + std::to_string(g.height) + " cells)");
    }
    if (!g.open(x, y)) return noCell(named + "the " + which + ", " + cellName(g, g.cell(x, y)) + ", is blocked");
    return g.cell(x, y);
}

}  // namespace

std::string octileMapFacts(const std::string& path, const OctileGrid& g) {
    long long passable = 0;
    // The passable count is the sum of the entries of g.passable.
    for (unsigned char p : g.passable) passable += p;
    return "map " + path + ", " + std::to_string(g.width) + " x " + std::to_string(g.height) + " cells, " +
           std::to_string(passable) +
           " passable; eight-connected moves: straight 1, diagonal sqrt(2), no corner cutting";
}

void OctilePreparation::prepare(const OctileGrid& grid, const std::vector<int>& methods) {
    // tablesMade is ORed in, so it turns true if any chosen method uses the tables and stays true
    // on a later call. Only then are the tables built and timed; otherwise milliseconds is left as
    // it was.
    for (int k : methods) tablesMade = tablesMade || kOctileMethods[k].usesTables;
    if (!tablesMade) return;
    const auto begin = std::chrono::steady_clock::now();
    tables = jumpTables(grid);
    milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

std::string OctilePreparation::text(const std::vector<int>& methods) const {
    std::string named;
    for (int k : methods) {
        // Labels are joined with " and ", so two such methods read "A and B"; with none the line
        // is empty.
        if (kOctileMethods[k].usesTables) named += std::string(named.empty() ? "" : " and ") + kOctileMethods[k].label;
    }
    if (named.empty()) return "";
    char time[64];
    std::snprintf(time, sizeof time, "%.3f ms", milliseconds);
    return "preparation: the jump tables of " + named + ", made once for the map in " + time +
           ", not in the search times";
}

int methodColumnWidth(const std::vector<int>& methods) {
    // The column is at least 12 characters wide, and wider when a chosen label is longer.
    size_t width = 12;
    for (int k : methods) width = std::max(width, std::strlen(kOctileMethods[k].label));
    return int(width);
}

int compareOctile(const CompareOptions& o) {
    if (!o.scenarioPath.empty()) return runScenarioFile(o);
    // The pictures' places are checked before anything is read or searched.
    ComparisonOutputs outputs;
    // -1 means every asked-for file is open; any other value is the exit status to return at once.
    const int opened = openComparisonOutputs(o, outputs);
    if (opened >= 0) return opened;
    GridMap map;
    std::string error;
    if (!readGridMap(o.mazePath, map, error, MapUse::EightConnected)) return fail(error);
    const OctileGrid grid = octileGrid(map.width, map.height, map.blocked);
    const int start = endCell(o.start, true, grid);
    // The goal is only looked for once the start is found, so at most one end is reported; a goal
    // of -1 then covers both failures.
    const int goal = start < 0 ? -1 : endCell(o.goal, false, grid);
    if (goal < 0) return 1;

    std::printf("%s\n", octileMapFacts(o.mazePath, grid).c_str());
    std::printf("start %s, goal %s\n", cellName(grid, start).c_str(), cellName(grid, goal).c_str());
    OctilePreparation preparation;
    preparation.prepare(grid, o.methods);
    OctileSearch search(grid);
    if (preparation.tablesMade) search.useTables(&preparation.tables);
    OctileRun runs[kOctileMethodCount];
    for (int k : o.methods) runs[k] = search.run(k, start, goal);
    // The first chosen method in the o.methods list gives the shortest-way line, so o.methods must
    // not be empty here.
    const OctileRun& first = runs[o.methods.front()];
    if (first.found) {
        std::printf("shortest way: %s (%d straight and %d diagonal steps)\n", lengthText(first.length).c_str(),
                    first.length.straight, first.length.diagonal);
    } else {
        std::printf("shortest way: none, the goal cannot be reached\n");
    }
    const int width = methodColumnWidth(o.methods);
    std::printf("\n%-*s %14s %11s %10s\n", width, "method", "length", "expansions", "time (ms)");
    for (int k : o.methods) {
        std::printf("%-*s %14s %11d %10.3f\n", width, kOctileMethods[k].label,
                    runs[k].found ? lengthText(runs[k].length).c_str() : "no path", runs[k].expansions,
                    runs[k].microseconds / 1000.0);
    }
    if (preparation.tablesMade) std::printf("%s\n", preparation.text(o.methods).c_str());
    // Flushed so the table is out before the pictures are written.
    std::fflush(stdout);
    return writeOctilePictures(o, outputs, grid, start, goal);
}
