// Boards over grid maps: the walls mazegen writes for a map, read back by the viewers' own
// loader and board, give one tile per map cell, cell (x, y) in column x and row y, closed by a
// wall along the far sides; the board the tools build in memory is exactly the one gridroute
// builds from the written file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "assets/obj_model.h"
#include "core/key_state.h"
#include "pathsearch/path_search.h"
#include "tests/support/tool_run.h"
#include "pathsearch/tile_board.h"
#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/map_walls.h"
#include "tools/mapkit/way_in.h"
#include "tools/mazekit/obj_write.h"
#include "tools/mazekit/random.h"
#include "pathsearch/board_copy.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/search_runs.h"
#include "tools/searchkit/wall_model.h"

namespace {

GridMap textMap(const std::string& text) {
    GridMap map;
    std::string error;
    EXPECT_TRUE(parseTextGrid(text, "test", map, error)) << error;
    return map;
}

GridMap randomMap(int width, int height, int percentBlocked, std::uint64_t seed) {
    GridMap map;
    map.width = width;
    map.height = height;
    MazeRandom random(seed);
    for (int i = 0; i < width * height; ++i) map.blocked.push_back(random.below(100) < percentBlocked ? 1 : 0);
    return map;
}

// The maps the tests lay boards over: walls of every shape, open maps, one cell, thin strips.
std::vector<std::pair<std::string, GridMap>> testMaps() {
    return {
        {"drawn maze", textMap("#########\n"
                               "#.....#.#\n"
                               "#.###.#.#\n"
                               "#...#...\n"
                               "###.#####\n"
                               "  #.....#\n")},
        {"open", textMap("....\n....\n....\n")},
        {"one free cell", textMap(".")},
        {"one blocked cell", textMap("#")},
        {"random 37 x 23", randomMap(37, 23, 35, 1)},
        {"random 60 x 60 dense", randomMap(60, 60, 70, 2)},
        {"row", randomMap(50, 1, 30, 3)},
        {"column", randomMap(1, 50, 30, 4)},
    };
}

class ScratchDir : public ScratchFolderTest {};

struct LoadedModel {
    ObjModel model;
    ~LoadedModel() { freeObjModel(model); }
};

// What gridroute does with the file mazegen writes: load it, build the board.
bool boardFromFile(const std::string& path, float tileSize, TileBoard& board) {
    LoadedModel loaded;
    if (!loadMaze(loaded.model, path)) return false;
    buildBoard(board, loaded.model, tileSize, SearchStyle::Gridroute);
    return true;
}

void expectSameBoard(const TileBoard& a, const TileBoard& b, const std::string& what) {
    std::string difference;
    EXPECT_TRUE(sameBoards(a, b, BoardParts::Whole, difference)) << what << ": " << difference;
}

// Every map cell's tile, found by its position on the board rather than by the formula under
// test: the tile whose square holds the middle of the cell (the map and its far wall are
// centred on the origin).
int tileUnderCell(const TileBoard& board, const GridMap& map, float tileSize, int x, int y) {
    const double originX = -(map.width + 1) * double(tileSize) / 2, originZ = -(map.height + 1) * double(tileSize) / 2;
    const double cx = originX + (x + 0.5) * tileSize, cz = originZ + (y + 0.5) * tileSize;
    for (int t = 0; t < board.tileCount(); ++t) {
        const Tile& tile = board.tiles[t];
        if (tile.minX < cx && cx < tile.maxX && tile.minZ < cz && cz < tile.maxZ) return t;
    }
    return -1;
}

}  // namespace

// The heart of it: for every test map and several levels of detail, the file written as
// mazegen writes it, loaded and built as gridroute does, gives the board whose map cell (x, y)
// is tile y * columns + x, blocked exactly where the map is, with a blocked column and row
// along the far sides. The board built in memory is that same board.
TEST_F(ScratchDir, WrittenWallsGiveOneTilePerCellAndTheInMemoryBoardIsTheSame) {
    for (const auto& [name, map] : testMaps()) {
        for (float tileSize : {0.25f, 0.3f, 0.5f, 0.7f, 1.0f, 3.5f}) {
            const std::string what = name + " at " + std::to_string(tileSize);
            const MapWalls walls = mapWalls(map, tileSize);
            const std::string file = dir + "/map.obj";
            ASSERT_TRUE(writeTextFile(file, objText(walls.boxes, name, kMapWallDigits)));
            TileBoard fromFile;
            ASSERT_TRUE(boardFromFile(file, tileSize, fromFile)) << what;

            // The board's shape: the map, the far wall, one margin column and row.
            const int columns = map.width + 2;
            ASSERT_EQ(fromFile.lastColumn + 1, columns) << what;
            ASSERT_EQ(fromFile.lastRow + 1, map.height + 2) << what;
            ASSERT_EQ(walls.boardColumns, columns) << what;
            ASSERT_EQ(walls.firstCellTile, 0) << what;
            int wrong = 0;
            for (int y = 0; y < map.height; ++y) {
                for (int x = 0; x < map.width; ++x) {
                    const int tile = walls.firstCellTile + y * columns + x;
                    wrong += tileUnderCell(fromFile, map, tileSize, x, y) != tile;
                    wrong += fromFile.tiles[tile].blocked != map.isBlocked(x, y);
                }
            }
            EXPECT_EQ(wrong, 0) << what;
            // The far wall: every tile off the map is blocked, except the margin beyond it.
            int wallGaps = 0, blockedMargin = 0;
            for (int t = 0; t < fromFile.tileCount(); ++t) {
                const int c = fromFile.columnOf(t), r = fromFile.rowOf(t);
                const bool margin = c == map.width + 1 || r == map.height + 1;
                if (margin) blockedMargin += fromFile.tiles[t].blocked;
                if (!margin && !map.inside(c, r)) wallGaps += !fromFile.tiles[t].blocked;
            }
            EXPECT_EQ(wallGaps, 0) << what;
            EXPECT_EQ(blockedMargin, 0) << what;

            TileBoard inMemory;
            BoardSource source;
            source.path = "test";
            std::string error;
            ASSERT_TRUE(buildMapBoard(map, tileSize, inMemory, source, error)) << what << ": " << error;
            expectSameBoard(inMemory, fromFile, what);
            EXPECT_EQ(source.firstCellTile, walls.firstCellTile) << what;
            EXPECT_EQ(source.columns, columns) << what;
            EXPECT_EQ(source.faces, static_cast<int>(walls.boxes.size()) * 10) << what;
            EXPECT_TRUE(boardMatchesMap(inMemory, source)) << what;
        }
    }
}

// From any free cell, the four-connected ways over free tiles reach map cells only: the margin
// past the far wall, free as it is, is never a way round.
TEST(MapBoard, FrameKeepsEveryWayInsideTheMap) {
    for (const auto& [name, map] : testMaps()) {
        TileBoard board;
        BoardSource source;
        std::string error;
        ASSERT_TRUE(buildMapBoard(map, 0.5f, board, source, error)) << error;
        std::vector<int> outside;
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                if (map.isBlocked(x, y)) continue;
                std::vector<int> d = tileDistances(board, source.cellTile(x, y));
                for (int t = 0; t < board.tileCount(); ++t) {
                    if (d[t] >= 0 && !map.inside(board.columnOf(t), board.rowOf(t))) outside.push_back(t);
                }
            }
        }
        EXPECT_TRUE(outside.empty()) << name << ": tile " << outside.front();
    }
}

// The in-memory model is, number for number, the model the loader reads from the written
// file, for the shipped mazes' 6 digits as well as the maps' 9.
TEST_F(ScratchDir, WallModelIsWhatTheLoaderReads) {
    std::vector<WallBox> boxes = {{-1.1, 2.3, -0.7, 0.1, 1.0}, {0.123456789, 1e-7, -1234.5678, 3.3, 0.8}};
    for (const WallBox& b : mapWalls(randomMap(9, 7, 40, 5), 0.3f).boxes) boxes.push_back(b);
    for (int digits : {6, kMapWallDigits}) {
        ASSERT_TRUE(writeTextFile(dir + "/m.obj", objText(boxes, "model", digits)));
        LoadedModel loaded;
        ASSERT_TRUE(loadMaze(loaded.model, dir + "/m.obj"));
        ObjModel built = wallModel(boxes, digits);
        const ObjModel& read = loaded.model;
        EXPECT_EQ(built.totalFaceCount, read.totalFaceCount);
        EXPECT_EQ(built.frameCount, read.frameCount);
        EXPECT_EQ(built.vertexCount, read.vertexCount);
        EXPECT_EQ(built.texCoordCount, read.texCoordCount);
        EXPECT_EQ(built.normalCount, read.normalCount);
        EXPECT_EQ(built.faceCount, read.faceCount);
        ASSERT_EQ(built.vertexArrayLength, read.vertexArrayLength);
        ASSERT_EQ(built.texCoordArrayLength, read.texCoordArrayLength);
        ASSERT_EQ(built.normalArrayLength, read.normalArrayLength);
        ASSERT_EQ(built.faceArrayLength, read.faceArrayLength);
        for (int i = 0; i < read.vertexArrayLength; ++i) {
            EXPECT_EQ(built.vertices[i].x, read.vertices[i].x) << digits << " vertex " << i;
            EXPECT_EQ(built.vertices[i].y, read.vertices[i].y) << digits << " vertex " << i;
            EXPECT_EQ(built.vertices[i].z, read.vertices[i].z) << digits << " vertex " << i;
        }
        for (int i = 0; i < read.texCoordArrayLength; ++i) {
            EXPECT_EQ(built.texCoords[i].u, read.texCoords[i].u);
            EXPECT_EQ(built.texCoords[i].v, read.texCoords[i].v);
        }
        for (int i = 0; i < read.normalArrayLength; ++i) {
            EXPECT_EQ(built.normals[i].x, read.normals[i].x);
            EXPECT_EQ(built.normals[i].y, read.normals[i].y);
            EXPECT_EQ(built.normals[i].z, read.normals[i].z);
        }
        for (int i = 0; i < read.faceArrayLength; ++i) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(built.faces[i].vertexIndex[k], read.faces[i].vertexIndex[k]) << "face " << i;
                EXPECT_EQ(built.faces[i].texCoordIndex[k], read.faces[i].texCoordIndex[k]) << "face " << i;
                EXPECT_EQ(built.faces[i].normalIndex[k], read.faces[i].normalIndex[k]) << "face " << i;
            }
        }
        freeObjModel(built);
    }
}

// The walls keep the shipped mazes' form: boxes 1 high on the ground that never overlap, and
// far fewer of them than blocked cells where walls run on. A box blocks tiles by its sides
// only, so none is more than two cells across both ways.
TEST(MapBoard, WallsAreMergedBoxesOnTheGround) {
    const GridMap map = randomMap(40, 30, 60, 6);
    const MapWalls walls = mapWalls(map, 0.5f);
    int blockedCells = map.width + map.height + 1;  // the far wall
    for (unsigned char b : map.blocked) blockedCells += b;
    EXPECT_LT(walls.boxes.size() * 2, static_cast<size_t>(blockedCells));
    for (size_t i = 0; i < walls.boxes.size(); ++i) {
        const WallBox& a = walls.boxes[i];
        EXPECT_EQ(a.height, 1.0);
        EXPECT_LT(a.minX, a.maxX);
        EXPECT_LT(a.minZ, a.maxZ);
        EXPECT_TRUE(a.maxX - a.minX < 2 * 0.5 || a.maxZ - a.minZ < 2 * 0.5) << i;
        for (size_t j = i + 1; j < walls.boxes.size(); ++j) {
            const WallBox& b = walls.boxes[j];
            EXPECT_FALSE(a.minX < b.maxX && b.minX < a.maxX && a.minZ < b.maxZ && b.minZ < a.maxZ) << i << " " << j;
        }
    }
}

// The longest sides a map may have, at the smallest and largest level of detail: the walls lie
// furthest from the origin there, and still every cell is its own tile.
TEST(MapBoard, LongestSidesKeepOneTilePerCell) {
    for (const GridMap& map : {randomMap(kMaxMapSide, 2, 40, 7), randomMap(2, kMaxMapSide, 40, 8)}) {
        for (float tileSize : {0.25f, 3.5f}) {
            TileBoard board;
            BoardSource source;
            std::string error;
            ASSERT_TRUE(buildMapBoard(map, tileSize, board, source, error)) << error;
            EXPECT_TRUE(boardMatchesMap(board, source)) << map.width << " x " << map.height << " at " << tileSize;
        }
    }
}

TEST_F(ScratchDir, LoadBoardTakesObjMazesAndMaps) {
    // An OBJ maze: the board gridroute builds, tiles named by column and row.
    ASSERT_TRUE(writeTextFile(dir + "/maze.obj", objText({{-2, 2, -1, -0.8, 1}, {-2, -1.8, -1, 3, 1}}, "walls")));
    TileBoard board, expected;
    BoardSource source;
    std::string error;
    ASSERT_TRUE(loadBoard(dir + "/maze.obj", 0.5f, board, source, error)) << error;
    ASSERT_TRUE(boardFromFile(dir + "/maze.obj", 0.5f, expected));
    expectSameBoard(board, expected, "maze.obj");
    EXPECT_FALSE(source.isMap);
    EXPECT_EQ(source.faces, 20);
    EXPECT_EQ(source.cellTile(3, 2), 2 * (board.lastColumn + 1) + 3);

    // A text grid and the same cells as a .map: the same board.
    ASSERT_TRUE(writeTextFile(dir + "/maze.txt", "..#\n#..\n"));
    ASSERT_TRUE(writeTextFile(dir + "/maze.map", "type octile\nheight 2\nwidth 3\nmap\n..T\n@..\n"));
    TileBoard fromText, fromMap;
    BoardSource textSource, mapSource;
    ASSERT_TRUE(loadBoard(dir + "/maze.txt", 0.5f, fromText, textSource, error)) << error;
    ASSERT_TRUE(loadBoard(dir + "/maze.map", 0.5f, fromMap, mapSource, error)) << error;
    expectSameBoard(fromText, fromMap, "text and map");
    EXPECT_TRUE(mapSource.isMap);
    EXPECT_EQ(mapSource.map.width, 3);
    EXPECT_EQ(mapSource.cellTile(2, 1), 5 + 2);
    EXPECT_TRUE(fromMap.tiles[mapSource.cellTile(2, 0)].blocked);
    EXPECT_FALSE(fromMap.tiles[mapSource.cellTile(2, 1)].blocked);

    struct Case {
        std::string path;
        float tileSize;
        std::string error;
    } cases[] = {
        {dir + "/none.obj", 0.5f, dir + "/none.obj: cannot open"},
        {dir + "/none.map", 0.5f, dir + "/none.map: cannot open"},
        {dir + "/maze.obj", 0.0f, dir + "/maze.obj: the tile size must be above 0"},
        {dir + "/maze.obj", 0.00001f, dir + "/maze.obj: no board at tile size 1e-05"},
        // So small that one cell and its far wall lie inside the extent every board has.
        {dir + "/one.txt", 0.0005f, dir + "/one.txt: at tile size 0.0005 the board cannot give every map cell"},
    };
    ASSERT_TRUE(writeTextFile(dir + "/one.txt", "."));
    ASSERT_TRUE(writeTextFile(dir + "/bad.map", "type octile\nheight 2\nwidth 3\nmap\n..T\n@.\n"));
    for (const Case& c : cases) {
        EXPECT_FALSE(loadBoard(c.path, c.tileSize, board, source, error)) << c.path;
        EXPECT_EQ(error.compare(0, c.error.size(), c.error), 0) << error;
    }
    EXPECT_FALSE(loadBoard(dir + "/bad.map", 0.5f, board, source, error));
    EXPECT_EQ(error, dir + "/bad.map:6: row 1 has 2 characters; the header gives width 3");
}

namespace {

// The tiles gridroute's cursor can reach from tile 0 with the arrow keys, moved by the search
// controls themselves.
std::vector<bool> cursorReach(TileBoard& board) {
    PathSearch search(SearchStyle::Gridroute);
    search.init(board, 0, 0);
    std::vector<bool> reached(size_t(board.tileCount()), false);
    std::vector<int> queue = {0};
    reached[0] = true;
    for (size_t next = 0; next < queue.size(); ++next) {
        for (int arrow = 100; arrow <= 103; ++arrow) {
            KeyState keys;
            keys.press(arrow);
            search.cursor = queue[next];
            search.keyRepeatTimer = 2.0f;
            search.applyKeys(keys);
            if (!reached[size_t(search.cursor)]) {
                reached[size_t(search.cursor)] = true;
                queue.push_back(search.cursor);
            }
        }
    }
    return reached;
}

// The cells of the largest four-connected free region (the first found on a tie).
std::vector<bool> largestRegion(const GridMap& map) {
    std::vector<bool> best(map.blocked.size(), false), seen(map.blocked.size(), false);
    size_t bestSize = 0;
    for (size_t start = 0; start < map.blocked.size(); ++start) {
        if (map.blocked[start] || seen[start]) continue;
        std::vector<size_t> region = {start};
        seen[start] = true;
        for (size_t k = 0; k < region.size(); ++k) {
            const int x = int(region[k] % size_t(map.width)), y = int(region[k] / size_t(map.width));
            const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
            for (int d = 0; d < 4; ++d) {
                if (!map.inside(nx[d], ny[d]) || map.isBlocked(nx[d], ny[d])) continue;
                const size_t i = size_t(ny[d]) * size_t(map.width) + size_t(nx[d]);
                if (!seen[i]) seen[i] = true, region.push_back(i);
            }
        }
        if (region.size() > bestSize) {
            bestSize = region.size();
            std::fill(best.begin(), best.end(), false);
            for (size_t i : region) best[i] = true;
        }
    }
    return best;
}

}  // namespace

// mazegen --from-map on random maps, half of them with a blocked border like the benchmark
// maps, read back the way gridroute reads them: the cells opened are exactly the reported run
// from (0, 0), no distance between two free map cells changes (nor does any pair become
// connected), and from tile 0 gridroute's own cursor rules reach every cell of the largest region.
TEST_F(ScratchDir, WayInOpensADeadEndToTheLargestRegion) {
    int opened = 0, notNeeded = 0;
    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GridMap map = randomMap(3 + round % 17, 2 + round * 7 % 13, 30 + round % 4 * 8, 900 + std::uint64_t(round));
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                const bool border = x == 0 || y == 0 || x == map.width - 1 || y == map.height - 1;
                if (round % 2 == 0 && border) map.blocked[size_t(y * map.width + x)] = 1;
            }
        }
        map.blocked[0] = round % 6 == 5 ? 0 : 1;
        std::string text;
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) text += map.isBlocked(x, y) ? '#' : '.';
            text += "\n";
        }
        ASSERT_TRUE(writeTextFile(dir + "/m.txt", text));
        Outcome o = run(MAZEGEN_PATH, "--from-map " + dir + "/m.txt " + dir + "/m.obj");
        ASSERT_EQ(o.status, 0) << o.out;
        TileBoard board;
        ASSERT_TRUE(boardFromFile(dir + "/m.obj", 0.5f, board));
        const int columns = board.lastColumn + 1;

        // The cells the written board opened, in the map's order.
        std::vector<MapCell> openedCells;
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                const bool blockedNow = board.tiles[y * columns + x].blocked;
                ASSERT_FALSE(blockedNow && !map.isBlocked(x, y)) << x << ", " << y;
                if (!blockedNow && map.isBlocked(x, y)) openedCells.push_back({x, y});
            }
        }
        const size_t at = o.out.find("way in: ");
        ASSERT_NE(at, std::string::npos) << o.out;
        const std::string line = o.out.substr(at, o.out.find('\n', at) - at);
        EXPECT_EQ(o.out.find("way in: ", at + 1), std::string::npos) << o.out;
        const WayIn way = findWayIn(map);
        if (!map.isBlocked(0, 0)) {
            EXPECT_EQ(line, "way in: none needed");
            EXPECT_TRUE(openedCells.empty());
            ++notNeeded;
        } else if (!way.cells.empty()) {
            ++opened;
            const MapCell last = way.cells.back();
            const std::string cells = std::to_string(way.cells.size()) + (way.cells.size() == 1 ? " cell" : " cells");
            EXPECT_EQ(line, "way in: " + cells + " opened from map cell (0, 0) to map cell (" + std::to_string(last.x) +
                                ", " + std::to_string(last.y) + ")");
            // A run of neighbouring cells from (0, 0), and exactly the cells the board opened.
            EXPECT_EQ(way.cells.front().x, 0);
            EXPECT_EQ(way.cells.front().y, 0);
            for (size_t k = 1; k < way.cells.size(); ++k) {
                const int dx = way.cells[k].x - way.cells[k - 1].x, dy = way.cells[k].y - way.cells[k - 1].y;
                EXPECT_EQ(std::abs(dx) + std::abs(dy), 1);
            }
            ASSERT_EQ(openedCells.size(), way.cells.size());
            for (const MapCell& c : way.cells) {
                bool found = false;
                for (const MapCell& d : openedCells) found = found || (c.x == d.x && c.y == d.y);
                EXPECT_TRUE(found) << c.x << ", " << c.y;
            }
        } else {
            // Every run would touch a smaller region, or a map without free cells.
            EXPECT_TRUE(openedCells.empty()) << line;
            EXPECT_EQ(line.find(way.needed ? "way in: none possible" : "way in: none needed"), 0u) << line;
        }

        // Distances between the map's free cells: on the map as it was, and on the board.
        TileBoard exact;
        BoardSource source;
        std::string error;
        ASSERT_TRUE(buildMapBoard(map, 0.5f, exact, source, error)) << error;
        for (int a = 0; a < map.width * map.height; ++a) {
            if (map.blocked[size_t(a)]) continue;
            const int tileA = a / map.width * columns + a % map.width;
            const std::vector<int> before = tileDistances(exact, tileA), after = tileDistances(board, tileA);
            for (int b = 0; b < map.width * map.height; ++b) {
                if (map.blocked[size_t(b)]) continue;
                const int tileB = b / map.width * columns + b % map.width;
                ASSERT_EQ(before[size_t(tileB)], after[size_t(tileB)]) << "cells " << a << " and " << b;
            }
        }

        // Through the way in, the cursor reaches the whole largest region.
        if (way.cells.empty()) continue;
        const std::vector<bool> region = largestRegion(map), reached = cursorReach(board);
        for (int c = 0; c < map.width * map.height; ++c) {
            if (!region[size_t(c)]) continue;
            EXPECT_TRUE(reached[size_t(c / map.width * columns + c % map.width)]) << "cell " << c;
        }
    }
    EXPECT_GE(opened, 15);
    EXPECT_GE(notNeeded, 4);

    // --no-way-in keeps the map exact: tile 0 stays blocked.
    ASSERT_TRUE(writeTextFile(dir + "/b.txt", "###\n#..\n#..\n"));
    Outcome exact = run(MAZEGEN_PATH, "--from-map " + dir + "/b.txt --no-way-in " + dir + "/b.obj");
    ASSERT_EQ(exact.status, 0) << exact.out;
    EXPECT_EQ(exact.out.find("way in"), std::string::npos) << exact.out;
    TileBoard board;
    ASSERT_TRUE(boardFromFile(dir + "/b.obj", 0.5f, board));
    EXPECT_TRUE(board.tiles[0].blocked);
}
