// Speed of one scenario of a batch run (searchcompare --scen): the shortest way and the four
// methods between two cells of a 512 x 512 map with a quarter of its cells blocked, on one
// GridrouteRunner, as a worker runs them. In CPU time of the running thread (the machine may be
// shared).
//
// BM_Scenario/<distance>: start and goal <distance> cells apart along a free row through the
// centre. At distance 0 the time is the fixed cost of a scenario, what every one pays whatever its
// length. (gridroute's breadth first and Dijkstra take the open tile of the lowest index among
// equals, so they wander far even for a goal a few cells away.)
// BM_ShortSearch/<distance>: one A* Breaking Ties search, the short search of every batch.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "tools/mapkit/grid_map.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/gridroute_runner.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The map: every cell blocked with chance 1/4 (a fixed sequence), and a free cross through the
// centre so that start and goal are free and joined.
GridMap randomMap(int side) {
    GridMap map;
    map.width = map.height = side;
    map.blocked.assign(static_cast<size_t>(side) * side, 0);
    unsigned state = 1;
    for (unsigned char& cell : map.blocked) {
        state = state * 1103515245u + 12345u;
        cell = ((state >> 16) & 3) == 0 ? 1 : 0;
    }
    for (int k = 0; k < side; ++k) {
        map.blocked[static_cast<size_t>(side / 2) * side + k] = 0;
        map.blocked[static_cast<size_t>(k) * side + side / 2] = 0;
    }
    return map;
}

// The board over the map, built once.
const TileBoard& mapBoard(BoardSource& source) {
    static TileBoard board;
    static BoardSource built;
    if (board.tileCount() == 0) {
        std::string error;
        built.path = "random 512";
        buildMapBoard(randomMap(512), 0.5f, board, built, error);
    }
    source = built;
    return board;
}

// A runner on the 512 x 512 map with start and goal `distance` cells apart on its middle row.
struct MiddleRowSearch {
    BoardSource source;
    GridrouteRunner runner;
    int start = 0;
    int goal = 0;

    explicit MiddleRowSearch(int distance) : runner(mapBoard(source)) {
        start = source.cellTile(256 - distance / 2, 256);
        goal = source.cellTile(256 + (distance + 1) / 2, 256);
    }
};

void BM_Scenario(benchmark::State& state) {
    MiddleRowSearch s(static_cast<int>(state.range(0)));
    GridrouteRunner& runner = s.runner;
    const int start = s.start, goal = s.goal;
    for (auto _ : state) {
        const double begin = threadSeconds();
        benchmark::DoNotOptimize(runner.shortestTiles(start, goal));
        for (SearchMethod m : kGridrouteMethods) benchmark::DoNotOptimize(runner.run(m, start, goal, 2).expansions);
        state.SetIterationTime(threadSeconds() - begin);
    }
}
BENCHMARK(BM_Scenario)->Arg(0)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ShortSearch(benchmark::State& state) {
    MiddleRowSearch s(static_cast<int>(state.range(0)));
    GridrouteRunner& runner = s.runner;
    const int start = s.start, goal = s.goal;
    for (auto _ : state) {
        const double begin = threadSeconds();
        benchmark::DoNotOptimize(runner.run(AStarBreakingTies, start, goal, 2).expansions);
        state.SetIterationTime(threadSeconds() - begin);
    }
}
BENCHMARK(BM_ShortSearch)->Arg(4)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
