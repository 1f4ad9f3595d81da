// --moves 8 in a scenario batch: the map's own cells searched with every chosen eight-connected
// method (kOctileMethods), each length checked against the file's optimal-length column. Each
// method runs over all the scenarios in a pass of its own, so that its searches start with the
// caches as its own searches leave them, and each search is timed alone.
#include <memory>
#include <sstream>

#include "octile/octile_methods.h"
#include "tools/mapkit/grid_map.h"
#include "tools/searchcompare/batch_move_set.h"
#include "tools/searchcompare/octile_compare.h"
#include "tools/searchcompare/scenario_batch.h"
#include "tools/searchkit/parallel_runs.h"

namespace {

// One scenario's results. runs is indexed by method number, and methods that were not chosen keep
// a default OctileRun.
struct ScenarioRuns {
    bool searched = false;  // both ends are passable cells of the map
    OctileRun runs[kOctileMethodCount];
    int mismatch = -1;      // the first method whose length does not agree with the file; -1: all agree
};

// Three decimals: 12.3456 gives "12.346".
std::string microsecondsText(double microseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", microseconds);
    return text;
}

class OctileMoveSet : public BatchMoveSet {
public:
    using BatchMoveSet::BatchMoveSet;

    std::string methodLabel(int method) const override { return kOctileMethods[method].label; }

    // The map is read for eight-connected use and turned into the grid every later search uses; a
    // failed read leaves grid_ as it was.
    bool load(const std::string& path, std::string& error) override {
        GridMap map;
        if (!readGridMap(path, map, error, MapUse::EightConnected)) return false;
        grid_ = octileGrid(map.width, map.height, map.blocked);
        return true;
    }
    std::string mapFacts() const override { return octileMapFacts(options_.mazePath, grid_); }
    // Off-grid coordinates are answered before open is asked, so open only sees coordinates inside
    // the grid.
    Cell cell(int x, int y) const override {
        return !grid_.inside(x, y) ? Cell::OffMap : grid_.open(x, y) ? Cell::Free : Cell::Blocked;
    }

    // An estimate of 24 bytes for each entry of grid_.passable, plus one so it is never zero.
    size_t bytesPerWorker() const override { return grid_.passable.size() * 24 + 1; }
    // One pass per method and no extra pass: the file's own optimal lengths serve as the
    // reference.
    int passes(const std::vector<int>& methods) const override { return static_cast<int>(methods.size()); }
    void run(const std::vector<Scenario>& scenarios, const std::vector<char>& searchable, const std::vector<int>& methods,
             int workers, const std::function<void(int)>& progress) override {
        scenarios_ = &scenarios;
        // Results are reset on every run, so the runs of a method from an earlier call are not
        // kept.
        results_.assign(scenarios.size(), ScenarioRuns());
        for (size_t i = 0; i < scenarios.size(); ++i) results_[i].searched = searchable[i] != 0;
        // The tables are made once, before any search and outside every timed search.
        preparation_.prepare(grid_, methods);
        std::vector<std::unique_ptr<OctileSearch>> searches;
        // One OctileSearch per worker, all on the same grid and, when made, on the same tables
        // held by preparation_. Each worker only uses the search object chosen by its own index w.
        for (int w = 0; w < workers; ++w) {
            searches.push_back(std::make_unique<OctileSearch>(grid_));
            if (preparation_.tablesMade) searches.back()->useTables(&preparation_.tables);
        }
        const int total = static_cast<int>(scenarios.size());
        // Methods run one after another, each over all scenarios in parallel.
        for (size_t pass = 0; pass < methods.size(); ++pass) {
            const int k = methods[pass];
            runInParallel(
                total, workers,
                [&](int w, int i) {
                    const Scenario& s = scenarios[size_t(i)];
                    if (!results_[size_t(i)].searched) return;
                    results_[size_t(i)].runs[k] =
                        searches[size_t(w)]->run(k, grid_.cell(s.startX, s.startY), grid_.cell(s.goalX, s.goalY));
                },
                [&](int done) { progress(static_cast<int>(pass) * total + done); });
        }
        // Which scenarios disagree with the file, and with which method first.
        for (size_t i = 0; i < scenarios.size(); ++i) {
            ScenarioRuns& r = results_[i];
            r.mismatch = -1;
            // Methods are checked in the order of the methods vector, stopping at the first
            // disagreement; unsearched scenarios keep -1.
            for (size_t j = 0; r.searched && j < methods.size() && r.mismatch < 0; ++j) {
                if (agreement(i, methods[j]) == FileMatch::No) r.mismatch = methods[j];
            }
        }
    }

    MethodFigures figures(size_t i, int method) const override {
        const OctileRun& run = results_[i].runs[method];
        MethodFigures f;
        f.found = run.found;
        f.expansions = run.expansions;
        f.generated = run.generated;
        f.microseconds = run.microseconds;
        // Unsearched scenarios are neither Yes nor No but None.
        f.match = results_[i].searched ? agreement(i, method) : FileMatch::None;
        return f;
    }
    std::string csvHeader() const override {
        return "id,bucket,start_x,start_y,goal_x,goal_y,method,found,length,file_optimal,expansions,microseconds";
    }
    std::string csvFields(size_t i, int k) const override {
        const Scenario& s = (*scenarios_)[i];
        const OctileRun& run = results_[i].runs[k];
        std::ostringstream row;
        row << s.id << ',' << s.bucket << ',' << s.startX << ',' << s.startY << ',' << s.goalX << ',' << s.goalY << ','
            << csvField(methodLabel(k)) << ',' << (run.found ? "yes" : "no") << ','
            << (run.found ? lengthText(run.length) : "") << ',' << s.optimalText << ',' << run.expansions << ','
            << microsecondsText(run.microseconds);
        return row.str();
    }
    std::string csvTailHeader() const override { return ",straight,diagonal"; }
    std::string csvTail(size_t i, int k) const override {
        const OctileRun& run = results_[i].runs[k];
        // Two empty fields keep the row's column count when there is no path.
        if (!run.found) return ",,";
        return "," + std::to_string(run.length.straight) + "," + std::to_string(run.length.diagonal);
    }

    void printSummary(const std::vector<int>& methods, int threads, double wallSeconds) const override {
        int searched = 0, matches = 0;
        for (const ScenarioRuns& r : results_) {
            searched += r.searched ? 1 : 0;
            // A scenario matches only when it was searched and no chosen method disagrees with the
            // file.
            matches += r.searched && r.mismatch < 0 ? 1 : 0;
        }
        std::printf("\n");
        const int width = methodColumnWidth(methods);
        std::printf("%-*s %11s %15s %16s\n", width, "method", "solved", "mean expansions", "search time (s)");
        for (int k : methods) {
            int solved = 0;
            double expansions = 0, seconds = 0;
            for (const ScenarioRuns& r : results_) {
                if (!r.searched) continue;
                // Mean expansions are divided over every searched scenario, solved or not. The
                // time column sums each search's own microseconds converted to seconds.
                solved += r.runs[k].found ? 1 : 0;
                expansions += r.runs[k].expansions;
                seconds += r.runs[k].microseconds / 1e6;
            }
            const std::string label = methodLabel(k);
            const std::string solvedText = std::to_string(solved) + "/" + std::to_string(searched);
            if (searched == 0) {
                std::printf("%-*s %11s %15s %16.2f\n", width, label.c_str(), solvedText.c_str(), "-", seconds);
            } else {
                std::printf("%-*s %11s %15.1f %16.2f\n", width, label.c_str(), solvedText.c_str(),
                            expansions / searched, seconds);
            }
        }
        printSearchTimeLine(threads, wallSeconds);
        // The preparation line appears only when some chosen method used the tables, whose making
        // is kept out of the search times.
        if (preparation_.tablesMade) std::printf("%s\n", preparation_.text(methods).c_str());
        // Scenarios not searched are neither matches nor mismatches: they are counted apart.
        const int unsearched = static_cast<int>(results_.size()) - searched;
        if (unsearched == 0) {
            std::printf("optimal length: %d of %d scenarios match the file (to its printed precision)\n", matches,
                        searched);
        } else {
            std::printf("optimal length: %d of %d searched scenarios match the file (to its printed precision); %d "
                        "not searched\n",
                        matches, searched, unsearched);
        }
    }

    // Names the first five scenarios whose lengths do not agree with the file, on standard error.
    bool reportDisagreements(const std::vector<Scenario>& scenarios, const std::vector<int>&,
                             const CompareOptions& o) const override {
        int mismatches = 0, shown = 0;
        bool olderRules = false;
        for (size_t i = 0; i < scenarios.size(); ++i) {
            olderRules = olderRules || scenarios[i].olderRules;
            mismatches += results_[i].mismatch >= 0 ? 1 : 0;
        }
        // With no mismatches nothing is printed and the run does not fail.
        if (mismatches == 0) return false;
        // At most five scenarios are named, each with its first disagreeing method. With 8
        // mismatches, five are named and the line below says "3 more scenarios"; with 6 it says "1
        // more scenario".
        for (size_t i = 0; i < scenarios.size() && shown < 5; ++i) {
            const ScenarioRuns& r = results_[i];
            if (r.mismatch < 0) continue;
            ++shown;
            const Scenario& s = scenarios[i];
            const OctileRun& run = r.runs[r.mismatch];
            const std::string label = methodLabel(r.mismatch);
            const std::string found =
                run.found ? label + " found " + lengthText(run.length) : label + " found no path";
            std::fprintf(stderr, "searchcompare: %s:%d: scenario %d, %s to %s: the file says %s, %s\n",
                         o.scenarioPath.c_str(), s.line, s.id, cellText(s.startX, s.startY).c_str(),
                         cellText(s.goalX, s.goalY).c_str(), s.optimalText.c_str(), found.c_str());
        }
        if (mismatches > shown) {
            std::fprintf(stderr, "searchcompare: %d more scenario%s whose length does not match the file\n",
                         mismatches - shown, mismatches - shown == 1 ? "" : "s");
        }
        // A single scenario under the older rules is enough for the whole report to be treated
        // that way.
        if (olderRules) {
            std::fprintf(stderr,
                         "searchcompare: %s is headed \"version 1.0\": such files were made under other rules, so "
                         "its mismatches are reported but do not fail the run\n",
                         o.scenarioPath.c_str());
        }
        // True, which fails the run, only when there are mismatches and no scenario falls under
        // the older rules.
        return !olderRules;
    }

private:
    // Scenario i's length with `method` against the file's.
    FileMatch agreement(size_t i, int method) const {
        const Scenario& s = (*scenarios_)[i];
        const OctileRun& run = results_[i].runs[method];
        // A search that finds no path gives No, never None, so it counts as a mismatch.
        // agreesWithPrinted compares the found length against the file's value to the precision it
        // was printed with.
        return run.found && agreesWithPrinted(run.length.value(), s.optimalLength, s.optimalText) ? FileMatch::Yes
                                                                                                   : FileMatch::No;
    }

    // The grid, tables and results persist between calls; scenarios_ points at the caller's
    // vector, which must outlive later figures, csvFields and agreement calls.
    OctileGrid grid_;
    OctilePreparation preparation_;
    std::vector<ScenarioRuns> results_;
};

}  // namespace

// Builds the --moves 8 move set with the options it keeps.
std::unique_ptr<BatchMoveSet> octileMoveSet(const CompareOptions& options) {
    return std::make_unique<OctileMoveSet>(options);
}
