// A scenario batch (searchcompare --scen) is one path for both move sets: scenario_batch.cpp reads
// the files, chooses the scenarios, shares the work out over the threads, shows the progress,
// writes the CSV and prints the report. A move set supplies only what differs, through
// BatchMoveSet: how it loads a map, why a scenario cannot be searched on it, how it runs its
// methods, its CSV fields and its summary table. gridroute_batch.cpp is --moves 4 (gridroute's
// board and methods), octile_batch.cpp --moves 8 (the map's own cells).
//
// To add a method to a move set, add it to that set's method table (kSearchMethods in
// pathsearch/, kOctileMethods in octile/) and to methodNames (method_choice.cpp): the batch, the
// CSV and the summaries go by the tables.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/mapkit/scenarios.h"
#include "tools/searchcompare/compare_options.h"
#include "tools/searchcompare/report_lines.h"

// How a method's result stands against the scenario file's optimal length.
enum class FileMatch { None, Yes, No };

// One scenario searched with one method: the figures both move sets report.
struct MethodFigures {
    bool found = false;
    long long expansions = 0;
    long long generated = 0;  // nodes put on the open list
    double microseconds = 0;
    FileMatch match = FileMatch::None;
};

class BatchMoveSet {
public:
    explicit BatchMoveSet(const CompareOptions& options) : options_(options) {}
    virtual ~BatchMoveSet() = default;

    // The label of a method: an index into the move set's method table.
    virtual std::string methodLabel(int method) const = 0;

    // Reads the map at `path` (and builds what the searches need); false with one line in `error`.
    virtual bool load(const std::string& path, std::string& error) = 0;
    // The report's first line: the map and how it is searched.
    virtual std::string mapFacts() const = 0;
    // What the report's scenario line ends with ("; 2 expansions per frame"), "" for nothing.
    virtual std::string choiceSuffix() const { return ""; }
    // Cell (x, y) of the map loaded, as a search's end.
    enum class Cell { Free, Blocked, OffMap };
    virtual Cell cell(int x, int y) const = 0;

    // Memory each worker thread takes for its searches, in bytes.
    virtual size_t bytesPerWorker() const = 0;
    // Passes over all the scenarios the run makes: one per method, and any before them.
    virtual int passes(const std::vector<int>& methods) const = 0;
    // Searches every scenario of `scenarios` whose `searchable` flag is set with each method of
    // `methods`, on `workers` threads; progress(searches done over all passes, pass after pass).
    // May throw std::bad_alloc before any search.
    virtual void run(const std::vector<Scenario>& scenarios, const std::vector<char>& searchable,
                     const std::vector<int>& methods, int workers, const std::function<void(int)>& progress) = 0;

    // After run: scenario i's figures with method `method`.
    virtual MethodFigures figures(size_t i, int method) const = 0;
    // The move set's own CSV columns, the first ones, with the time; then its fields of a row.
    virtual std::string csvHeader() const = 0;
    virtual std::string csvFields(size_t i, int method) const = 0;
    // Columns after the ones both sets have (map, match, generated): ",a,b" and their fields.
    virtual std::string csvTailHeader() const { return ""; }
    virtual std::string csvTail(size_t, int) const { return ""; }
    // The summary table and what the move set says with it, on standard output; `threads` and
    // `wallSeconds` for the time line.
    virtual void printSummary(const std::vector<int>& methods, int threads, double wallSeconds) const = 0;
    // After the report: what the move set says on standard error about results that disagree
    // with the file. True when they fail the run.
    virtual bool reportDisagreements(const std::vector<Scenario>&, const std::vector<int>&,
                                     const CompareOptions&) const {
        return false;
    }

protected:
    const CompareOptions& options_;  // the run's, with its scenario file and map
    const std::vector<Scenario>* scenarios_ = nullptr;  // those of the last run(), outliving it
};

std::unique_ptr<BatchMoveSet> gridrouteMoveSet(const CompareOptions& options);  // --moves 4
std::unique_ptr<BatchMoveSet> octileMoveSet(const CompareOptions& options);     // --moves 8

// "search time: each search's own time, added up over N threads; the run took S s of wall time"
void printSearchTimeLine(int threads, double wallSeconds);
