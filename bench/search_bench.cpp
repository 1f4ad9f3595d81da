// Speed of the search and of the board build.
//
// BM_Search/<method>/<tiles>/{index,scan}: one full search from corner tile 0 to the opposite
// corner of an open board, picking through the open-tile index or by scanning the whole board.
// Only the steps are timed, in CPU time of the running thread (the machine may be shared);
// the restart before each search (a board reset) is not timed.
// BM_ShortSearch/<method>/262144/{changed,alltiles}: a search between two tiles five apart
// across and five down on a 512 x 512 board, whole, with its init and the two board resets
// before it; the resets clear the changed tiles or repaint every tile.
// BM_PerExpansion/<method>/<map>/{engine,textbook}: time per expanded tile by gridroute's engine
// (for each search its restart and its steps to the end, stepsPerFrame unlimited; the reset
// before it is not timed) and by the textbook search in textbook_search.h on the same cells.
// Maps (see MapKind): <columns>x<rows> random ones (a quarter of the cells blocked, seeded) and
// maze511, a field-like maze of two-cell corridors at tile size 0.5, each searched once from a
// tile near the first corner to the reachable tile farthest from it; rooms512 and lakes193x194,
// samplemaps' rooms and lakes, each searched over its whole scenario file. Counters:
// ns_per_expansion, and expansions per search; the ratio of the two ns_per_expansion figures
// is what to compare.
// BM_BoardBuild/{range,alltiles}: the board build over a maze of a few thousand wall
// triangles at tile size 0.25, with the range blocking pass and with the all-tiles pass.
#include "assets/obj_model.h"
#include "assets/triangle_model.h"
#include "core/quiet_stream.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "bench/textbook_search.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/search_runs.h"
#include "tools/mazekit/maze_grid.h"
#include "tools/mazekit/random.h"
#include "tools/samplemaps/sample_maps.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// An open board of side x side tiles at tile size 1: one triangle above the blocking height
// sets the extent.
void buildOpenBoard(TileBoard& board, int side) {
    float far = float(side - 2) + 0.5f - 0.001f;
    TriangleModel m;
    m.addTriangle({far, 5.0f, far}, {far, 5.0f, far}, {far, 5.0f, far});
    QuietStream quiet;
    board.console = &quiet;
    board.build(m.get(), 1.0f, SearchStyle::Gridroute);
    board.console = &std::cout;
}

// The open board of the last side asked for, built once per side.
TileBoard& openBoard(int side) {
    static TileBoard board;
    static int builtSide = 0;
    if (builtSide != side) {
        buildOpenBoard(board, side);
        builtSide = side;
    }
    return board;
}

void searchBench(benchmark::State& state, SearchMethod method, int side, bool useIndex) {
    TileBoard& board = openBoard(side);
    PathSearch search(SearchStyle::Gridroute);
    search.useOpenIndex = useIndex;
    search.method = method;
    int goal = board.tileCount() - 1;
    QuietStream quiet;
    search.console = &quiet;
    search.init(board, 0, goal);
    search.setGoal(goal);
    long expansions = 0;
    for (auto _ : state) {
        search.restartAt(0);
        search.stepsPerFrame = INT_MAX;
        double begin = threadSeconds();
        while (search.running) {
            search.step();
        }
        state.SetIterationTime(threadSeconds() - begin);
        for (int i = 0; i < board.tileCount(); ++i) expansions += board.tiles[i].closed;
    }
    state.counters["tiles"] = double(board.tileCount());
    state.counters["expanded"] = double(expansions) / double(state.iterations());
}

// A short search, as a batch of scenarios runs thousands of them: start and goal a few tiles
// apart near the middle of an open side x side board, timed whole, from a fresh PathSearch's
// init through the new goal and start (each clears the board of the search before) to the
// goal. The reset scope picks the changed-tiles reset or the repaint of every tile.
void shortSearchBench(benchmark::State& state, SearchMethod method, int side, ResetScope scope) {
    TileBoard& board = openBoard(side);
    board.resetScope = scope;
    int middle = (side / 2) * side + side / 2;
    int start = middle - 3 * side - 2;
    int goal = middle + 2 * side + 3;
    QuietStream quiet;
    int pathTiles = 0;
    for (auto _ : state) {
        PathSearch search(SearchStyle::Gridroute);
        search.console = &quiet;
        search.method = method;
        search.stepsPerFrame = INT_MAX;
        search.init(board, 0, 0);
        search.setGoal(goal);
        search.restartAt(start);
        while (search.running) {
            search.step();
        }
        pathTiles = search.pathTiles;
    }
    state.counters["tiles"] = double(board.tileCount());
    state.counters["path"] = double(pathTiles);
}

// A grid maze of cells x cells rooms, 2 units each, whose walls are upright quads (two
// triangles); a random third of the inner walls is left out.
void buildMaze(TriangleModel& m, int cells) {
    std::mt19937 rng(12345);
    auto wall = [&](float x0, float z0, float x1, float z1) {
        m.addTriangle({x0, 0.0f, z0}, {x1, 0.0f, z1}, {x1, 2.0f, z1});
        m.addTriangle({x0, 0.0f, z0}, {x1, 2.0f, z1}, {x0, 2.0f, z0});
    };
    for (int r = 0; r <= cells; ++r) {
        for (int c = 0; c <= cells; ++c) {
            bool border = r == 0 || r == cells || c == 0 || c == cells;
            if (c < cells && (border || rng() % 3 != 0)) {
                wall(2.0f * c, 2.0f * r, 2.0f * (c + 1), 2.0f * r);
            }
            if (r < cells && (border || rng() % 3 != 0)) {
                wall(2.0f * c, 2.0f * r, 2.0f * c, 2.0f * (r + 1));
            }
        }
    }
}

void buildBench(benchmark::State& state, BlockingPass pass) {
    static TriangleModel maze;
    if (maze.faces.empty()) buildMaze(maze, 40);
    const ObjModel& model = maze.get();
    QuietStream quiet;
    TileBoard board;
    board.console = &quiet;
    for (auto _ : state) {
        board.build(model, 0.25f, SearchStyle::Gridroute, pass);
        benchmark::DoNotOptimize(board.tiles);
    }
    int blocked = 0;
    for (int i = 0; i < board.tileCount(); ++i) blocked += board.tiles[i].blocked;
    state.counters["triangles"] = double(model.totalFaceCount);
    state.counters["tiles"] = double(board.tileCount());
    state.counters["blocked"] = double(blocked);
}

// The maps of the per-expansion benchmarks, each on gridroute's board (one tile per cell):
//  - Random: columns x rows cells, a quarter blocked at random (seeded), tile size 1;
//  - Maze: a field-like map: a perfect maze of corridors two cells wide between walls one cell
//    thick (170 x 170 maze cells, 511 x 511 map cells), its dead ends opened up with a few
//    hundred loops, at the tile size 0.5 the tools' benchmark runs use. Its searches are long and
//    most neighbours of an expanded tile are walls.
// Each of these is searched once, from a start near the first corner to the reachable tile
// farthest from it. The sample maps (tools/samplemaps/sample_maps.h, seed 1) are searched over their
// whole scenario file, at tile size 1, as searchcompare runs them:
//  - Rooms: samplemaps' rooms, 512 x 512 cells: square rooms joined by doors;
//  - Lakes: samplemaps' lakes, 193 x 194 cells: open ground around lakes with ragged shores.
// On these the open set is wide and breadth first's lowest open index jumps across the map.
enum class MapKind { Random, Maze, Rooms, Lakes };

GridMap mazeMap(int mazeCells, int corridor) {
    MazeGrid maze(mazeCells, mazeCells);
    MazeRandom random(20261213);
    maze.carveDepthFirst(random, MazeCell{0, 0});
    maze.addLoops(random, mazeCells * mazeCells / 64);
    const int pitch = corridor + 1;
    GridMap map;
    map.width = map.height = mazeCells * pitch + 1;
    map.blocked.assign(size_t(map.width) * size_t(map.height), 1);
    auto clear = [&](int x, int y) { map.blocked[size_t(y) * size_t(map.width) + size_t(x)] = 0; };
    for (int cz = 0; cz < mazeCells; ++cz) {
        for (int cx = 0; cx < mazeCells; ++cx) {
            const int x0 = cx * pitch + 1, y0 = cz * pitch + 1;
            for (int dy = 0; dy < corridor; ++dy) {
                for (int dx = 0; dx < corridor; ++dx) clear(x0 + dx, y0 + dy);
                // The openings to the east and south neighbours.
                if (cx + 1 < mazeCells && maze.isOpenBetween({cx, cz}, {cx + 1, cz})) clear(x0 + corridor, y0 + dy);
                if (cz + 1 < mazeCells && maze.isOpenBetween({cx, cz}, {cx, cz + 1})) clear(x0 + dy, y0 + corridor);
            }
        }
    }
    return map;
}

// A map's board and the searches to run on it: (start, goal) tiles.
struct MapBoard {
    TileBoard board;
    std::vector<std::pair<int, int>> searches;
};

struct MapCase {
    MapKind kind;
    int columns, rows;
    const char* name;
};

MapBoard& mapBoard(const MapCase& c) {
    static std::map<std::string, MapBoard> boards;
    MapBoard& b = boards[c.name];
    if (!b.searches.empty()) return b;
    GridMap map;
    switch (c.kind) {
        case MapKind::Maze: map = mazeMap(170, 2); break;
        case MapKind::Rooms: map = sampleMap(SampleKind::Rooms, c.columns, c.rows, 1); break;
        case MapKind::Lakes: map = sampleMap(SampleKind::Lakes, c.columns, c.rows, 1); break;
        case MapKind::Random: {
            map.width = c.columns;
            map.height = c.rows;
            map.blocked.resize(size_t(c.columns) * size_t(c.rows));
            std::mt19937 rng(unsigned(c.columns * 7919 + c.rows));
            for (unsigned char& cell : map.blocked) cell = rng() % 4 == 0 ? 1 : 0;
            break;
        }
    }
    BoardSource source;
    source.path = "benchmark map";
    std::string error;
    if (!buildMapBoard(map, c.kind == MapKind::Maze ? 0.5f : 1.0f, b.board, source, error)) {
        std::cerr << error << std::endl;
        std::exit(1);
    }
    if (c.kind == MapKind::Rooms || c.kind == MapKind::Lakes) {
        // The sample's scenario file, as samplemaps writes it (2000 asked for, seed 1).
        for (const Scenario& s : sampleScenarios(map, std::string(c.name) + ".map", 2000, 1)) {
            b.searches.push_back({source.cellTile(s.startX, s.startY), source.cellTile(s.goalX, s.goalY)});
        }
        return b;
    }
    // The start: the free cell nearest the first corner (along the diagonal) from which at
    // least half the free tiles can be reached; the goal: the reachable tile farthest from it.
    const int free = freeTileCount(b.board);
    for (int d = 0; d < map.width && d < map.height && b.searches.empty(); ++d) {
        const int t = source.cellTile(d, d);
        if (b.board.tiles[t].blocked) continue;
        std::vector<int> distance = tileDistances(b.board, t);
        int reached = 0, far = t;
        for (int i = 0; i < int(distance.size()); ++i) {
            if (distance[size_t(i)] < 0) continue;
            ++reached;
            if (distance[size_t(i)] > distance[size_t(far)]) far = i;
        }
        if (2 * reached > free) b.searches.push_back({t, far});
    }
    return b;
}

void perExpansionEngine(benchmark::State& state, SearchMethod method, const MapCase& c) {
    MapBoard& b = mapBoard(c);
    QuietStream quiet;
    PathSearch search(SearchStyle::Gridroute);
    search.console = &quiet;
    search.method = method;
    search.stepsPerFrame = INT_MAX;
    search.init(b.board, 0, 0);
    double seconds = 0;
    long expansions = 0;
    for (auto _ : state) {
        double spent = 0;
        for (const auto& [start, goal] : b.searches) {
            search.setGoal(goal);  // clears the last search's marks, not timed
            const double begin = threadSeconds();
            search.restartAt(start);
            search.finish();
            spent += threadSeconds() - begin;
            expansions += search.expansions;
        }
        state.SetIterationTime(spent);
        seconds += spent;
    }
    state.counters["ns_per_expansion"] = seconds * 1e9 / double(expansions);
    state.counters["expansions"] = double(expansions) / double(state.iterations()) / double(b.searches.size());
    state.counters["searches"] = double(b.searches.size());
}

void perExpansionTextbook(benchmark::State& state, TextbookMethod method, const MapCase& c) {
    MapBoard& b = mapBoard(c);
    std::vector<unsigned char> blocked(size_t(b.board.tileCount()));
    for (int t = 0; t < b.board.tileCount(); ++t) blocked[size_t(t)] = b.board.tiles[t].blocked ? 1 : 0;
    TextbookSearch search(b.board.lastColumn + 1, b.board.lastRow + 1, std::move(blocked));
    double seconds = 0;
    long expansions = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        for (const auto& [start, goal] : b.searches) expansions += search.run(method, start, goal);
        const double spent = threadSeconds() - begin;
        state.SetIterationTime(spent);
        seconds += spent;
    }
    state.counters["ns_per_expansion"] = seconds * 1e9 / double(expansions);
    state.counters["expansions"] = double(expansions) / double(state.iterations()) / double(b.searches.size());
    state.counters["searches"] = double(b.searches.size());
}

const char* methodName(SearchMethod m) {
    switch (m) {
        case BreadthFirst: return "BreadthFirst";
        case Dijkstra: return "Dijkstra";
        case AStarManhattan: return "AStarManhattan";
        case AStarBreakingTies: return "AStarBreakingTies";
    }
    return "";
}

void registerAll() {
    struct Size {
        int side;
        const char* tiles;
    } sizes[] = {{100, "10000"}, {316, "100000"}, {1000, "1000000"}};
    const SearchMethod methods[] = {BreadthFirst, Dijkstra, AStarManhattan, AStarBreakingTies};
    for (const Size& size : sizes) {
        for (SearchMethod m : methods) {
            std::string base = std::string("BM_Search/") + methodName(m) + "/" + size.tiles;
            benchmark::RegisterBenchmark((base + "/index").c_str(), searchBench, m, size.side, true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            // The scan costs tiles x expansions; it is run only where that stays within a
            // few seconds: every method at 10k tiles, and A* Breaking Ties, which expands
            // little more than the path, at 100k.
            bool scanFeasible = size.side <= 100 || (m == AStarBreakingTies && size.side <= 316);
            if (scanFeasible) {
                benchmark::RegisterBenchmark((base + "/scan").c_str(), searchBench, m, size.side, false)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (SearchMethod m : methods) {
        std::string base = std::string("BM_ShortSearch/") + methodName(m) + "/262144";
        benchmark::RegisterBenchmark((base + "/changed").c_str(), shortSearchBench, m, 512,
                                     ResetScope::ChangedTiles)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "/alltiles").c_str(), shortSearchBench, m, 512,
                                     ResetScope::AllTiles)
            ->Unit(benchmark::kMicrosecond);
    }
    struct {
        SearchMethod engine;
        TextbookMethod textbook;
    } const pairs[] = {{BreadthFirst, TextbookMethod::BreadthFirst},
                       {Dijkstra, TextbookMethod::Dijkstra},
                       {AStarManhattan, TextbookMethod::AStarManhattan}};
    static const MapCase maps[] = {{MapKind::Random, 512, 512, "512x512"},
                                   {MapKind::Random, 193, 194, "193x194"},
                                   {MapKind::Maze, 511, 511, "maze511"},
                                   {MapKind::Rooms, 512, 512, "rooms512"},
                                   {MapKind::Lakes, 193, 194, "lakes193x194"}};
    for (const MapCase& map : maps) {
        for (const auto& p : pairs) {
            std::string base = std::string("BM_PerExpansion/") + methodName(p.engine) + "/" + map.name;
            benchmark::RegisterBenchmark((base + "/engine").c_str(), perExpansionEngine, p.engine, map)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((base + "/textbook").c_str(), perExpansionTextbook, p.textbook, map)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_BoardBuild/range", buildBench, BlockingPass::TileRange)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BoardBuild/alltiles", buildBench, BlockingPass::AllTiles)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
