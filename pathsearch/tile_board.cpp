// Building the tile board from a maze model, and clearing its search marks.
#include "pathsearch/tile_board.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Widens [lo, hi] by one coordinate: below the minimum it becomes the minimum, otherwise
// above the maximum it becomes the maximum.
void takeCoordinate(float c, float& lo, float& hi) {
    if (c < lo) {
        lo = c;
    } else if (c > hi) {
        hi = c;
    }
}

// The ground-plane rectangle of one triangle, and its lowest y.
struct FaceBounds {
    float minX, maxX, minY, minZ, maxZ;
};

FaceBounds boundsOf(const ObjModel& model, const ObjFace& face) {
    const Vector3& a = model.vertices[face.vertexIndex[0]];
    FaceBounds b{a.x, a.x, a.y, a.z, a.z};
    for (int k = 1; k < 3; ++k) {
        const Vector3& v = model.vertices[face.vertexIndex[k]];
        if (v.x < b.minX) b.minX = v.x;
        if (v.x > b.maxX) b.maxX = v.x;
        if (v.y < b.minY) b.minY = v.y;
        if (v.z < b.minZ) b.minZ = v.z;
        if (v.z > b.maxZ) b.maxZ = v.z;
    }
    return b;
}

// Touching edges count as overlap.
bool overlaps(const FaceBounds& b, const Tile& t) {
    return b.maxX >= t.minX && t.maxX >= b.minX && t.minZ <= b.maxZ && t.maxZ >= b.minZ;
}

void block(Tile& tile) {
    tile.blocked = true;
    setColour(tile, kBlockedColour);
}

// The first i in [0, n) for which pred holds, pred being false up to some point and true
// from there on; n when it never holds.
template <class Pred>
int firstWhere(int n, Pred pred) {
    int lo = 0;
    int hi = n;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// The columns (rows) beyond the whole tiles that fit the span: one for the part of a tile the
// span leaves over, and one more that the programs' grid has always had. The grid reaches more
// than one and at most two tile widths past the far edge of the model.
constexpr int kColumnsPastTheSpan = 2;
// Spans of more tiles than this are not counted: the int truncation of a larger quotient would
// overflow, and a side a quarter of the int range already makes a grid far above kMaxBoardTiles
// (so the exact bound does not matter, as long as the truncation and the + 2 stay in range).
constexpr int kMaxTilesAlong = INT_MAX / 4;

// Number of columns (or rows) for a span, or -1 when it cannot be counted in an int.
long long cellsAlong(float span, float tileSize) {
    float q = span / tileSize;
    if (!(q < float(kMaxTilesAlong))) {  // also catches NaN
        return -1;
    }
    return (long long)(int)q + kColumnsPastTheSpan;
}

}  // namespace

long long BoardPlan::tiles() const {
    return columns < 0 || rows < 0 ? -1 : columns * rows;
}

BoardPlan planBoard(const ObjModel& model, float tileSize) {
    BoardPlan plan;
    plan.minX = plan.minY = plan.minZ = -0.001f;
    plan.maxX = plan.maxY = plan.maxZ = 0.001f;
    for (int f = 0; f < model.totalFaceCount; ++f) {
        if (!faceIsUsable(model, f, false)) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = model.vertices[model.faces[f].vertexIndex[k]];
            takeCoordinate(v.x, plan.minX, plan.maxX);
            takeCoordinate(v.y, plan.minY, plan.maxY);
            takeCoordinate(v.z, plan.minZ, plan.maxZ);
        }
    }
    if (tileSize > 0.0f) {  // false for NaN too
        plan.columns = cellsAlong(plan.maxX - plan.minX, tileSize);
        plan.rows = cellsAlong(plan.maxZ - plan.minZ, tileSize);
    }
    return plan;
}

void TileBoard::build(const ObjModel& model, float tileSize_, SearchStyle style, BlockingPass pass) {
    const BoardPlan plan = planBoard(model, tileSize_);
    minX = plan.minX;
    maxX = plan.maxX;
    minY = plan.minY;
    maxY = plan.maxY;
    minZ = plan.minZ;
    maxZ = plan.maxZ;
    tileSize = tileSize_;
    long long columns = plan.columns;
    long long rows = plan.rows;
    tileStorage.reset();
    tiles = nullptr;
    changedTiles.clear();
    changed.clear();
    searchFlags.clear();
    changesKnown = false;
    if (plan.tiles() < 0 || plan.tiles() > kMaxBoardTiles) {
        if (tileSize > 0.0f) {
            *console << "tile board: the grid would have more than " << kMaxBoardTiles
                      << " tiles; the board stays empty" << std::endl;
        }
        lastColumn = -1;
        lastRow = -1;
        *console << "grid size::" << 0 << std::endl;
        return;
    }
    lastColumn = int(columns) - 1;
    lastRow = int(rows) - 1;
    int count = int(columns * rows);
    *console << "grid size::" << count << std::endl;

    tileStorage.reset(new Tile[count]);
    tiles = tileStorage.get();
    changed.assign(size_t(count), 0);
    const float* freeColour =
        style == SearchStyle::Gridroute ? kGridrouteFreeColour : kTilewalkFreeColour;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c <= lastColumn; ++c) {
            Tile& t = tiles[r * (lastColumn + 1) + c];
            t.minX = float(c) * tileSize + minX;
            t.maxX = float(c) * tileSize + minX + tileSize;
            t.minZ = float(r) * tileSize + minZ;
            t.maxZ = float(r) * tileSize + minZ + tileSize;
            t.centre = Vector3(t.minX + tileSize / 2.0f, 0.0f, t.minZ + tileSize / 2.0f);
            t.blocked = false;
            t.open = false;
            t.closed = false;
            setColour(t, freeColour);
            t.g = 0.0f;
            t.h = 0.0f;
            t.f = 0.0f;
            t.parent = -1;
        }
    }

    const int width1 = lastColumn + 1;
    // The range pass marks each face's rectangle of tiles in a difference grid (+1 and -1 at its
    // corners) and sums it up once at the end: the cost grows with faces plus tiles, not with
    // faces times tiles, so a small file of many board-wide triangles builds as fast as a maze.
    std::vector<int> cover;
    if (pass == BlockingPass::TileRange) {
        cover.assign(size_t(lastRow + 2) * size_t(width1 + 1), 0);
    }
    auto coverAt = [&](int r, int c) -> int& { return cover[size_t(r) * size_t(width1 + 1) + size_t(c)]; };
    for (int f = 0; f < model.totalFaceCount; ++f) {
        if (!faceIsUsable(model, f, false)) {
            continue;
        }
        FaceBounds b = boundsOf(model, model.faces[f]);
        if (style == SearchStyle::Gridroute && !(b.minY < kGridrouteWallHeight)) {
            continue;
        }
        if (pass == BlockingPass::AllTiles) {
            for (int i = 0; i < count; ++i) {
                if (overlaps(b, tiles[i])) {
                    block(tiles[i]);
                }
            }
            continue;
        }
        // Every tile of a column has the same x edges and every tile of a row the same z
        // edges, and both edges grow with the column (row) number, so the columns whose x
        // range meets [b.minX, b.maxX] form one run that a binary search over row 0 finds
        // exactly, whatever the rounding of the edges; likewise the rows over column 0.
        int cLo = firstWhere(width1, [&](int c) { return tiles[c].maxX >= b.minX; });
        int cHi = firstWhere(width1, [&](int c) { return !(tiles[c].minX <= b.maxX); }) - 1;
        int rLo = firstWhere(lastRow + 1, [&](int r) { return tiles[r * width1].maxZ >= b.minZ; });
        int rHi = firstWhere(lastRow + 1, [&](int r) { return !(tiles[r * width1].minZ <= b.maxZ); }) - 1;
        if (cLo > cHi || rLo > rHi) {
            continue;  // off the grid, or a NaN corner
        }
        coverAt(rLo, cLo) += 1;
        coverAt(rLo, cHi + 1) -= 1;
        coverAt(rHi + 1, cLo) -= 1;
        coverAt(rHi + 1, cHi + 1) += 1;
    }
    if (pass != BlockingPass::TileRange) {
        syncSearchFlags();
        return;
    }
    // Summed along each row, then down each column, the grid holds for every tile the number of
    // rectangles that cover it (at most the face count, so no int overflows).
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            coverAt(r, c) += coverAt(r, c - 1);
        }
    }
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 0; c <= lastColumn; ++c) {
            coverAt(r, c) += coverAt(r - 1, c);
        }
    }
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c <= lastColumn; ++c) {
            if (coverAt(r, c) > 0) {
                block(tiles[r * width1 + c]);
            }
        }
    }
    syncSearchFlags();
}

void TileBoard::syncSearchFlags() {
    const int count = tileCount();
    searchFlags.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int column = columnOf(i);
        const int row = rowOf(i);
        unsigned char flags = tiles[i].closed || tiles[i].blocked ? kTileShut : 0;
        flags |= column == 0 ? kTileFirstColumn : 0;
        flags |= row == 0 ? kTileFirstRow : 0;
        flags |= column == lastColumn ? kTileLastColumn : 0;
        flags |= row == lastRow ? kTileLastRow : 0;
        searchFlags[size_t(i)] = flags;
    }
}

bool TileBoard::searchFlagsAgree(std::string& problem) const {
    const int count = tileCount();
    if (searchFlags.size() != size_t(count)) {
        problem = "search flags: " + std::to_string(searchFlags.size()) + " bytes for " + std::to_string(count) + " tiles";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const unsigned char edges = searchFlags[size_t(i)] & ~kTileShut;
        const unsigned char expected = (columnOf(i) == 0 ? kTileFirstColumn : 0) | (rowOf(i) == 0 ? kTileFirstRow : 0) |
                                       (columnOf(i) == lastColumn ? kTileLastColumn : 0) |
                                       (rowOf(i) == lastRow ? kTileLastRow : 0);
        if (edges != expected) {
            problem = "search flags: tile " + std::to_string(i) + " has the wrong edges";
            return false;
        }
    }
    for (int i : changedTiles) {
        const Tile& t = tiles[i];
        const bool shut = (searchFlags[size_t(i)] & kTileShut) != 0;
        if (t.closed && !shut) {
            problem = "search flags: closed tile " + std::to_string(i) + " is not shut";
            return false;
        }
        if (t.open && !t.closed && !t.blocked && shut) {
            problem = "search flags: open tile " + std::to_string(i) + " is shut";
            return false;
        }
    }
    return true;
}

// From this share of the board on (more than one tile in eight changed), the reset walks the
// changed-tile flags in index order instead of following the list. Both clear the same tiles; the
// walk reads memory forward where the list jumps between the rows of a search's front, which pays
// once a long search has changed much of the board, and would read the flags of a large board for
// nothing after a short one. An eighth lies between the two; the choice is not a tight one.
constexpr size_t kIndexOrderResetShare = 8;

void TileBoard::reset() {
    // A blocked tile may have been a start or goal: it loses the search's marks too, or it
    // would seed the next search as a stale open tile, and gets its blocked colour back.
    auto clear = [](Tile& t) {
        t.open = false;
        t.closed = false;
        setColour(t, t.blocked ? kBlockedColour : kGridrouteFreeColour);
    };
    auto clearChanged = [&](int i) {
        clear(tiles[i]);
        unsigned char& flags = searchFlags[size_t(i)];
        flags = static_cast<unsigned char>((flags & ~kTileShut) | (tiles[i].blocked ? kTileShut : 0));
        changed[size_t(i)] = 0;
    };
    if (resetScope == ResetScope::AllTiles || !changesKnown ||
        searchFlags.size() != size_t(tileCount())) {
        int count = tileCount();
        for (int i = 0; i < count; ++i) {
            clear(tiles[i]);
        }
        syncSearchFlags();
        for (int i : changedTiles) {
            changed[size_t(i)] = 0;
        }
    } else if (changedTiles.size() > size_t(tileCount()) / kIndexOrderResetShare) {
        // Many changed tiles: visit them in index order, walking memory forward instead of
        // jumping about in the order the search reached them. Eight flags at a time, skipping
        // runs of unchanged tiles.
        const size_t count = size_t(tileCount());
        for (size_t w = 0; w < count; w += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, &changed[w], std::min<size_t>(8, count - w));
            if (eight == 0) continue;
            for (size_t i = w; i < std::min(w + 8, count); ++i) {
                if (changed[i] != 0) clearChanged(int(i));
            }
        }
    } else {
        for (int i : changedTiles) clearChanged(i);
    }
    changedTiles.clear();
    changesKnown = true;
}
