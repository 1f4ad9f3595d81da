// Speed of the eight-connected searches (searchcompare --moves 8) over whole scenario files of
// 512 x 512 sample maps (tools/octile/sample_maps.h): an open game-like map, rooms and a maze.
// In CPU time of the running thread (the machine may be shared); compare ratios within one run.
//
// BM_OctilePerExpansion/<map>/{engine,textbook}: A* octile against the textbook octile A* of
// textbook_octile.h, over every scenario of the file: the counter is ns per expansion.
// BM_OctileFile/<map>/<method>: every scenario of the file with one method: us per search.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <string>

#include "bench/textbook_octile.h"
#include "tools/octile/octile_methods.h"
#include "tools/octile/sample_maps.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct SampleFile {
    GridMap map;
    OctileGrid grid;
    std::vector<Scenario> scenarios;
};

const char* kindName(SampleKind k) { return k == SampleKind::Open ? "open" : k == SampleKind::Rooms ? "rooms" : "maze"; }

SampleFile& sampleFile(SampleKind kind) {
    static std::map<SampleKind, SampleFile> files;
    SampleFile& f = files[kind];
    if (f.scenarios.empty()) {
        f.map = sampleMap(kind, 512, 512, 1);
        f.grid = octileGrid(f.map);
        f.scenarios = sampleScenarios(f.map, std::string(kindName(kind)) + ".map", 2000, 1);
    }
    return f;
}

void perExpansion(benchmark::State& state, SampleKind kind, bool engine) {
    SampleFile& f = sampleFile(kind);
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

void wholeFile(benchmark::State& state, SampleKind kind, int method) {
    SampleFile& f = sampleFile(kind);
    OctileSearch search(f.grid);
    double seconds = 0;
    long expansions = 0, searches = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        for (const Scenario& s : f.scenarios) {
            const OctileRun run =
                kOctileMethods[method].search(search, f.grid.cell(s.startX, s.startY), f.grid.cell(s.goalX, s.goalY));
            expansions += run.expansions;
        }
        const double spent = threadSeconds() - begin;
        state.SetIterationTime(spent);
        seconds += spent;
        searches += long(f.scenarios.size());
    }
    state.counters["us_per_search"] = seconds * 1e6 / double(searches);
    state.counters["expansions"] = double(expansions) / double(searches);
    state.counters["scenarios"] = double(f.scenarios.size());
}

void registerAll() {
    for (SampleKind kind : {SampleKind::Open, SampleKind::Rooms, SampleKind::Maze}) {
        const std::string name = kindName(kind);
        for (bool engine : {true, false}) {
            benchmark::RegisterBenchmark(("BM_OctilePerExpansion/" + name + (engine ? "/engine" : "/textbook")).c_str(),
                                         perExpansion, kind, engine)
                ->UseManualTime()
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
        }
        for (int method : {1, 2}) {
            std::string label = kOctileMethods[method].label;
            for (char& c : label) c = c == ' ' ? '_' : c;
            benchmark::RegisterBenchmark(("BM_OctileFile/" + name + "/" + label).c_str(), wholeFile, kind, method)
                ->UseManualTime()
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
        }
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
