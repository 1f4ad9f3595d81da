// The comparison page's engine: the eight-connected searches of `searchcompare --moves 8`
// (octile/), run in the page on a grid it draws, loads or asks for, with what each search did in
// order for the page's panels.
//
// One grid at a time, set by web_compare_set_grid (the page's own cells), web_compare_read_map
// (a benchmark .map or a text grid in the module's file system, by mapkit's readers) or
// web_compare_sample (one of samplemaps' maps). web_compare_run runs one method between two
// cells and answers its figures as one line of JSON; the trace of that run is then read from
// web_compare_trace (cell numbers y * width + x of the map).
//
// The four-connected move set is gridroute's: its board over the map as `searchcompare` builds it
// (one tile per cell), its four methods run by the tools' GridrouteRunner, two expansions a frame;
// web_compare_run4 answers searchcompare's figures, and its trace is frame by frame: the cells
// each frame reached, and the path's cells as the board shows them at the end.
//
// A batch (the page runs it in a Web Worker, on a module of its own): a map and its scenario
// file read by mapkit's readers and checked as `searchcompare --moves 8 --scen` checks them
// (web_compare_batch_load), every scenario searched with each chosen method a pass at a time, in
// pieces the worker calls between its progress reports (web_compare_batch_run), and then the
// report: the match line by the scenario file's rule (agreesWithPrinted), the summary per
// method, the means per bucket (bucketMeans) and the CSV of `searchcompare --moves 8 --scen FILE
// MAP --csv OUT` (web_compare_batch_report).
#include <array>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "octile/jump_tables.h"
#include "octile/octile_methods.h"
#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/scenarios.h"
#include "tools/outfile/output_file.h"
#include "tools/samplemaps/sample_maps.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/gridroute_runner.h"
#include "tools/searchcompare/bucket_means.h"
#include "tools/searchcompare/method_choice.h"

namespace {

struct Session {
    GridMap map;
    OctileGrid grid;
    std::unique_ptr<JumpTables> tables;  // made when a method that reads them first runs
    OctileTrace trace;
    std::vector<int> lists[5];  // expanded, generated, generatedBefore, path (every cell), frame ends
    // gridroute's board over the map, built when a four-connected search first needs it.
    std::unique_ptr<TileBoard> board;
    BoardSource source;
    std::string boardError;
};

Session session;
std::string answer;

void useMap(GridMap map) {
    session.map = std::move(map);
    session.grid = octileGrid(session.map.width, session.map.height, session.map.blocked);
    session.tables.reset();
    session.board.reset();
    for (std::vector<int>& list : session.lists) list.clear();
}

int mapCell(int gridCell) {
    return session.grid.yOf(gridCell) * session.grid.width + session.grid.xOf(gridCell);
}

// Every cell of a path given by the cells where it turns: straight or diagonal runs join them.
std::vector<int> everyCell(const std::vector<int>& turns) {
    std::vector<int> cells;
    const OctileGrid& g = session.grid;
    if (turns.empty()) return cells;
    int x = g.xOf(turns[0]), y = g.yOf(turns[0]);
    cells.push_back(y * g.width + x);
    for (size_t i = 1; i < turns.size(); ++i) {
        const int tx = g.xOf(turns[i]), ty = g.yOf(turns[i]);
        while (x != tx || y != ty) {
            x += (tx > x) - (tx < x);
            y += (ty > y) - (ty < y);
            cells.push_back(y * g.width + x);
        }
    }
    return cells;
}

// A browser's clock is coarse (Chromium's steps by 0.1 ms without cross-origin isolation): a
// search that takes less than kShortestTiming is run again until that much time has passed, and
// its time is the mean. `once` runs the search and answers its own time in microseconds.
constexpr double kShortestTiming = 2000;  // microseconds
constexpr int kMostRepeats = 1000;

template <typename Search>
double meanMicroseconds(double first, Search once) {
    if (first >= kShortestTiming) return first;
    const auto begin = std::chrono::steady_clock::now();
    int runs = 0;
    double elapsed = 0;
    do {
        once();
        ++runs;
        elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    } while (elapsed < kShortestTiming && runs < kMostRepeats);
    return elapsed / runs;
}

std::string cellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// ---- the batch ----

struct Batch {
    std::string mapName;       // the map's file name, as the CSV's map column gives it
    OctileGrid grid;
    std::unique_ptr<JumpTables> tables;
    std::unique_ptr<OctileSearch> search;  // one search for every scenario, as one worker thread has
    std::vector<Scenario> scenarios;
    std::vector<char> searchable;          // both ends are free cells of the map
    std::vector<std::array<OctileRun, kOctileMethodCount>> runs;
};

Batch batch;

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string csvField(const std::string& text) {
    return text.find_first_of(",\"") == std::string::npos ? text : "\"" + text + "\"";
}

// Scenario i's length with method k against the file's: the file's rule, to its printed precision.
bool agrees(size_t i, int k) {
    const Scenario& s = batch.scenarios[i];
    const OctileRun& run = batch.runs[i][size_t(k)];
    return run.found && agreesWithPrinted(run.length.value(), s.optimalLength, s.optimalText);
}

}  // namespace

extern "C" {

// The page's own grid: `blocked` holds width * height flags, row by row, nonzero for a wall.
int web_compare_set_grid(int width, int height, const unsigned char* blocked) {
    if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide) return 0;
    GridMap map;
    map.width = width;
    map.height = height;
    map.blocked.assign(blocked, blocked + size_t(width) * size_t(height));
    useMap(std::move(map));
    return 1;
}

// A map file in the module's file system: "" when read, else the reader's one-line message (the
// grid before stays).
const char* web_compare_read_map(const char* path) {
    GridMap map;
    if (!readGridMap(path, map, answer)) return answer.c_str();
    useMap(std::move(map));
    answer.clear();
    return answer.c_str();
}

// One of samplemaps' maps (open, rooms, maze or lakes): "" when made, else why not.
const char* web_compare_sample(const char* kind, int width, int height, int seed) {
    const std::string k = kind;
    if (k != "open" && k != "rooms" && k != "maze" && k != "lakes") {
        answer = "no sample map " + k;
        return answer.c_str();
    }
    if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide || seed < 0) {
        answer = "a sample map has 1 to " + std::to_string(kMaxMapSide) + " cells a side";
        return answer.c_str();
    }
    const SampleKind sample = k == "open" ? SampleKind::Open
                              : k == "rooms" ? SampleKind::Rooms
                              : k == "maze" ? SampleKind::Maze
                                            : SampleKind::Lakes;
    useMap(sampleMap(sample, width, height, unsigned(seed)));
    answer.clear();
    return answer.c_str();
}

int web_compare_width() { return session.map.width; }
int web_compare_height() { return session.map.height; }
// The grid's walls: width * height flags, row by row.
const unsigned char* web_compare_blocked() { return session.map.blocked.data(); }

int web_compare_method_count() { return kOctileMethodCount; }
// A method's label and short name as searchcompare prints and reads them, or "".
const char* web_compare_method_label(int k) { return k >= 0 && k < kOctileMethodCount ? kOctileMethods[k].label : ""; }
const char* web_compare_method_name(int k) { return k >= 0 && k < kOctileMethodCount ? kOctileMethods[k].name : ""; }
int web_compare_method_marks_jump_points(int k) {
    return k >= 0 && k < kOctileMethodCount && kOctileMethods[k].marksJumpPoints ? 1 : 0;
}

// Runs method k from (sx, sy) to (gx, gy). The figures are those of an untraced run, as
// searchcompare times it (the jump tables made beforehand, once per grid), its time the mean of
// repeats when it is short (meanMicroseconds); a second run records the trace, which changes
// nothing but the time. Answers a line of JSON:
// {"found":true,"length":"12.24264069","straight":6,"diagonal":3,"expansions":9,"generated":20,
//  "microseconds":1.5} or {"error":"..."} for an unknown method or a start or goal off the map or
// blocked.
const char* web_compare_run(int k, int sx, int sy, int gx, int gy) {
    const OctileGrid& g = session.grid;
    for (std::vector<int>& list : session.lists) list.clear();
    std::string error;
    if (k < 0 || k >= kOctileMethodCount) {
        error = "no method " + std::to_string(k);
    } else if (g.width == 0) {
        error = "no grid";
    } else {
        const int xs[2] = {sx, gx}, ys[2] = {sy, gy};
        const char* which[2] = {"start", "goal"};
        for (int e = 0; e < 2 && error.empty(); ++e) {
            if (!g.inside(xs[e], ys[e])) {
                error = std::string("the ") + which[e] + ", cell " + cellText(xs[e], ys[e]) + ", is not on the map";
            } else if (!g.open(xs[e], ys[e])) {
                error = std::string("the ") + which[e] + ", cell " + cellText(xs[e], ys[e]) + ", is blocked";
            }
        }
    }
    if (!error.empty()) {
        answer = "{\"error\":\"" + error + "\"}";
        return answer.c_str();
    }
    if (kOctileMethods[k].usesTables && !session.tables) session.tables = std::make_unique<JumpTables>(jumpTables(g));
    const int start = g.cell(sx, sy), goal = g.cell(gx, gy);
    OctileRun run;
    {
        OctileSearch search(g);
        if (session.tables) search.useTables(session.tables.get());
        run = search.run(k, start, goal);
        run.microseconds = meanMicroseconds(run.microseconds, [&] { search.run(k, start, goal); });
    }
    session.trace = OctileTrace();
    OctileSearch traced(g);
    if (session.tables) traced.useTables(session.tables.get());
    traced.trace = &session.trace;
    traced.run(k, start, goal);
    for (int cell : session.trace.expanded) session.lists[0].push_back(mapCell(cell));
    for (int cell : session.trace.generated) session.lists[1].push_back(mapCell(cell));
    session.lists[2] = session.trace.generatedBefore;
    session.lists[3] = everyCell(traced.path());

    char time[64];
    std::snprintf(time, sizeof time, "%.3f", run.microseconds);
    answer = std::string("{\"found\":") + (run.found ? "true" : "false") + ",\"length\":\"" +
             (run.found ? lengthText(run.length) : "") + "\",\"straight\":" + std::to_string(run.length.straight) +
             ",\"diagonal\":" + std::to_string(run.length.diagonal) +
             ",\"expansions\":" + std::to_string(run.expansions) + ",\"generated\":" + std::to_string(run.generated) +
             ",\"microseconds\":" + time + "}";
    return answer.c_str();
}

// The last run's trace: 0 the cells expanded in order, 1 the cells put on the open list in
// order, 2 per expansion the number of cells put on the open list before it, 3 every cell of
// the path from start to goal (empty when none was found). Pointers into the module's memory,
// valid until the next run or grid.
const int* web_compare_trace(int list) { return list >= 0 && list < 5 ? session.lists[list].data() : nullptr; }
int web_compare_trace_size(int list) { return list >= 0 && list < 5 ? int(session.lists[list].size()) : 0; }

// The methods of a move set (4 or 8) as searchcompare --methods names them: "label\tname\n" each.
const char* web_compare_methods(int moves) {
    answer.clear();
    for (const MethodName& m : methodNames(moves)) answer += std::string(m.label) + "\t" + m.name + "\n";
    return answer.c_str();
}

// gridroute's method k (in kGridrouteMethods order) from map cell (sx, sy) to (gx, gy) on the
// board searchcompare builds over the map, `stepsPerFrame` expansions a frame. Answers
// {"found":true,"pathTiles":40,"shortestTiles":40,"expansions":300,"frames":150,
//  "milliseconds":0.12} or {"error":"..."}. The trace: list 0 the cells reached (opened) in
// order, list 4 per frame the number of them reached by its end, list 3 the path's cells.
const char* web_compare_run4(int k, int sx, int sy, int gx, int gy, int stepsPerFrame) {
    for (std::vector<int>& list : session.lists) list.clear();
    const GridMap& map = session.map;
    std::string error;
    if (k < 0 || k >= kSearchMethodCount) error = "no method " + std::to_string(k);
    else if (map.width == 0) error = "no grid";
    else if (stepsPerFrame < 1) error = "at least one expansion a frame";
    if (error.empty() && !session.board) {
        session.board = std::make_unique<TileBoard>();
        session.source = BoardSource();
        session.source.path = "the grid";
        if (!buildMapBoard(map, 0.5f, *session.board, session.source, session.boardError)) {
            if (session.boardError.empty()) session.boardError = "no board over this grid";
        } else {
            session.boardError.clear();
        }
    }
    if (error.empty()) error = session.boardError;
    const int xs[2] = {sx, gx}, ys[2] = {sy, gy};
    const char* which[2] = {"start", "goal"};
    for (int e = 0; e < 2 && error.empty(); ++e) {
        if (!map.inside(xs[e], ys[e])) {
            error = std::string("the ") + which[e] + ", cell " + cellText(xs[e], ys[e]) + ", is not on the map";
        } else if (map.isBlocked(xs[e], ys[e])) {
            error = std::string("the ") + which[e] + ", cell " + cellText(xs[e], ys[e]) + ", is blocked";
        }
    }
    if (!error.empty()) {
        answer = "{\"error\":\"" + error + "\"}";
        return answer.c_str();
    }
    const TileBoard& board = *session.board;
    const BoardSource& source = session.source;
    const SearchMethod method = kGridrouteMethods[k];
    const int start = source.cellTile(sx, sy), goal = source.cellTile(gx, gy);
    GridrouteRunner timed(board);
    const int shortest = timed.shortestTiles(start, goal);
    SearchRun run = timed.run(method, start, goal, stepsPerFrame);
    run.milliseconds = meanMicroseconds(run.milliseconds * 1000, [&] { timed.run(method, start, goal, stepsPerFrame); }) / 1000;

    // The same search a frame at a time: the tiles each frame touched for the first time, kept
    // once the search has reached them (opened or closed).
    GridrouteRunner traced(board);
    traced.begin(method, start, goal, stepsPerFrame);
    const TileBoard& b = traced.board();
    std::vector<unsigned char> seen(size_t(b.tileCount()), 0);
    std::vector<int> waiting;  // touched (painted) but not reached yet
    size_t looked = 0;
    auto cellOf = [&](int tile) {
        const int x = b.columnOf(tile) - b.columnOf(source.firstCellTile);
        const int y = b.rowOf(tile) - b.rowOf(source.firstCellTile);
        return map.inside(x, y) ? y * map.width + x : -1;
    };
    auto collect = [&]() {
        for (; looked < b.changedTiles.size(); ++looked) waiting.push_back(b.changedTiles[looked]);
        size_t kept = 0;
        for (int tile : waiting) {
            if (seen[size_t(tile)]) continue;
            const Tile& t = b.tiles[tile];
            if (t.open || t.closed) {
                seen[size_t(tile)] = 1;
                const int cell = cellOf(tile);
                if (cell >= 0) session.lists[0].push_back(cell);
            } else {
                waiting[kept++] = tile;
            }
        }
        waiting.resize(kept);
    };
    collect();
    while (traced.running()) {
        traced.stepFrame();
        collect();
        session.lists[4].push_back(int(session.lists[0].size()));
    }
    const float* pathColour = kGridroutePathColour;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const float* c = b.tiles[source.cellTile(x, y)].colour;
            if (c[0] == pathColour[0] && c[1] == pathColour[1] && c[2] == pathColour[2]) {
                session.lists[3].push_back(y * map.width + x);
            }
        }
    }
    char time[64];
    std::snprintf(time, sizeof time, "%.3f", run.milliseconds);
    answer = std::string("{\"found\":") + (run.found ? "true" : "false") + ",\"pathTiles\":" +
             std::to_string(run.pathTiles) + ",\"shortestTiles\":" + std::to_string(shortest) +
             ",\"expansions\":" + std::to_string(run.expansions) + ",\"frames\":" + std::to_string(run.frames) +
             ",\"milliseconds\":" + time + "}";
    return answer.c_str();
}

// ---- the batch ----

// Reads the map at mapPath and the scenario file at scenarioPath (paths in the module's file
// system, named as the user named the files) and checks them as searchcompare does before any
// search, with its messages: the scenario file read, then holding a scenario, then the map read,
// then of the size every line gives. Answers {"scenarios":N,"notSearched":K,"problems":[...],
// "note":"..."} (the first five scenarios that cannot be searched, and why; a note when the
// lines name another map) or {"error":"..."}; after an error no batch is loaded.
const char* web_compare_batch_load(const char* mapPath, const char* scenarioPath) {
    batch = Batch();
    std::string error;
    std::vector<Scenario> scenarios;
    GridMap map;
    if (!readScenarios(scenarioPath, scenarios, error)) {
        // error says why
    } else if (scenarios.empty()) {
        error = std::string(scenarioPath) + " holds no scenario, only its version line";
    } else if (!readGridMap(mapPath, map, error, MapUse::EightConnected)) {
        // error says why
    } else {
        for (const Scenario& s : scenarios) {
            if (s.mapWidth == map.width && s.mapHeight == map.height) continue;
            error = std::string(scenarioPath) + ":" + std::to_string(s.line) + ": the scenarios are for a " +
                    std::to_string(s.mapWidth) + " x " + std::to_string(s.mapHeight) + " map; " + mapPath + " is " +
                    std::to_string(map.width) + " x " + std::to_string(map.height) + " cells";
            break;
        }
    }
    if (!error.empty()) {
        answer = "{\"error\":" + jsonText(error) + "}";
        return answer.c_str();
    }
    batch.mapName = fileNameOf(mapPath);
    batch.grid = octileGrid(map.width, map.height, map.blocked);
    batch.scenarios = std::move(scenarios);
    batch.searchable.assign(batch.scenarios.size(), 0);
    batch.runs.assign(batch.scenarios.size(), {});
    int notSearched = 0;
    std::string problems, note;
    for (size_t i = 0; i < batch.scenarios.size(); ++i) {
        const Scenario& s = batch.scenarios[i];
        const int xs[2] = {s.startX, s.goalX}, ys[2] = {s.startY, s.goalY};
        const char* names[2] = {"start", "goal"};
        std::string problem;
        for (int e = 0; e < 2 && problem.empty(); ++e) {
            if (!batch.grid.inside(xs[e], ys[e])) {
                problem = std::string(names[e]) + " " + cellText(xs[e], ys[e]) + " is off the map";
            } else if (!batch.grid.open(xs[e], ys[e])) {
                problem = std::string(names[e]) + " " + cellText(xs[e], ys[e]) + " is blocked";
            }
        }
        batch.searchable[i] = problem.empty() ? 1 : 0;
        if (problem.empty()) continue;
        if (++notSearched <= 5) {
            problems += std::string(problems.empty() ? "" : ",") +
                        jsonText(std::string(scenarioPath) + ":" + std::to_string(s.line) + ": scenario " +
                                 std::to_string(s.id) + ": " + problem + "; its rows say found = no");
        }
    }
    for (const Scenario& s : batch.scenarios) {
        if (fileNameOf(s.mapFile) == batch.mapName) continue;
        note = std::string(scenarioPath) + ":" + std::to_string(s.line) + ": the scenarios name the map " + s.mapFile +
               ", not " + batch.mapName + "; searching " + mapPath;
        break;
    }
    batch.search = std::make_unique<OctileSearch>(batch.grid);
    answer = "{\"scenarios\":" + std::to_string(batch.scenarios.size()) + ",\"notSearched\":" +
             std::to_string(notSearched) + ",\"problems\":[" + problems + "],\"note\":" + jsonText(note) + "}";
    return answer.c_str();
}

// samplemaps' map and scenario file, as `samplemaps KIND WIDTH HEIGHT COUNT SEED NAME` writes
// them: NAME and NAME.scen in the module's file system, for web_compare_batch_load. "" when
// written, else why not.
const char* web_compare_batch_sample(const char* kind, int width, int height, int count, int seed, const char* name) {
    const std::string k = kind;
    if (k != "open" && k != "rooms" && k != "maze" && k != "lakes") {
        answer = "no sample map " + k;
    } else if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide || count < 0 || seed < 0) {
        answer = "a sample map has 1 to " + std::to_string(kMaxMapSide) + " cells a side, and a count and seed of 0 or more";
    } else {
        const SampleKind sample = k == "open" ? SampleKind::Open
                                  : k == "rooms" ? SampleKind::Rooms
                                  : k == "maze" ? SampleKind::Maze
                                                : SampleKind::Lakes;
        const GridMap map = sampleMap(sample, width, height, unsigned(seed));
        const std::string path = name;
        answer.clear();
        if (!writeOutputFile(path, octileMapText(map), answer) ||
            !writeOutputFile(path + ".scen",
                             scenarioFileText(sampleScenarios(map, fileNameOf(path), count, unsigned(seed))), answer)) {
            if (answer.empty()) answer = "cannot write " + path;
        }
    }
    return answer.c_str();
}

// Searches scenarios from..to-1 of the batch with method k (the ones that can be searched), each
// timed alone; the jump tables are made before the first search that reads them. Answers the
// number of scenarios done, 0 for an unknown method or without a batch.
int web_compare_batch_run(int k, int from, int to) {
    if (k < 0 || k >= kOctileMethodCount || !batch.search) return 0;
    from = std::max(0, from);
    to = std::min(to, static_cast<int>(batch.scenarios.size()));
    if (kOctileMethods[k].usesTables && !batch.tables) {
        batch.tables = std::make_unique<JumpTables>(jumpTables(batch.grid));
        batch.search->useTables(batch.tables.get());
    }
    const OctileGrid& g = batch.grid;
    for (int i = from; i < to; ++i) {
        if (!batch.searchable[size_t(i)]) continue;
        const Scenario& s = batch.scenarios[size_t(i)];
        batch.runs[size_t(i)][size_t(k)] = batch.search->run(k, g.cell(s.startX, s.startY), g.cell(s.goalX, s.goalY));
    }
    return std::max(0, to - from);
}

// The batch's report over the `count` methods in `methods` (indices into kOctileMethods, in the
// order they ran), once each has run over every scenario:
// {"matchLine":"optimal length: ...","summary":[{"method":0,"label":"Dijkstra","solved":"9/10",
//  "expansions":123.4,"meanExpansions":"123.4","seconds":"0.01"},...],"buckets":[{"method":0,
//  "label":"Dijkstra","buckets":[{"bucket":0,"scenarios":10,"searched":10,"solved":10,
//  "meanExpansions":12.5,"meanMicroseconds":3.25},...]},...],"csv":"id,bucket,..."}
// with the summary's figures and the CSV as searchcompare writes them.
const char* web_compare_batch_report(const unsigned char* methods, int count) {
    std::vector<int> chosen;
    for (int j = 0; j < count; ++j) {
        if (methods[j] < kOctileMethodCount) chosen.push_back(methods[j]);
    }
    const size_t n = batch.scenarios.size();
    int searched = 0, matches = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!batch.searchable[i]) continue;
        ++searched;
        bool all = true;
        for (int k : chosen) all = all && agrees(i, k);
        matches += all ? 1 : 0;
    }
    const int unsearched = static_cast<int>(n) - searched;
    const std::string matchLine =
        unsearched == 0 ? "optimal length: " + std::to_string(matches) + " of " + std::to_string(searched) +
                              " scenarios match the file (to its printed precision)"
                        : "optimal length: " + std::to_string(matches) + " of " + std::to_string(searched) +
                              " searched scenarios match the file (to its printed precision); " +
                              std::to_string(unsearched) + " not searched";

    std::string summary;
    for (int k : chosen) {
        int solved = 0;
        double expansions = 0, seconds = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!batch.searchable[i]) continue;
            const OctileRun& run = batch.runs[i][size_t(k)];
            solved += run.found ? 1 : 0;
            expansions += run.expansions;
            seconds += run.microseconds / 1e6;
        }
        const double mean = searched == 0 ? 0 : expansions / searched;
        summary += std::string(summary.empty() ? "" : ",") + "{\"method\":" + std::to_string(k) +
                   ",\"label\":" + jsonText(kOctileMethods[k].label) + ",\"solved\":\"" + std::to_string(solved) +
                   "/" + std::to_string(searched) + "\",\"expansions\":" + jsonNumber(mean) +
                   ",\"meanExpansions\":\"" + (searched == 0 ? "-" : fixed(mean, 1)) + "\",\"seconds\":\"" +
                   fixed(seconds, 2) + "\"}";
    }

    const std::vector<MethodBuckets> means = bucketMeans(
        batch.scenarios, chosen, [](int k) { return std::string(kOctileMethods[k].label); },
        [](size_t i, int k) {
            const OctileRun& run = batch.runs[i][size_t(k)];
            return SearchFigures{batch.searchable[i] != 0, run.found, double(run.expansions), run.microseconds};
        });
    std::string buckets;
    for (const MethodBuckets& m : means) {
        std::string rows;
        for (const BucketMeans& b : m.buckets) {
            rows += std::string(rows.empty() ? "" : ",") + "{\"bucket\":" + std::to_string(b.bucket) +
                    ",\"scenarios\":" + std::to_string(b.scenarios) + ",\"searched\":" + std::to_string(b.searched) +
                    ",\"solved\":" + std::to_string(b.solved) + ",\"meanExpansions\":" + jsonNumber(b.meanExpansions) +
                    ",\"meanMicroseconds\":" + jsonNumber(b.meanMicroseconds) + "}";
        }
        buckets += std::string(buckets.empty() ? "" : ",") + "{\"method\":" + std::to_string(m.method) +
                   ",\"label\":" + jsonText(m.label) + ",\"buckets\":[" + rows + "]}";
    }

    // The CSV: the columns of the eight-connected batch, then the map, the match and the nodes
    // generated, then the steps of the way.
    std::string csv = "id,bucket,start_x,start_y,goal_x,goal_y,method,found,length,file_optimal,expansions,"
                      "microseconds,map,match,generated,straight,diagonal\n";
    const std::string map = csvField(batch.mapName);
    for (size_t i = 0; i < n; ++i) {
        const Scenario& s = batch.scenarios[i];
        for (int k : chosen) {
            const OctileRun& run = batch.runs[i][size_t(k)];
            const char* match = !batch.searchable[i] ? "" : agrees(i, k) ? "yes" : "no";
            csv += std::to_string(s.id) + ',' + std::to_string(s.bucket) + ',' + std::to_string(s.startX) + ',' +
                   std::to_string(s.startY) + ',' + std::to_string(s.goalX) + ',' + std::to_string(s.goalY) + ',' +
                   csvField(kOctileMethods[k].label) + ',' + (run.found ? "yes" : "no") + ',' +
                   (run.found ? lengthText(run.length) : "") + ',' + s.optimalText + ',' +
                   std::to_string(run.expansions) + ',' + fixed(run.microseconds, 3) + ',' + map + ',' + match + ',' +
                   std::to_string(run.generated) +
                   (run.found ? "," + std::to_string(run.length.straight) + "," + std::to_string(run.length.diagonal)
                              : std::string(",,")) +
                   '\n';
        }
    }
    answer = "{\"matchLine\":" + jsonText(matchLine) + ",\"summary\":[" + summary + "],\"buckets\":[" + buckets +
             "],\"csv\":" + jsonText(csv) + "}";
    return answer.c_str();
}

}  // extern "C"
