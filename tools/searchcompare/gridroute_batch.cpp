// --moves 4 in a scenario batch: gridroute's board over the maze and its methods (kGridrouteMethods),
// each scenario measured against the shortest four-connected way.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/searchcompare/batch_move_set.h"
#include "tools/searchcompare/scenario_batch.h"
#include "tools/searchcompare/tile_choice.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/pair_runs.h"

namespace {

// Four-connected moves on gridroute's board; results are kept per scenario and indexed by method
// number into kGridrouteMethods.
class GridrouteMoveSet : public BatchMoveSet {
public:
    using BatchMoveSet::BatchMoveSet;

    std::string methodLabel(int method) const override { return PathSearch::methodLabel(kGridrouteMethods[method]); }

    bool load(const std::string& path, std::string& error) override {
        // The tile size is handed to the loader as a float.
        return loadBoard(path, static_cast<float>(options_.tileSize), board_, source_, error);
    }
    std::string mapFacts() const override { return boardFacts(board_, source_, options_.tileSize); }
    std::string choiceSuffix() const override {
        return "; " + std::to_string(options_.stepsPerFrame) + " expansions per frame";
    }
    // A position that maps to no tile (a negative index) is off the map; otherwise the tile's
    // blocked flag decides.
    Cell cell(int x, int y) const override {
        const int tile = cellTile(board_, source_, x, y);
        return tile < 0 ? Cell::OffMap : board_.tiles[tile].blocked ? Cell::Blocked : Cell::Free;
    }

    size_t bytesPerWorker() const override { return runnerBytes(board_); }
    // The shortest ways first, then a pass per method.
    int passes(const std::vector<int>& methods) const override { return 1 + static_cast<int>(methods.size()); }
    void run(const std::vector<Scenario>& scenarios, const std::vector<char>& searchable, const std::vector<int>& methods,
             int workers, const std::function<void(int)>& progress) override {
        std::vector<TilePair> pairs;
        for (size_t i = 0; i < scenarios.size(); ++i) {
            const Scenario& s = scenarios[i];
            // Every scenario gets a pair, an empty one when it cannot be searched, so results_[i]
            // always lines up with scenario i.
            if (searchable[i])
                pairs.push_back({cellTile(board_, source_, s.startX, s.startY), cellTile(board_, source_, s.goalX, s.goalY)});
            else
                pairs.push_back({});
        }
        results_ = runPairs(board_, pairs, options_.stepsPerFrame, workers, progress, methods);
        // The scenarios are kept by pointer for csvFields, so the caller's vector must outlive
        // later calls.
        scenarios_ = &scenarios;
    }

    MethodFigures figures(size_t i, int method) const override {
        const SearchRun& run = results_[i].runs[method];
        MethodFigures f;
        f.found = run.found;
        f.expansions = run.expansions;
        f.generated = run.generated;
        // Milliseconds times 1000 gives microseconds.
        f.microseconds = run.milliseconds * 1000.0;
        return f;  // the file's lengths are for eight-connected moves: no match either way
    }
    std::string csvHeader() const override {
        return "id,bucket,start_x,start_y,goal_x,goal_y,method,found,path_tiles,shortest_tiles,expansions,frames,"
               "microseconds";
    }
    std::string csvFields(size_t i, int method) const override {
        const Scenario& s = (*scenarios_)[i];
        const SearchRun& run = results_[i].runs[method];
        std::ostringstream row;
        // The time is rounded to whole microseconds: 0.0125 ms is 12.5 µs and prints as 13.
        row << s.id << ',' << s.bucket << ',' << s.startX << ',' << s.startY << ',' << s.goalX << ',' << s.goalY << ','
            << csvField(methodLabel(method)) << ',' << (run.found ? "yes" : "no") << ',' << run.pathTiles << ','
            << results_[i].shortestTiles << ',' << run.expansions << ',' << run.frames << ','
            << std::llround(run.milliseconds * 1000.0);
        return row.str();
    }

    // The table of figures per method. Its time column adds up the searches' own times, on
    // whatever thread each ran; the run's wall time follows the table.
    void printSummary(const std::vector<int>& methods, int threads, double wallSeconds) const override {
        int searched = 0, reachable = 0;
        for (const PairRuns& r : results_) {
            searched += r.searched ? 1 : 0;
            // Reachable counts scenarios whose shortest way is at least one tile long.
            reachable += r.shortestTiles > 0 ? 1 : 0;
        }
        std::printf("shortest way: %d of %d searched scenarios have one\n\n", reachable, searched);
        std::printf("%-18s %11s %15s %19s %9s %16s\n", "method", "solved", "mean expansions", "path/shortest mean",
                    "worst", "search time (s)");
        int disagreements = 0;
        for (int m : methods) {
            int solved = 0;
            double expansions = 0, ratioSum = 0, worst = 0, seconds = 0;
            for (const PairRuns& r : results_) {
                if (!r.searched) continue;
                const SearchRun& run = r.runs[m];
                expansions += run.expansions;
                seconds += run.milliseconds / 1000.0;
                // Counted over every chosen method together, so one scenario can add several
                // disagreements.
                if (run.found != (r.shortestTiles > 0) || (run.found && run.pathTiles < r.shortestTiles))
                    ++disagreements;
                // The ratio covers only scenarios with both a found path and a shortest way: a
                // path of 12 tiles against a shortest of 10 gives 1.2.
                if (!run.found || r.shortestTiles <= 0) continue;
                ++solved;
                const double ratio = static_cast<double>(run.pathTiles) / r.shortestTiles;
                ratioSum += ratio;
                worst = std::max(worst, ratio);
            }
            const std::string label = methodLabel(m);
            const std::string solvedText = std::to_string(solved) + "/" + std::to_string(searched);
            // With nothing searched, every figure but the time is a dash. With nothing solved,
            // mean expansions are still divided over all searched scenarios.
            if (searched == 0) {
                std::printf("%-18s %11s %15s %19s %9s %16.2f\n", label.c_str(), solvedText.c_str(), "-", "-", "-",
                            seconds);
            } else if (solved == 0) {
                std::printf("%-18s %11s %15.1f %19s %9s %16.2f\n", label.c_str(), solvedText.c_str(),
                            expansions / searched, "-", "-", seconds);
            } else {
                std::printf("%-18s %11s %15.1f %19.3f %9.3f %16.2f\n", label.c_str(), solvedText.c_str(),
                            expansions / searched, ratioSum / solved, worst, seconds);
            }
        }
        printSearchTimeLine(threads, wallSeconds);
        if (disagreements > 0) {
            std::printf("warning: %d results disagree with the shortest way (a path where there is none, none where "
                        "there is one, or one shorter than the shortest)\n",
                        disagreements);
        }
    }

private:
    // Filled by load and only read afterwards, by cell, bytesPerWorker and the searches in run.
    TileBoard board_;
    BoardSource source_;
    std::vector<PairRuns> results_;
};

}  // namespace

// Builds the --moves 4 move set with the options it keeps.
std::unique_ptr<BatchMoveSet> gridrouteMoveSet(const CompareOptions& options) {
    return std::make_unique<GridrouteMoveSet>(options);
}
