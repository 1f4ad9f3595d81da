/*
 * Loads a maze file into a TileBoard and a BoardSource that records which tile each map cell has.
 * loadBoard picks the reader by the file name's ending. A map goes through buildMapBoard, which
 * turns it into an in-memory wall model, builds the board over it and then checks with
 * boardMatchesMap that each cell got a tile of its own. Both paths free the model once the board
 * is built, and both report an empty board as too many tiles.
 */
#include "tools/searchkit/board_source.h"

#include <sstream>

#include "core/quiet_stream.h"
#include "tools/mapkit/map_walls.h"
#include "tools/searchkit/obj_maze.h"
#include "tools/searchkit/wall_model.h"

bool loadMaze(ObjModel& model, const std::string& path) {
    QuietStream quiet;
    objLoader loader;
    loader.console = &quiet;
    return loader.import(model, path.c_str());
}

void buildBoard(TileBoard& board, const ObjModel& model, float tileSize, SearchStyle style) {
    QuietStream quiet;
    // The board's previous console is put back after the build, so only this build's output is
    // silenced.
    std::ostream* console = board.console;
    board.console = &quiet;
    board.build(model, tileSize, style);
    board.console = console;
}

bool endsWithObj(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // Only ASCII A to Z are lowered, so "MAZE.OBJ" and "maze.Obj" both count as OBJ mazes.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".obj";
}

namespace {

std::string sizeText(float tileSize) {
    std::ostringstream text;
    text << tileSize;
    return text.str();
}

std::string tooManyTiles(const std::string& path, float tileSize) {
    return path + ": no board at tile size " + sizeText(tileSize) + ": the grid would have more than " +
           std::to_string(kMaxBoardTiles) + " tiles";
}

}  // namespace

bool buildMapBoard(const GridMap& map, float tileSize, TileBoard& board, BoardSource& source, std::string& error) {
    source.isMap = true;
    source.map = map;
    const MapWalls walls = mapWalls(map, tileSize);
    ObjModel model = wallModel(walls.boxes, kMapWallDigits);
    buildBoard(board, model, tileSize, SearchStyle::Gridroute);
    source.faces = model.totalFaceCount;
    freeObjModel(model);
    source.firstCellTile = walls.firstCellTile;
    source.columns = walls.boardColumns;
    // A tile count of 0 after the build is reported as a grid past kMaxBoardTiles.
    if (board.tileCount() == 0) {
        error = tooManyTiles(source.path, tileSize);
        return false;
    }
    if (!boardMatchesMap(board, source)) {
        error = source.path + ": at tile size " + sizeText(tileSize) +
                " the board cannot give every map cell a tile of its own";
        return false;
    }
    return true;
}

bool loadBoard(const std::string& path, float tileSize, TileBoard& board, BoardSource& source, std::string& error) {
    // The source is reset first, so nothing from an earlier load survives on any return path.
    source = BoardSource();
    source.path = path;
    // The test is written as !(tileSize > 0) so that NaN is refused along with zero and negative
    // sizes.
    if (!(tileSize > 0.0f)) {
        error = path + ": the tile size must be above 0";
        return false;
    }
    if (!endsWithObj(path)) {
        GridMap map;
        if (!readGridMap(path, map, error)) return false;
        return buildMapBoard(map, tileSize, board, source, error);
    }
    ObjModel model;
    if (!readObjMaze(model, path, error)) return false;
    buildBoard(board, model, tileSize, SearchStyle::Gridroute);
    source.faces = model.totalFaceCount;
    freeObjModel(model);
    if (board.tileCount() == 0) {
        error = tooManyTiles(path, tileSize);
        return false;
    }
    source.columns = board.lastColumn + 1;
    return true;
}

bool boardMatchesMap(const TileBoard& board, const BoardSource& source) {
    const GridMap& map = source.map;
    const int columns = map.width + 2, rows = map.height + 2;
    // The board must be the map plus two columns and two rows, with cell (0, 0) at tile 0.
    // Example: a 3 x 2 map needs 5 x 4 tiles; the wall takes column 3 and row 2, and the margin
    // takes column 4 and row 3.
    if (!source.isMap || board.tileCount() == 0 || board.lastColumn + 1 != columns || board.lastRow + 1 != rows ||
        source.columns != columns || source.firstCellTile != 0) {
        return false;
    }
    // The far wall: column `width` and row `height`, each up to the other.
    for (int c = 0; c <= map.width; ++c) {
        if (!board.tiles[map.height * columns + c].blocked) return false;
    }
    for (int r = 0; r <= map.height; ++r) {
        if (!board.tiles[r * columns + map.width].blocked) return false;
    }
    // Finally, each cell's tile must be blocked exactly where the map cell is.
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            if (board.tiles[source.cellTile(x, y)].blocked != map.isBlocked(x, y)) return false;
        }
    }
    return true;
}
