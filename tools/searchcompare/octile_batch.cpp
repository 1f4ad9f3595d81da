// searchcompare --moves 8 --scen: every chosen scenario searched with every chosen eight-connected
// method, on all cores, each length checked against the file's optimal-length column. Each
// method runs over all the scenarios in a pass of its own, so that its searches start with the
// caches as its own searches leave them, and each search is timed alone.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>

#include "tools/mapkit/scenarios.h"
#include "octile/octile_methods.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/batch_progress.h"
#include "tools/searchcompare/octile_compare.h"
#include "tools/searchcompare/scenario_choice.h"
#include "tools/searchcompare/scenario_problems.h"
#include "tools/searchkit/parallel_runs.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "searchcompare: %s\n", message.c_str());
    return 1;
}

struct ScenarioRuns {
    bool searched = false;  // both ends are passable cells of the map
    OctileRun runs[kOctileMethodCount];
    int mismatch = -1;      // the first method whose length does not agree with the file; -1: all agree
};

std::string cellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Why a scenario cannot be searched; "" when both ends are passable cells.
std::string problemOf(const Scenario& s, const OctileGrid& g) {
    const int xs[2] = {s.startX, s.goalX}, ys[2] = {s.startY, s.goalY};
    const char* names[2] = {"start", "goal"};
    for (int k = 0; k < 2; ++k) {
        if (!g.inside(xs[k], ys[k])) return std::string(names[k]) + " " + cellText(xs[k], ys[k]) + " is off the map";
        if (!g.open(xs[k], ys[k])) return std::string(names[k]) + " " + cellText(xs[k], ys[k]) + " is blocked";
    }
    return "";
}

// Threads for `jobs` scenarios: at least 1, at most one per scenario, and no more than about
// 2 GB of search nodes.
int octileWorkers(const OctileGrid& g, int jobs, int wanted) {
    const size_t perWorker = g.passable.size() * 24 + 1;
    const size_t affordable = std::max<size_t>(1, (size_t(1) << 31) / perWorker);
    return int(std::max<size_t>(1, std::min({size_t(std::max(wanted, 1)), size_t(std::max(jobs, 1)), affordable})));
}

// A label as a CSV field: in double quotes when it holds a comma ("Jump point, pruned").
std::string csvField(const std::string& text) {
    return text.find_first_of(",\"") == std::string::npos ? text : "\"" + text + "\"";
}

std::string microsecondsText(double microseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", microseconds);
    return text;
}

std::string csvText(const std::vector<Scenario>& scenarios, const std::vector<ScenarioRuns>& results,
                    const std::vector<int>& methods) {
    std::ostringstream csv;
    csv << "id,bucket,start_x,start_y,goal_x,goal_y,method,found,length,file_optimal,expansions,microseconds\n";
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const Scenario& s = scenarios[i];
        for (int k : methods) {
            const OctileRun& run = results[i].runs[k];
            csv << s.id << ',' << s.bucket << ',' << s.startX << ',' << s.startY << ',' << s.goalX << ',' << s.goalY
                << ',' << csvField(kOctileMethods[k].label) << ',' << (run.found ? "yes" : "no") << ','
                << (run.found ? lengthText(run.length) : "") << ',' << s.optimalText << ',' << run.expansions << ','
                << microsecondsText(run.microseconds) << '\n';
        }
    }
    return csv.str();
}

void printSummary(const std::vector<ScenarioRuns>& results, const std::vector<int>& methods, double wallSeconds,
                  int threads) {
    int searched = 0;
    for (const ScenarioRuns& r : results) searched += r.searched ? 1 : 0;
    const int width = methodColumnWidth(methods);
    std::printf("%-*s %11s %15s %16s\n", width, "method", "solved", "mean expansions", "search time (s)");
    for (int k : methods) {
        int solved = 0;
        double expansions = 0, seconds = 0;
        for (const ScenarioRuns& r : results) {
            if (!r.searched) continue;
            solved += r.runs[k].found ? 1 : 0;
            expansions += r.runs[k].expansions;
            seconds += r.runs[k].microseconds / 1e6;
        }
        const std::string solvedText = std::to_string(solved) + "/" + std::to_string(searched);
        if (searched == 0) {
            std::printf("%-*s %11s %15s %16.2f\n", width, kOctileMethods[k].label, solvedText.c_str(), "-", seconds);
        } else {
            std::printf("%-*s %11s %15.1f %16.2f\n", width, kOctileMethods[k].label, solvedText.c_str(), expansions / searched,
                        seconds);
        }
    }
    std::printf("search time: each search's own time, added up over %d thread%s; the run took %.2f s of wall "
                "time\n",
                threads, threads == 1 ? "" : "s", wallSeconds);
}

// Names the first five scenarios whose lengths do not agree with the file, on standard error.
void reportMismatches(const std::vector<Scenario>& scenarios, const std::vector<ScenarioRuns>& results,
                      const CompareOptions& o, int mismatches, bool olderRules) {
    int shown = 0;
    for (size_t i = 0; i < scenarios.size() && shown < 5; ++i) {
        const ScenarioRuns& r = results[i];
        if (r.mismatch < 0) continue;
        ++shown;
        const Scenario& s = scenarios[i];
        const OctileRun& run = r.runs[r.mismatch];
        const std::string found = !r.searched ? "cannot search it" : run.found ? kOctileMethods[r.mismatch].label + std::string(" found ") + lengthText(run.length)
                                                         : kOctileMethods[r.mismatch].label + std::string(" found no path");
        std::fprintf(stderr, "searchcompare: %s:%d: scenario %d, %s to %s: the file says %s, %s\n",
                     o.scenarioPath.c_str(), s.line, s.id, cellText(s.startX, s.startY).c_str(),
                     cellText(s.goalX, s.goalY).c_str(), s.optimalText.c_str(), found.c_str());
    }
    if (mismatches > shown) {
        std::fprintf(stderr, "searchcompare: %d more scenario%s whose length does not match the file\n",
                     mismatches - shown, mismatches - shown == 1 ? "" : "s");
    }
    if (olderRules) {
        std::fprintf(stderr, "searchcompare: %s is headed \"version 1.0\": such files were made under other rules, so "
                     "its mismatches are reported but do not fail the run\n", o.scenarioPath.c_str());
    }
}

}  // namespace

int runOctileScenarioFile(const CompareOptions& o) {
    std::vector<Scenario> all;
    std::string error;
    if (!readScenarios(o.scenarioPath, all, error)) return fail(error);
    GridMap map;
    if (!readGridMap(o.mazePath, map, error, MapUse::EightConnected)) return fail(error);
    const OctileGrid grid = octileGrid(map.width, map.height, map.blocked);
    // Opened before the searches, so that a place that cannot be written is found first.
    OutputFile csv;
    if (!o.csvPath.empty() && !csv.open(o.csvPath, error)) return fail(error);

    const std::vector<Scenario> scenarios = chosenScenarios(all, o);
    if (o.bucketGiven && scenarios.empty()) return fail(noScenarioInBuckets(all, o));
    ScenarioProblems problems(o);
    std::vector<ScenarioRuns> results(scenarios.size());
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const Scenario& s = scenarios[i];
        problems.checkMapSize(s, map.width, map.height);
        const std::string problem = problemOf(s, grid);
        results[i].searched = problem.empty();
        if (!problem.empty()) problems.notSearchable(s, problem);
    }
    problems.finish();

    const int total = int(scenarios.size());
    const int threads =
        octileWorkers(grid, total, o.threads > 0 ? o.threads : int(std::thread::hardware_concurrency()));
    const int passes = int(o.methods.size());
    const BatchProgress progress(total, passes, o.csvPath);
    progress(0);
    OctilePreparation preparation;
    const auto begin = std::chrono::steady_clock::now();
    try {
        preparation.prepare(grid, o.methods);
        std::vector<std::unique_ptr<OctileSearch>> searches;
        for (int w = 0; w < threads; ++w) {
            searches.push_back(std::make_unique<OctileSearch>(grid));
            if (preparation.tablesMade) searches.back()->useTables(&preparation.tables);
        }
        for (int pass = 0; pass < passes; ++pass) {
            const int k = o.methods[size_t(pass)];
            runInParallel(
                total, threads,
                [&](int w, int i) {
                    const Scenario& s = scenarios[size_t(i)];
                    if (!results[size_t(i)].searched) return;
                    results[size_t(i)].runs[k] =
                        searches[size_t(w)]->run(k, grid.cell(s.startX, s.startY), grid.cell(s.goalX, s.goalY));
                },
                [&](int done) { progress(pass * total + done); });
        }
    } catch (const std::bad_alloc&) {
        return fail("out of memory for the searches of " + std::to_string(threads) + " threads; try --threads 1");
    }
    progress.end();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    int matches = 0, mismatches = 0;
    bool olderRules = false;
    for (size_t i = 0; i < scenarios.size(); ++i) {
        ScenarioRuns& r = results[i];
        const Scenario& s = scenarios[i];
        olderRules = olderRules || s.olderRules;
        r.mismatch = r.searched ? -1 : o.methods.front();
        for (size_t j = 0; j < o.methods.size() && r.mismatch < 0; ++j) {
            const int k = o.methods[j];
            const OctileRun& run = r.runs[k];
            if (!run.found || !agreesWithPrinted(run.length.value(), s.optimalLength, s.optimalText)) r.mismatch = k;
        }
        (r.mismatch < 0 ? matches : mismatches) += 1;
    }

    if (!o.csvPath.empty() && !(csv.write(csvText(scenarios, results, o.methods), error) && csv.finish(error))) return fail(error);
    if (csv.onStandardOutput()) {
        // The CSV went to standard output: the report goes to standard error.
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    std::printf("%s\n", octileMapFacts(o.mazePath, grid).c_str());
    std::printf("%s\n", choiceText(o, all.size(), scenarios.size()).c_str());
    problems.printNotSearched();
    std::printf("\n");
    printSummary(results, o.methods, seconds, threads);
    if (preparation.tablesMade) std::printf("%s\n", preparation.text(o.methods).c_str());
    std::printf("optimal length: %d of %zu scenarios match the file (to its printed precision)\n", matches,
                scenarios.size());
    std::printf("\n%zu scenarios in %.2f s on %d thread%s\n", scenarios.size(), seconds, threads, threads == 1 ? "" : "s");
    if (!o.csvPath.empty()) {
        std::printf("CSV: %s, %zu rows\n", o.csvPath.c_str(), scenarios.size() * o.methods.size());
    }
    std::fflush(stdout);
    if (mismatches > 0) reportMismatches(scenarios, results, o, mismatches, olderRules);
    return mismatches > 0 && !olderRules ? 1 : 0;
}
