#include "tools/searchcompare/scenario_batch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <sstream>
#include <thread>

#include "tools/mapkit/scenarios.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/batch_move_set.h"
#include "tools/searchcompare/batch_progress.h"
#include "tools/searchcompare/bucket_means.h"
#include "tools/searchcompare/scenario_choice.h"
#include "tools/searchcompare/scenario_problems.h"
#include "tools/searchkit/parallel_runs.h"

namespace {

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Why scenario s cannot be searched ("start (3, 4) is blocked"); "" when both ends are free.
std::string problemOf(const BatchMoveSet& set, const Scenario& s) {
    const int xs[2] = {s.startX, s.goalX}, ys[2] = {s.startY, s.goalY};
    const char* names[2] = {"start", "goal"};
    for (int k = 0; k < 2; ++k) {
        const BatchMoveSet::Cell c = set.cell(xs[k], ys[k]);
        if (c == BatchMoveSet::Cell::Free) continue;
        return std::string(names[k]) + " " + cellText(xs[k], ys[k]) +
               (c == BatchMoveSet::Cell::OffMap ? " is off the map" : " is blocked");
    }
    return "";
}

// Why the scenarios cannot be run on this map at all: a scenario for a map of another size;
// "" when every one is for the map's size (or the maze, an OBJ, has no cells to compare).
std::string wrongSize(const std::vector<Scenario>& all, const BatchMoveSet& set, const CompareOptions& o) {
    if (set.mapWidth() == 0) return "";
    for (const Scenario& s : all) {
        if (s.mapWidth == set.mapWidth() && s.mapHeight == set.mapHeight()) continue;
        return o.scenarioPath + ":" + std::to_string(s.line) + ": the scenarios are for a " +
               std::to_string(s.mapWidth) + " x " + std::to_string(s.mapHeight) + " map; " + o.mazePath + " is " +
               std::to_string(set.mapWidth()) + " x " + std::to_string(set.mapHeight()) + " cells";
    }
    return "";
}

// Says once, on standard error, when a scenario line names a map file other than MAP's (by file
// name: the folders the benchmark's files name are their own).
void noteOtherMap(const std::vector<Scenario>& all, const CompareOptions& o) {
    const std::string map = fileNameOf(o.mazePath);
    for (const Scenario& s : all) {
        if (fileNameOf(s.mapFile) == map) continue;
        std::fprintf(stderr, "searchcompare: warning: %s:%d: the scenarios name the map %s, not %s; searching %s\n",
                     o.scenarioPath.c_str(), s.line, s.mapFile.c_str(), map.c_str(), o.mazePath.c_str());
        return;
    }
}

// The worker threads for `wanted` (0: one per core): more than four per core are capped, with a
// note on standard error.
int threadsWanted(int wanted) {
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    if (wanted <= 0) return cores;
    if (wanted <= 4 * cores) return wanted;
    std::fprintf(stderr, "searchcompare: note: --threads %d is more than four per core on %d core%s; using %d\n",
                 wanted, cores, cores == 1 ? "" : "s", 4 * cores);
    return 4 * cores;
}

const char* matchText(FileMatch m) { return m == FileMatch::Yes ? "yes" : m == FileMatch::No ? "no" : ""; }

std::string csvText(const BatchMoveSet& set, const std::vector<Scenario>& scenarios, const std::vector<int>& methods,
                    const std::string& mapName) {
    std::ostringstream csv;
    csv << set.csvHeader() << ",map,match,generated" << set.csvTailHeader() << '\n';
    const std::string map = csvField(mapName);
    for (size_t i = 0; i < scenarios.size(); ++i) {
        for (int k : methods) {
            const MethodFigures f = set.figures(i, k);
            csv << set.csvFields(i, k) << ',' << map << ',' << matchText(f.match) << ',' << f.generated
                << set.csvTail(i, k) << '\n';
        }
    }
    return csv.str();
}

}  // namespace

std::string csvField(const std::string& text) {
    return text.find_first_of(",\"") == std::string::npos ? text : "\"" + text + "\"";
}

void printSearchTimeLine(int threads, double wallSeconds) {
    std::printf("search time: each search's own time, added up over %d thread%s; the run took %.2f s of wall "
                "time\n",
                threads, threads == 1 ? "" : "s", wallSeconds);
}

int runScenarioFile(const CompareOptions& o) {
    std::vector<Scenario> all;
    std::string error;
    if (!readScenarios(o.scenarioPath, all, error)) return fail(error);
    if (all.empty()) return fail(o.scenarioPath + " holds no scenario, only its version line");
    const std::unique_ptr<BatchMoveSet> set = o.moves == 8 ? octileMoveSet(o) : gridrouteMoveSet(o);
    if (!set->load(o.mazePath, error)) return fail(error);
    const std::string sizeProblem = wrongSize(all, *set, o);
    if (!sizeProblem.empty()) return fail(sizeProblem);
    noteOtherMap(all, o);
    // A benchmark map and its scenarios without --moves: gridroute's methods are not the
    // benchmark's, and their lengths are not the file's.
    const std::string& maze = o.mazePath;
    if (!o.movesGiven && maze.size() > 4 && maze.compare(maze.size() - 4, 4, ".map") == 0) {
        std::fprintf(stderr, "searchcompare: note: these are gridroute's four methods on its four-connected board; "
                             "--moves 8 runs the benchmark's own setting (eight-connected, optimal lengths)\n");
    }
    // The CSV is opened before the searches, so that a place that cannot be written is found
    // before the long part; it takes the place of an older file only when complete.
    OutputFile csv;
    if (!o.csvPath.empty() && !csv.open(o.csvPath, error)) return fail(error);

    const std::vector<Scenario> scenarios = chosenScenarios(all, o);
    if (o.bucketGiven && scenarios.empty()) return fail(noScenarioInBuckets(all, o));
    ScenarioProblems problems(o);
    std::vector<char> searchable(scenarios.size(), 0);
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const Scenario& s = scenarios[i];
        const std::string problem = problemOf(*set, s);
        searchable[i] = problem.empty() ? 1 : 0;
        if (!problem.empty()) problems.notSearchable(s, problem);
    }
    problems.finish();

    const int total = static_cast<int>(scenarios.size());
    const int threads = workersFor(threadsWanted(o.threads), total, set->bytesPerWorker());
    const BatchProgress progress(total, set->passes(o.methods), o.csvPath);
    progress(0);
    const auto begin = std::chrono::steady_clock::now();
    try {
        set->run(scenarios, searchable, o.methods, threads, progress);
    } catch (const std::bad_alloc&) {
        return fail("out of memory for the searches of " + std::to_string(threads) + " threads; try --threads 1");
    }
    progress.end();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    if (!o.csvPath.empty() &&
        !(csv.write(csvText(*set, scenarios, o.methods, fileNameOf(o.mazePath)), error) && csv.finish(error)))
        return fail(error);
    if (csv.onStandardOutput()) {
        // The CSV went to standard output: the report goes to standard error, so that a pipe
        // gets the CSV alone.
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    std::printf("%s\n", set->mapFacts().c_str());
    std::printf("%s%s\n", choiceText(o, all.size(), scenarios.size()).c_str(), set->choiceSuffix().c_str());
    problems.printNotSearched();
    set->printSummary(o.methods, threads, seconds);
    if (o.byBucket) {
        printBucketMeans(bucketMeans(
            scenarios, o.methods, [&](int k) { return set->methodLabel(k); },
            [&](size_t i, int k) {
                const MethodFigures f = set->figures(i, k);
                return SearchFigures{searchable[i] != 0, f.found, double(f.expansions), f.microseconds};
            }));
    }
    std::printf("\n%zu scenarios in %.2f s on %d thread%s\n", scenarios.size(), seconds, threads, threads == 1 ? "" : "s");
    if (!o.csvPath.empty()) std::printf("CSV: %s, %zu rows\n", o.csvPath.c_str(), scenarios.size() * o.methods.size());
    std::fflush(stdout);
    // Scenarios that could not be searched are reported and counted, under either move set, and
    // do not fail the run by themselves; results the move set finds in disagreement with the
    // file do.
    return set->reportDisagreements(scenarios, o.methods, o) ? 1 : 0;
}
