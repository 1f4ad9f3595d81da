// TileBoard and Tile: the grid of square tiles over a maze's ground plane.
#pragma once

#include "assets/obj_model.h"
#include "core/vector.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

enum class SearchStyle { Gridroute, Tilewalk };

class Tile {
public:
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    Vector3 centre;
    bool blocked = false;
    bool open = false;
    bool closed = false;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    float g = 0.0f;
    float h = 0.0f;
    float f = 0.0f;
    int parent = -1;
};

// How the build finds the tiles a triangle blocks. Both give the same blocked set: TileRange
// looks only at the columns and rows under the triangle's bounding rectangle, AllTiles tests
// every tile of the board against every triangle (kept as the reference and for benchmarks).
enum class BlockingPass { TileRange, AllTiles };

// The grid a build lays over a model at a tile size, worked out without making it: the
// model's extent over its usable faces, and the columns and rows; both -1 when the tile size
// is not positive (or NaN) or a count does not fit an int.
struct BoardPlan {
    float minX = 0.0f, maxX = 0.0f;
    float minY = 0.0f, maxY = 0.0f;
    float minZ = 0.0f, maxZ = 0.0f;
    long long columns = -1;
    long long rows = -1;
    // Tiles of the grid; -1 when it cannot be counted. The build refuses more than
    // kMaxBoardTiles.
    long long tiles() const;
};
BoardPlan planBoard(const ObjModel& model, float tileSize);

// Which tiles reset clears. Both leave the same board: ChangedTiles clears only the tiles
// written through touch() since the last reset, AllTiles repaints every tile (kept as the
// reference and for benchmarks).
enum class ResetScope { ChangedTiles, AllTiles };

class TileBoard {
public:
    float minX = 0.0f, maxX = 0.0f;
    float minY = 0.0f, maxY = 0.0f;
    float minZ = 0.0f, maxZ = 0.0f;
    int lastColumn = 0;
    int lastRow = 0;
    float tileSize = 0.0f;
    Tile* tiles = nullptr;
    // Owns the block that tiles points into; a second build replaces it.
    std::unique_ptr<Tile[]> tileStorage;
    // Where build writes its console lines.
    std::ostream* console = &std::cout;
    ResetScope resetScope = ResetScope::ChangedTiles;
    // The tiles written through touch() since the last reset, each once, and a flag per tile
    // that says whether it is listed. Until the first reset after a build the list says
    // nothing (changesKnown is false): the build's colours may be another style's, and a
    // caller may have set tiles directly. That reset repaints every tile.
    std::vector<int> changedTiles;
    std::vector<unsigned char> changed;
    bool changesKnown = false;
    // One byte per tile beside the tiles, for the search's inner loop: kTileShut while the tile
    // is closed or blocked, and the board edges the tile lies on (the kTile... bits below).
    // The build and reset keep it; the search sets kTileShut when it closes a tile and works
    // the whole of it out again (syncSearchFlags) when it binds the board, so tiles written
    // directly before that count too. The search's relax reads only this byte: a tile blocked
    // or closed by a direct write after that is seen from the next binding on.
    std::vector<unsigned char> searchFlags;

    // Lays the grid over the model, blocks the tiles under its triangles and prints
    // "grid size::" with the tile count. Faces whose vertex indices fall outside the model's
    // vertex array are skipped. A tile size that is not positive gives an empty board (no
    // tiles, lastColumn = lastRow = -1); so does a grid of more than kMaxBoardTiles tiles,
    // after a line that says so.
    void build(const ObjModel& model, float tileSize, SearchStyle style,
               BlockingPass pass = BlockingPass::TileRange);
    // Clears the search marks of every tile; free tiles get the free colour (0.3, 0.3, 0.4),
    // blocked ones the blocked colour. Only the changed tiles are visited when resetScope and
    // changesKnown allow it; every other tile already looks like that.
    void reset();
    // Tile i, to write its search marks or its colour: listed as changed until the next reset.
    // Everything that writes a tile after the build goes through here.
    Tile& touch(int i) {
        if (changed[size_t(i)] == 0) {
            changed[size_t(i)] = 1;
            changedTiles.push_back(i);
        }
        return tiles[i];
    }
    int tileCount() const { return tiles == nullptr ? 0 : (lastColumn + 1) * (lastRow + 1); }
    bool isTile(int i) const { return i >= 0 && i < tileCount(); }
    int columnOf(int i) const { return i % (lastColumn + 1); }
    int rowOf(int i) const { return i / (lastColumn + 1); }
    // Works searchFlags out afresh from every tile's closed and blocked marks.
    void syncSearchFlags();
    // True when searchFlags holds one byte per tile with the right edge bits, and the kTileShut
    // bit agrees with the marks of every tile changed since the last reset (closed or blocked
    // and shut; open and not closed and not shut). Otherwise false, with one line in `problem`.
    // Tiles nobody touched are not held to it: a direct write may have blocked them. Costs a
    // pass over every tile; debug builds run it from time to time.
    bool searchFlagsAgree(std::string& problem) const;
    // Draws the corner points of the model's extent and every tile as a flat quad on y = 0.
    void draw() const;
};

// The largest board a build makes, 4194304 tiles (about 250 MB). Even the finest grid over the
// largest shipped maze has under 100000; a model with far-flung or huge coordinates would
// otherwise ask for gigabytes of tiles and a board nobody could draw.
constexpr int kMaxBoardTiles = 1 << 22;

// The bits of TileBoard::searchFlags.
constexpr unsigned char kTileShut = 1;  // closed or blocked: the search never opens it
constexpr unsigned char kTileFirstColumn = 2;
constexpr unsigned char kTileFirstRow = 4;
constexpr unsigned char kTileLastColumn = 8;
constexpr unsigned char kTileLastRow = 16;

// Sets a tile's colour to rgb.
inline void setColour(Tile& tile, const float rgb[3]) {
    tile.colour[0] = rgb[0];
    tile.colour[1] = rgb[1];
    tile.colour[2] = rgb[2];
}

// In the gridroute style only triangles whose lowest vertex lies below this height block tiles:
// a wall's sides reach down to the ground and block, while a triangle wholly at or above it (the
// cap on top of a wall, anything that floats) leaves the tiles under it free. gridroute has
// always used 0.8; a triangle whose lowest vertex is at 0.8 exactly blocks nothing.
constexpr float kGridrouteWallHeight = 0.8f;

// Colours the build and reset give tiles.
constexpr float kBlockedColour[3] = {0.2f, 0.2f, 0.3f};
constexpr float kGridrouteFreeColour[3] = {0.3f, 0.3f, 0.4f};
constexpr float kTilewalkFreeColour[3] = {0.5f, 0.5f, 0.7f};
