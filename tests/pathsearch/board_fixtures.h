// Small boards and models for the tile board and search tests.
#pragma once

#include "assets/obj_model.h"
#include "assets/triangle_model.h"
#include "core/quiet_stream.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// An ObjModel made in memory: one triangle per entry of faces, indices into vertices.
using ModelFixture = TriangleModel;

// A board of map[0].size() columns and map.size() rows with tile size ts, built from a model
// whose only triangle sets the extent and lies high enough to block nothing in the gridroute
// style. '#' in the map marks a blocked tile. In the tilewalk style free tiles get its colour.
inline void buildMapBoard(TileBoard& board, const std::vector<std::string>& map, float ts,
                          SearchStyle style) {
    int columns = int(map[0].size());
    int rows = int(map.size());
    // Extent maxima that put trunc(span / ts) at columns - 2 (rows - 2).
    float x = float(columns - 2) * ts + ts / 2.0f - 0.001f;
    float z = float(rows - 2) * ts + ts / 2.0f - 0.001f;
    ModelFixture m;
    m.addTriangle(Vector3(x, 5.0f, z), Vector3(x, 5.0f, z), Vector3(x, 5.0f, z));
    QuietStream quiet;
    std::ostream* console = board.console;
    board.console = &quiet;
    board.build(m.get(), ts, SearchStyle::Gridroute);
    board.console = console;
    EXPECT_EQ(board.lastColumn, columns - 1);
    EXPECT_EQ(board.lastRow, rows - 1);
    for (int i = 0; i < board.tileCount(); ++i) {
        Tile& t = board.tiles[i];
        if (map[i / columns][i % columns] == '#') {
            t.blocked = true;
            for (int k = 0; k < 3; ++k) t.colour[k] = kBlockedColour[k];
        } else if (style == SearchStyle::Tilewalk) {
            for (int k = 0; k < 3; ++k) t.colour[k] = kTilewalkFreeColour[k];
        }
    }
}

// A random map for the differential tests: 2 to 25 tiles a side (every tenth round up to 61),
// up to 39 in 100 tiles blocked.
inline std::vector<std::string> randomMap(std::mt19937& rng, int round) {
    int columns = 2 + int(rng() % (round % 10 == 0 ? 60 : 24));
    int rows = 2 + int(rng() % (round % 10 == 0 ? 60 : 24));
    int density = int(rng() % 40);
    std::vector<std::string> map(rows, std::string(columns, '.'));
    for (auto& line : map) {
        for (char& c : line) c = int(rng() % 100) < density ? '#' : '.';
    }
    return map;
}

inline bool hasColour(const Tile& t, const float rgb[3]) {
    return t.colour[0] == rgb[0] && t.colour[1] == rgb[1] && t.colour[2] == rgb[2];
}
