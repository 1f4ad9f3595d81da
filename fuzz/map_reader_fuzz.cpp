// The grid map readers (benchmark .map and plain text grid) and the scenario reader on arbitrary
// text. The first byte chooses the reader, the second the tile size of the board check; the rest
// is the file's text.
//
// Every reader either succeeds with a sound result or fails with one printable line that starts
// with the file's name, leaving nothing behind. A map it reads must write back, in either form,
// to text that reads as the same map; and a small map (up to kMaxBoardCheckTiles board tiles)
// must give gridroute's board one tile per cell, blocked exactly where the map is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pathsearch/tile_board.h"
#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/scenarios.h"
#include "tools/searchkit/board_source.h"

namespace {

const long long kMaxBoardCheckTiles = 1024;

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "map_reader_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// One line of printable characters that names the file first.
void checkError(const std::string& error, const std::string& name) {
    if (error.compare(0, name.size() + 1, name + ":") != 0) finding("error without the file name", error);
    for (char c : error) {
        if (c < 0x20 || c > 0x7e) finding("error with an unprintable or line-ending character", error);
    }
}

std::string written(const GridMap& map, char wall, char free, bool header) {
    std::string text;
    if (header) {
        text = "type octile\nheight " + std::to_string(map.height) + "\nwidth " + std::to_string(map.width) + "\nmap\n";
    }
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) text += map.isBlocked(x, y) ? wall : free;
        text += '\n';
    }
    return text;
}

void checkSameMap(const GridMap& a, const GridMap& b, const char* form) {
    if (a.width != b.width || a.height != b.height || a.blocked != b.blocked) {
        finding("a map written back reads as another map", form);
    }
}

void checkMap(const GridMap& map, float tileSize) {
    if (map.width < 1 || map.height < 1 || !mapFitsBoard(map.width, map.height) ||
        map.blocked.size() != size_t(map.width) * size_t(map.height)) {
        finding("a map of impossible size", std::to_string(map.width) + " x " + std::to_string(map.height));
    }
    for (unsigned char cell : map.blocked) {
        if (cell > 1) finding("a cell neither free nor blocked", std::to_string(cell));
    }
    GridMap again;
    std::string error;
    if (!parseOctileMap(written(map, '@', '.', true), "again.map", again, error)) finding("written back as .map", error);
    checkSameMap(map, again, ".map");
    if (!parseTextGrid(written(map, '#', '.', false), "again.txt", again, error)) finding("written back as text", error);
    checkSameMap(map, again, "text grid");

    if (mapBoardTiles(map.width, map.height) > kMaxBoardCheckTiles) return;
    TileBoard board;
    BoardSource source;
    source.path = "input";
    if (!buildMapBoard(map, tileSize, board, source, error)) finding("no board of one tile per cell", error);
}

void checkScenarios(const std::vector<Scenario>& scenarios) {
    int lastLine = 1;  // the version line
    for (size_t k = 0; k < scenarios.size(); ++k) {
        const Scenario& s = scenarios[k];
        if (s.id != int(k) || s.line <= lastLine) finding("scenario ids or lines out of order", std::to_string(k));
        lastLine = s.line;
        if (s.bucket < 0 || s.mapWidth < 1 || s.mapHeight < 1 || !(s.optimalLength >= 0.0) ||
            s.optimalLength > 1.7976931348623157e308 || s.mapFile.empty()) {
            finding("a scenario field out of its range", std::to_string(k));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int reader = data[0] % 3;
    const float tileSize = 0.25f + float(data[1]) * (3.25f / 255.0f);  // gridroute's range
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string error;
    if (reader == 2) {
        std::vector<Scenario> scenarios(1);
        if (parseScenarios(text, "input.scen", scenarios, error)) {
            checkScenarios(scenarios);
        } else {
            if (!scenarios.empty()) finding("scenarios left after an error", error);
            checkError(error, "input.scen");
        }
        return 0;
    }
    GridMap map;
    map.width = 7;  // a failed read must leave the map empty
    const char* name = reader == 0 ? "input.map" : "input.txt";
    bool read = reader == 0 ? parseOctileMap(text, name, map, error) : parseTextGrid(text, name, map, error);
    if (read) {
        checkMap(map, tileSize);
    } else {
        if (map.width != 0 || map.height != 0 || !map.blocked.empty()) finding("a map left after an error", error);
        checkError(error, name);
    }
    return 0;
}
