// Copying a board and comparing two, field by field.
#include "pathsearch/board_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The copy and the comparison below list every field; a new field changes these sizes (on the
// 64-bit builds) and stops the build here until both lists follow it.
static_assert(sizeof(void*) != 8 || sizeof(Tile) == 60, "Tile changed: update copyBoard and sameBoards");
static_assert(sizeof(void*) != 8 || sizeof(TileBoard) == 152, "TileBoard changed: update copyBoard and sameBoards");

// Floats are compared by their bits, unlike ==: a NaN equals the same NaN, and 0.0 differs from
// -0.0.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of Tile, in its order.
bool sameTile(const Tile& x, const Tile& y) {
    return sameBits(x.minX, y.minX) && sameBits(x.maxX, y.maxX) && sameBits(x.minZ, y.minZ) &&
           sameBits(x.maxZ, y.maxZ) && sameBits(x.centre.x, y.centre.x) && sameBits(x.centre.y, y.centre.y) &&
           sameBits(x.centre.z, y.centre.z) && x.blocked == y.blocked && x.open == y.open &&
           x.closed == y.closed && sameBits(x.colour[0], y.colour[0]) && sameBits(x.colour[1], y.colour[1]) &&
           sameBits(x.colour[2], y.colour[2]) && sameBits(x.g, y.g) && sameBits(x.h, y.h) && sameBits(x.f, y.f) &&
           x.parent == y.parent;
}

// Takes its own copy and sorts it, so two change lists match whatever their order; repeated
// entries still count.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

void copyBoard(const TileBoard& from, TileBoard& to) {
    to.minX = from.minX, to.maxX = from.maxX;
    to.minY = from.minY, to.maxY = from.maxY;
    to.minZ = from.minZ, to.maxZ = from.maxZ;
    to.lastColumn = from.lastColumn, to.lastRow = from.lastRow;
    to.tileSize = from.tileSize;
    const int count = from.tileCount();
    // tileStorage gets a fresh block that is never shared with `from`, and tiles points into it.
    // With a count of 0 it holds no block and tiles is null.
    to.tileStorage.reset(count > 0 ? new Tile[size_t(count)] : nullptr);
    to.tiles = to.tileStorage.get();
    if (count > 0) std::copy_n(from.tiles, count, to.tiles);
    to.console = from.console;
    to.resetScope = from.resetScope;
    to.changedTiles = from.changedTiles;
    to.changed = from.changed;
    to.changesKnown = from.changesKnown;
    to.searchFlags = from.searchFlags;
}

// The checks run in a fixed order (extents, grid, tiles, flags, then the reset bookkeeping), and
// the first mismatch found is the one reported.
bool sameBoards(const TileBoard& a, const TileBoard& b, BoardParts parts, std::string& difference) {
    auto differ = [&](const std::string& what) {
        difference = what;
        return false;
    };
    if (!sameBits(a.minX, b.minX) || !sameBits(a.maxX, b.maxX) || !sameBits(a.minY, b.minY) ||
        !sameBits(a.maxY, b.maxY) || !sameBits(a.minZ, b.minZ) || !sameBits(a.maxZ, b.maxZ)) {
        return differ("the extents differ");
    }
    if (a.lastColumn != b.lastColumn || a.lastRow != b.lastRow || !sameBits(a.tileSize, b.tileSize)) {
        return differ("the grids differ");
    }
    // A board with no tiles and a board with tiles are told apart before any tile is read.
    if ((a.tiles == nullptr) != (b.tiles == nullptr)) return differ("one board has no tiles");
    for (int i = 0; i < a.tileCount(); ++i) {
        if (!sameTile(a.tiles[i], b.tiles[i])) return differ("tile " + std::to_string(i) + " differs");
    }
    if (a.searchFlags != b.searchFlags) return differ("the search flags differ");
    // Seen stops here, so the reset scope and the changed tiles are compared only for Whole; the
    // console is never compared.
    if (parts == BoardParts::Seen) return true;
    if (a.resetScope != b.resetScope) return differ("the reset scopes differ");
    if (a.changesKnown != b.changesKnown || a.changed != b.changed ||
        sorted(a.changedTiles) != sorted(b.changedTiles)) {
        return differ("the changed tiles differ");
    }
    return true;
}
