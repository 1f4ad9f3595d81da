#include "tools/searchcompare/scenario_batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <thread>

#include "tools/comparepic/batch_plot.h"
#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/scenarios.h"
#include "tools/outfile/output_file.h"
#include "tools/searchcompare/batch_move_set.h"
#include "tools/searchcompare/batch_progress.h"
#include "tools/searchcompare/bucket_means.h"
#include "tools/searchcompare/scenario_choice.h"
#include "tools/searchcompare/scenario_problems.h"
#include "tools/searchkit/board_source.h"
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

std::string csvHeader(const BatchMoveSet& set) {
    return set.csvHeader() + ",map,match,generated" + set.csvTailHeader() + "\n";
}

std::string csvRows(const BatchMoveSet& set, const std::vector<Scenario>& scenarios, const std::vector<int>& methods,
                    const std::string& mapName) {
    std::ostringstream csv;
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

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The scenarios of one scenario file that run on one map: the options of that run name both.
struct MapRun {
    CompareOptions options;    // scenarioPath and mazePath are this run's
    std::vector<Scenario> all;  // the file's lines for this map
    std::vector<Scenario> chosen;
};

// The runs of a batch, file after file: every file on MAZE when it is given; otherwise each
// line on the map it names, looked up by file name in --maps or beside its file (the lines of a
// map in the order of their first line). "" or why they cannot be made (a file that cannot be
// read or holds no scenario, a map that is not there).
std::string mapRuns(const CompareOptions& o, std::vector<MapRun>& runs) {
    for (const std::string& path : o.scenarioPaths) {
        std::vector<Scenario> all;
        std::string error;
        if (!readScenarios(path, all, error)) return error;
        if (all.empty()) return path + " holds no scenario, only its version line";
        const size_t first = runs.size();
        for (const Scenario& s : all) {
            const std::string map = !o.mazePath.empty() ? o.mazePath
                                    : (o.mapsDir.empty() ? folderOf(path) : o.mapsDir) + "/" + fileNameOf(s.mapFile);
            size_t r = first;
            while (r < runs.size() && runs[r].options.mazePath != map) ++r;
            if (r == runs.size()) {
                if (o.mazePath.empty() && !std::ifstream(map).good()) {
                    return path + ":" + std::to_string(s.line) + ": its map " + fileNameOf(s.mapFile) +
                           " cannot be read in " + (o.mapsDir.empty() ? folderOf(path) : o.mapsDir) +
                           (o.mapsDir.empty() ? " (give --maps DIR where the maps are)" : "");
                }
                runs.push_back(MapRun{o, {}, {}});
                runs.back().options.scenarioPath = path;
                runs.back().options.mazePath = map;
            }
            runs[r].all.push_back(s);
        }
    }
    return "";
}

// Why the scenarios of a run cannot be searched on its map at all: the map cannot be read (for
// the move set's own searches: the eight-connected ones take maps larger than gridroute's board),
// or its size is not the one the lines give. Read before any search, for every map of the batch.
std::string mapProblem(const MapRun& run) {
    const CompareOptions& o = run.options;
    if (endsWithObj(o.mazePath)) return "";  // an OBJ maze has no cells to compare
    GridMap map;
    std::string error;
    if (!readGridMap(o.mazePath, map, error, o.moves == 8 ? MapUse::EightConnected : MapUse::Board)) return error;
    for (const Scenario& s : run.all) {
        if (s.mapWidth == map.width && s.mapHeight == map.height) continue;
        return o.scenarioPath + ":" + std::to_string(s.line) + ": the scenarios are for a " +
               std::to_string(s.mapWidth) + " x " + std::to_string(s.mapHeight) + " map; " + o.mazePath + " is " +
               std::to_string(map.width) + " x " + std::to_string(map.height) + " cells";
    }
    return "";
}

// --by-bucket: the lines under the summary: a heading, then one line per bucket and method.
void printBucketMeans(const std::vector<MethodBuckets>& means) {
    int width = 12;
    for (const MethodBuckets& m : means) width = std::max(width, static_cast<int>(m.label.size()));
    std::printf("\nper bucket: scenarios, solved of searched, mean expansions and mean search time over the "
                "searched ones\n");
    std::printf("%6s  %-*s %9s %11s %15s %14s\n", "bucket", width, "method", "scenarios", "solved",
                "mean expansions", "mean time (us)");
    // Bucket after bucket, the methods in their order within each.
    std::map<int, std::vector<std::pair<const MethodBuckets*, const BucketMeans*>>> rows;
    for (const MethodBuckets& m : means) {
        for (const BucketMeans& b : m.buckets) rows[b.bucket].push_back({&m, &b});
    }
    for (const auto& entry : rows) {
        for (const auto& row : entry.second) {
            const BucketMeans& b = *row.second;
            const std::string solved = std::to_string(b.solved) + "/" + std::to_string(b.searched);
            if (b.searched == 0) {
                std::printf("%6d  %-*s %9d %11s %15s %14s\n", b.bucket, width, row.first->label.c_str(), b.scenarios,
                            solved.c_str(), "-", "-");
            } else {
                std::printf("%6d  %-*s %9d %11s %15.1f %14.3f\n", b.bucket, width, row.first->label.c_str(),
                            b.scenarios, solved.c_str(), b.meanExpansions, b.meanMicroseconds);
            }
        }
    }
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
    std::vector<MapRun> runs;
    std::string error = mapRuns(o, runs);
    if (!error.empty()) return fail(error);
    // Every map is read and checked before any search.
    for (const MapRun& run : runs) {
        error = mapProblem(run);
        if (!error.empty()) return fail(error);
    }
    if (!o.mazePath.empty()) {
        for (const MapRun& run : runs) noteOtherMap(run.all, run.options);
    }
    // The CSV is opened before the searches, so that a place that cannot be written is found
    // before the long part; it takes the place of an older file only when complete.
    OutputFile csv;
    if (!o.csvPath.empty() && !csv.open(o.csvPath, error)) return fail(error);

    size_t chosenInAll = 0;
    for (MapRun& run : runs) {
        run.chosen = chosenScenarios(run.all, run.options);
        chosenInAll += run.chosen.size();
    }
    if (o.bucketGiven && chosenInAll == 0) return fail(noScenarioInBuckets(runs.front().all, runs.front().options));
    const int wanted = threadsWanted(o.threads);
    const bool several = runs.size() > 1;
    long long searchesInAll = 0;
    for (const MapRun& run : runs) {
        const std::unique_ptr<BatchMoveSet> set = o.moves == 8 ? octileMoveSet(o) : gridrouteMoveSet(o);
        searchesInAll += static_cast<long long>(run.chosen.size()) * set->passes(o.methods);
    }

    // For --plot: per method and bucket, over every map, the searched scenarios and the sums of
    // their expansions and times.
    struct PlotSums {
        int searched = 0;
        double expansions = 0, microseconds = 0;
    };
    std::map<int, std::map<int, PlotSums>> plotSums;
    std::map<int, std::string> plotLabels;

    std::string rows;
    int status = 0, threadsUsed = 1;
    long long searchesBefore = 0;
    const auto batchBegin = std::chrono::steady_clock::now();
    for (size_t r = 0; r < runs.size(); ++r) {
        const CompareOptions& ro = runs[r].options;
        const std::vector<Scenario>& scenarios = runs[r].chosen;
        if (several && scenarios.empty()) continue;
        const std::unique_ptr<BatchMoveSet> set = ro.moves == 8 ? octileMoveSet(ro) : gridrouteMoveSet(ro);
        if (!set->load(ro.mazePath, error)) return fail(error);
        ScenarioProblems problems(ro);
        std::vector<char> searchable(scenarios.size(), 0);
        for (size_t i = 0; i < scenarios.size(); ++i) {
            const std::string problem = problemOf(*set, scenarios[i]);
            searchable[i] = problem.empty() ? 1 : 0;
            if (!problem.empty()) problems.notSearchable(scenarios[i], problem);
        }
        problems.finish();

        const int total = static_cast<int>(scenarios.size());
        const int threads = workersFor(wanted, total, set->bytesPerWorker());
        threadsUsed = std::max(threadsUsed, threads);
        BatchProgress progress(total, set->passes(o.methods), o.csvPath);
        progress.map = static_cast<int>(r) + 1;
        progress.maps = static_cast<int>(runs.size());
        progress.mapName = fileNameOf(ro.mazePath);
        progress.before = searchesBefore;
        progress.overall = searchesInAll;
        progress.began = batchBegin;
        progress(0);
        const auto begin = std::chrono::steady_clock::now();
        try {
            set->run(scenarios, searchable, o.methods, threads, progress);
        } catch (const std::bad_alloc&) {
            return fail("out of memory for the searches of " + std::to_string(threads) + " threads; try --threads 1");
        }
        progress.end();
        searchesBefore += static_cast<long long>(total) * set->passes(o.methods);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

        if (rows.empty()) rows = csvHeader(*set);
        rows += csvRows(*set, scenarios, o.methods, fileNameOf(ro.mazePath));
        // With the CSV on standard output, what is printed goes to standard error (main reserved
        // standard output for it), so that a pipe gets the CSV alone.
        if (!several) {
            if (!o.csvPath.empty() && !(csv.write(rows, error) && csv.finish(error))) return fail(error);
        } else if (r > 0) {
            std::printf("\n");
        }
        std::printf("%s\n", set->mapFacts().c_str());
        std::printf("%s%s\n", choiceText(ro, runs[r].all.size(), scenarios.size()).c_str(), set->choiceSuffix().c_str());
        problems.printNotSearched();
        set->printSummary(o.methods, threads, seconds);
        if (o.byBucket || !o.plotPath.empty()) {
            const std::vector<MethodBuckets> means = bucketMeans(
                scenarios, o.methods, [&](int k) { return set->methodLabel(k); },
                [&](size_t i, int k) {
                    const MethodFigures f = set->figures(i, k);
                    return SearchFigures{searchable[i] != 0, f.found, double(f.expansions), f.microseconds};
                });
            if (o.byBucket) printBucketMeans(means);
            for (const MethodBuckets& m : means) {
                plotLabels[m.method] = m.label;
                for (const BucketMeans& b : m.buckets) {
                    PlotSums& sums = plotSums[m.method][b.bucket];
                    sums.searched += b.searched;
                    sums.expansions += b.meanExpansions * b.searched;
                    sums.microseconds += b.meanMicroseconds * b.searched;
                }
            }
        }
        if (!several) {
            std::printf("\n%zu scenarios in %.2f s on %d thread%s\n", scenarios.size(), seconds, threads,
                        threads == 1 ? "" : "s");
            if (!o.csvPath.empty()) std::printf("CSV: %s, %zu rows\n", o.csvPath.c_str(), chosenInAll * o.methods.size());
        }
        std::fflush(stdout);
        // Scenarios that could not be searched are reported and counted, under either move set,
        // and do not fail the run by themselves; results the move set finds in disagreement with
        // the file do.
        if (set->reportDisagreements(scenarios, o.methods, ro)) status = 1;
    }
    if (!o.plotPath.empty()) {
        BatchPlot plot;
        size_t mapsRun = 0;
        for (const MapRun& run : runs) mapsRun += run.chosen.empty() ? 0 : 1;
        plot.title = several ? std::to_string(mapsRun) + " maps" : fileNameOf(runs.front().options.mazePath);
        std::map<int, bool> buckets;
        for (const auto& method : plotSums) {
            for (const auto& bucket : method.second) buckets[bucket.first] = true;
        }
        for (const auto& bucket : buckets) plot.buckets.push_back(bucket.first);
        for (const int k : o.methods) {
            BatchPlotMethod line;
            line.label = plotLabels[k];
            line.colour = picturePalette(o.palette).method(k);
            for (const int bucket : plot.buckets) {
                const auto at = plotSums[k].find(bucket);
                if (at == plotSums[k].end() || at->second.searched == 0) {
                    line.expansions.emplace_back();
                    line.microseconds.emplace_back();
                    continue;
                }
                line.expansions.emplace_back(at->second.expansions / at->second.searched);
                line.microseconds.emplace_back(at->second.microseconds / at->second.searched);
            }
            plot.methods.push_back(line);
        }
        if (!writeBatchPlot(plot, o.plotPath, error)) return fail(error);
        std::printf("plot: %s\n", o.plotPath.c_str());
    }
    if (several) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - batchBegin).count();
        if (!o.csvPath.empty() && !(csv.write(rows, error) && csv.finish(error))) return fail(error);
        std::printf("\n%zu scenarios on %zu maps in %.2f s on %d thread%s\n", chosenInAll, runs.size(), seconds,
                    threadsUsed, threadsUsed == 1 ? "" : "s");
        if (!o.csvPath.empty()) std::printf("CSV: %s, %zu rows\n", o.csvPath.c_str(), chosenInAll * o.methods.size());
    }
    // A benchmark map and its scenarios without --moves: gridroute's methods are not the
    // benchmark's, and their lengths are not the file's. Said last, under the report of a run
    // that went through, so that a run that fails ends on its one line of reason.
    const std::string& maze = runs.front().options.mazePath;
    if (!o.movesGiven && maze.size() > 4 && maze.compare(maze.size() - 4, 4, ".map") == 0) {
        std::fprintf(stderr, "searchcompare: note: these are gridroute's four methods on its four-connected board; "
                             "--moves 8 runs the benchmark's own setting (eight-connected, optimal lengths)\n");
    }
    return status;
}
