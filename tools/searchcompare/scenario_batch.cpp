#include "tools/searchcompare/scenario_batch.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <new>
#include <sstream>
#include <thread>

#include "tools/mapkit/scenarios.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/batch_move_set.h"
#include "tools/searchcompare/batch_progress.h"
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
    const std::unique_ptr<BatchMoveSet> set = o.moves == 8 ? octileMoveSet(o) : gridrouteMoveSet(o);
    if (!set->load(o.mazePath, error)) return fail(error);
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
        problems.checkMapSize(s, set->mapWidth(), set->mapHeight());
        const std::string problem = problemOf(*set, s);
        searchable[i] = problem.empty() ? 1 : 0;
        if (!problem.empty()) problems.notSearchable(s, problem);
    }
    problems.finish();

    const int total = static_cast<int>(scenarios.size());
    const int wanted = o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency());
    const int threads = workersFor(wanted, total, set->bytesPerWorker());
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
    std::printf("\n%zu scenarios in %.2f s on %d thread%s\n", scenarios.size(), seconds, threads, threads == 1 ? "" : "s");
    if (!o.csvPath.empty()) std::printf("CSV: %s, %zu rows\n", o.csvPath.c_str(), scenarios.size() * o.methods.size());
    std::fflush(stdout);
    const bool disagree = set->reportDisagreements(scenarios, o.methods, o);
    return disagree ? 1 : 0;
}
