// Speed of the eight-connected searches (searchcompare --moves 8) over whole scenario files of
// 512 x 512 sample maps (tools/samplemaps/sample_maps.h): an open game-like map, rooms and a maze;
// and a lake map made here (large open water-free regions between lakes with ragged shores).
// In CPU time of the running thread (the machine may be shared); compare ratios within one run.
//
// BM_OctilePerExpansion/<map>/{engine,textbook}: A* octile against the textbook octile A* of
// textbook_octile.h, over every scenario of the file: the counter is ns per expansion.
// BM_OctileFile/<map>/<method>: every scenario of the file with one method: us per search (the
// table methods read tables made beforehand, as searchcompare does).
// BM_JumpTables/<map>: making the jump tables once: the preparation the table methods need.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <map>
#include <string>

#include "tools/mazekit/random.h"

#include "bench/textbook_octile.h"
#include "octile/octile_methods.h"
#include "tools/samplemaps/sample_maps.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct SampleFile {
    GridMap map;
    OctileGrid grid;
    JumpTables tables;
    std::vector<Scenario> scenarios;
};

// The maps by name: "open", "rooms", "maze" (sample_maps.h) and "lakes".
const char* const kMapNames[] = {"open", "rooms", "maze", "lakes"};

// Lakes: a few dozen lakes, each a cluster of overlapping discs of 8 to 40 cells radius, their
// shores frayed: a cell near the edge is water or land by chance. Between them, open land.
GridMap lakeMap(int width, int height, unsigned seed) {
    GridMap m;
    m.width = width;
    m.height = height;
    m.blocked.assign(size_t(width) * size_t(height), 0);
    MazeRandom r(seed);
    for (int lake = 0; lake < 30; ++lake) {
        int cx = r.below(width), cy = r.below(height);
        for (int disc = 0; disc < 6; ++disc) {
            const int radius = 8 + r.below(33);
            for (int y = std::max(0, cy - radius - 3); y < std::min(height, cy + radius + 4); ++y) {
                for (int x = std::max(0, cx - radius - 3); x < std::min(width, cx + radius + 4); ++x) {
                    const double d = std::hypot(x - cx, y - cy) - radius;
                    if (d < -2 || (d < 3 && r.below(100) < 50)) m.blocked[size_t(y) * size_t(width) + size_t(x)] = 1;
                }
            }
            cx = std::min(width - 1, std::max(0, cx + r.below(2 * radius + 1) - radius));
            cy = std::min(height - 1, std::max(0, cy + r.below(2 * radius + 1) - radius));
        }
    }
    return m;
}

SampleFile& sampleFile(const std::string& name) {
    static std::map<std::string, SampleFile> files;
    SampleFile& f = files[name];
    if (f.scenarios.empty()) {
        f.map = name == "lakes" ? lakeMap(512, 512, 1)
                                : sampleMap(name == "open" ? SampleKind::Open : name == "rooms" ? SampleKind::Rooms : SampleKind::Maze,
                                            512, 512, 1);
        f.grid = octileGrid(f.map.width, f.map.height, f.map.blocked);
        f.tables = jumpTables(f.grid);
        f.scenarios = sampleScenarios(f.map, name + ".map", 2000, 1);
    }
    return f;
}

void perExpansion(benchmark::State& state, std::string name, bool engine) {
    SampleFile& f = sampleFile(name);
    OctileSearch search(f.grid);
    TextbookOctile textbook(f.map.width, f.map.height, f.map.blocked);
    double seconds = 0;
    long expansions = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        for (const Scenario& s : f.scenarios) {
            if (engine) {
                expansions += search.aStarOctile(f.grid.cell(s.startX, s.startY), f.grid.cell(s.goalX, s.goalY)).expansions;
            } else {
                expansions += textbook.run(s.startY * f.map.width + s.startX, s.goalY * f.map.width + s.goalX);
            }
        }
        const double spent = threadSeconds() - begin;
        state.SetIterationTime(spent);
        seconds += spent;
    }
    state.counters["ns_per_expansion"] = seconds * 1e9 / double(expansions);
    state.counters["expansions"] = double(expansions) / double(state.iterations()) / double(f.scenarios.size());
}

void wholeFile(benchmark::State& state, std::string name, int method) {
    SampleFile& f = sampleFile(name);
    OctileSearch search(f.grid);
    search.useTables(&f.tables);
    double seconds = 0;
    long expansions = 0, generated = 0, searches = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        for (const Scenario& s : f.scenarios) {
            const OctileRun run =
                kOctileMethods[method].search(search, f.grid.cell(s.startX, s.startY), f.grid.cell(s.goalX, s.goalY));
            expansions += run.expansions;
            generated += run.generated;
        }
        const double spent = threadSeconds() - begin;
        state.SetIterationTime(spent);
        seconds += spent;
        searches += long(f.scenarios.size());
    }
    state.counters["us_per_search"] = seconds * 1e6 / double(searches);
    state.counters["expansions"] = double(expansions) / double(searches);
    state.counters["generated"] = double(generated) / double(searches);
    state.counters["scenarios"] = double(f.scenarios.size());
}

void tablesOnce(benchmark::State& state, std::string name) {
    SampleFile& f = sampleFile(name);
    double seconds = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        const JumpTables made = jumpTables(f.grid);
        benchmark::DoNotOptimize(made.steps.data());
        const double spent = threadSeconds() - begin;
        state.SetIterationTime(spent);
        seconds += spent;
    }
    state.counters["us_per_map"] = seconds * 1e6 / double(state.iterations());
}

void registerAll() {
    for (const char* map : kMapNames) {
        const std::string name = map;
        for (bool engine : {true, false}) {
            if (name == "lakes") continue;
            benchmark::RegisterBenchmark(("BM_OctilePerExpansion/" + name + (engine ? "/engine" : "/textbook")).c_str(),
                                         perExpansion, name, engine)
                ->UseManualTime()
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
        }
        for (int method = 1; method < kOctileMethodCount; ++method) {
            std::string label = kOctileMethods[method].label;
            for (char& c : label) c = c == ' ' ? '_' : c == ',' ? '+' : c;
            benchmark::RegisterBenchmark(("BM_OctileFile/" + name + "/" + label).c_str(), wholeFile, name, method)
                ->UseManualTime()
                ->Iterations(method == 1 ? 1 : 5)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("BM_JumpTables/" + name).c_str(), tablesOnce, name)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
