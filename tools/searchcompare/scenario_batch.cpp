#include "tools/searchcompare/scenario_batch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "tools/mapkit/scenarios.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/batch_progress.h"
#include "tools/searchcompare/scenario_choice.h"
#include "tools/searchcompare/scenario_problems.h"
#include "tools/searchcompare/tile_choice.h"
#include "tools/searchkit/pair_runs.h"
#include "tools/searchkit/search_runs.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "searchcompare: %s\n", message.c_str());
    return 1;
}

std::string cellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Why a scenario cannot be searched; "" when both ends are free tiles.
std::string problemOf(const Scenario& s, const TilePair& pair, const TileBoard& board) {
    const char* names[2] = {"start", "goal"};
    const int tiles[2] = {pair.start, pair.goal};
    const std::string cells[2] = {cellText(s.startX, s.startY), cellText(s.goalX, s.goalY)};
    for (int k = 0; k < 2; ++k) {
        if (tiles[k] < 0) return std::string(names[k]) + " " + cells[k] + " is off the map";
        if (board.tiles[tiles[k]].blocked) return std::string(names[k]) + " " + cells[k] + " is blocked";
    }
    return "";
}

std::string csvText(const std::vector<Scenario>& scenarios, const std::vector<PairRuns>& results,
                    const std::vector<int>& methods) {
    std::ostringstream csv;
    csv << "id,bucket,start_x,start_y,goal_x,goal_y,method,found,path_tiles,shortest_tiles,expansions,frames,"
           "microseconds\n";
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const Scenario& s = scenarios[i];
        for (int m : methods) {
            const SearchRun& run = results[i].runs[m];
            csv << s.id << ',' << s.bucket << ',' << s.startX << ',' << s.startY << ',' << s.goalX << ',' << s.goalY
                << ',' << PathSearch::methodLabel(kGridrouteMethods[m]) << ',' << (run.found ? "yes" : "no") << ','
                << run.pathTiles << ',' << results[i].shortestTiles << ',' << run.expansions << ',' << run.frames
                << ',' << std::llround(run.milliseconds * 1000.0) << '\n';
        }
    }
    return csv.str();
}

// The table of figures per method. Its time column adds up the searches' own times, on
// whatever thread each ran; the run's wall time follows the table.
void printSummary(const std::vector<PairRuns>& results, const std::vector<int>& methods, double wallSeconds,
                  int threads) {
    int searched = 0, reachable = 0;
    for (const PairRuns& r : results) {
        searched += r.searched ? 1 : 0;
        reachable += r.shortestTiles > 0 ? 1 : 0;
    }
    std::printf("shortest way: %d of %d searched scenarios have one\n\n", reachable, searched);
    std::printf("%-18s %11s %15s %19s %9s %16s\n", "method", "solved", "mean expansions", "path/shortest mean",
                "worst", "search time (s)");
    int disagreements = 0;
    for (int m : methods) {
        int solved = 0;
        double expansions = 0, ratioSum = 0, worst = 0, seconds = 0;
        for (const PairRuns& r : results) {
            if (!r.searched) continue;
            const SearchRun& run = r.runs[m];
            expansions += run.expansions;
            seconds += run.milliseconds / 1000.0;
            if (run.found != (r.shortestTiles > 0) || (run.found && run.pathTiles < r.shortestTiles)) ++disagreements;
            if (!run.found || r.shortestTiles <= 0) continue;
            ++solved;
            const double ratio = static_cast<double>(run.pathTiles) / r.shortestTiles;
            ratioSum += ratio;
            worst = std::max(worst, ratio);
        }
        const std::string solvedText = std::to_string(solved) + "/" + std::to_string(searched);
        if (searched == 0) {
            std::printf("%-18s %11s %15s %19s %9s %16.2f\n", PathSearch::methodLabel(kGridrouteMethods[m]),
                        solvedText.c_str(), "-", "-", "-", seconds);
        } else if (solved == 0) {
            std::printf("%-18s %11s %15.1f %19s %9s %16.2f\n", PathSearch::methodLabel(kGridrouteMethods[m]),
                        solvedText.c_str(), expansions / searched, "-", "-", seconds);
        } else {
            std::printf("%-18s %11s %15.1f %19.3f %9.3f %16.2f\n", PathSearch::methodLabel(kGridrouteMethods[m]),
                        solvedText.c_str(), expansions / searched, ratioSum / solved, worst, seconds);
        }
    }
    std::printf("search time: each search's own time, added up over %d thread%s; the run took %.2f s of wall "
                "time\n",
                threads, threads == 1 ? "" : "s", wallSeconds);
    if (disagreements > 0) {
        std::printf("warning: %d results disagree with the shortest way (a path where there is none, none where "
                    "there is one, or one shorter than the shortest)\n",
                    disagreements);
    }
}

// The tiles of each scenario's start and goal (-1 off the map); what cannot be searched goes to
// `problems`.
std::vector<TilePair> tilePairs(const std::vector<Scenario>& scenarios, const TileBoard& board,
                                const BoardSource& source, ScenarioProblems& problems) {
    std::vector<TilePair> pairs;
    for (const Scenario& s : scenarios) {
        const TilePair pair{cellTile(board, source, s.startX, s.startY), cellTile(board, source, s.goalX, s.goalY)};
        pairs.push_back(pair);
        if (source.isMap) problems.checkMapSize(s, source.map.width, source.map.height);
        const std::string problem = problemOf(s, pair, board);
        if (!problem.empty()) problems.notSearchable(s, problem);
    }
    problems.finish();
    return pairs;
}

}  // namespace

int runScenarioFile(const CompareOptions& o) {
    std::vector<Scenario> all;
    std::string error;
    if (!readScenarios(o.scenarioPath, all, error)) return fail(error);
    TileBoard board;
    BoardSource source;
    if (!loadBoard(o.mazePath, static_cast<float>(o.tileSize), board, source, error)) return fail(error);
    // The CSV is opened before the searches, so that a place that cannot be written is found
    // before the long part; it takes the place of an older file only when complete.
    OutputFile csv;
    if (!o.csvPath.empty() && !csv.open(o.csvPath, error)) return fail(error);

    const std::vector<Scenario> scenarios = chosenScenarios(all, o);
    if (o.bucketGiven && scenarios.empty()) return fail(noScenarioInBuckets(all, o));
    ScenarioProblems problems(o);
    const std::vector<TilePair> pairs = tilePairs(scenarios, board, source, problems);
    const int total = static_cast<int>(pairs.size());
    const int threads = workerCount(
        board, total, o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency()));
    const BatchProgress progress(total, 1 + int(o.methods.size()), o.csvPath);
    progress(0);
    const auto begin = std::chrono::steady_clock::now();
    std::vector<PairRuns> results;
    try {
        results = runPairs(board, pairs, o.stepsPerFrame, threads, progress, o.methods);
    } catch (const std::bad_alloc&) {
        return fail("out of memory for the boards of " + std::to_string(threads) + " threads; try --threads 1");
    }
    progress.end();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    if (!o.csvPath.empty() && !(csv.write(csvText(scenarios, results, o.methods), error) && csv.finish(error))) return fail(error);
    if (csv.onStandardOutput()) {
        // The CSV went to standard output: the report goes to standard error, so that a pipe
        // gets the CSV alone.
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }

    std::printf("%s\n", boardFacts(board, source, o.tileSize).c_str());
    std::printf("%s; %d expansions per frame\n", choiceText(o, all.size(), scenarios.size()).c_str(), o.stepsPerFrame);
    problems.printNotSearched();
    printSummary(results, o.methods, seconds, threads);
    std::printf("\n%zu scenarios in %.2f s on %d thread%s\n", scenarios.size(), seconds, threads, threads == 1 ? "" : "s");
    if (!o.csvPath.empty()) std::printf("CSV: %s, %zu rows\n", o.csvPath.c_str(), scenarios.size() * o.methods.size());
    return 0;
}
