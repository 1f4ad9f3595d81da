// Two searches driven side by side, and the check that their boards agree in every field.
#pragma once

#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tests/support/console_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of every tile, floats bit for bit.
inline void expectSameTiles(const TileBoard& a, const TileBoard& b, const std::string& where) {
    ASSERT_EQ(a.tileCount(), b.tileCount()) << where;
    for (int i = 0; i < a.tileCount(); ++i) {
        const Tile& x = a.tiles[i];
        const Tile& y = b.tiles[i];
        bool same = sameBits(x.minX, y.minX) && sameBits(x.maxX, y.maxX) && sameBits(x.minZ, y.minZ) &&
                    sameBits(x.maxZ, y.maxZ) && sameBits(x.centre.x, y.centre.x) &&
                    sameBits(x.centre.y, y.centre.y) && sameBits(x.centre.z, y.centre.z) &&
                    x.blocked == y.blocked && x.open == y.open && x.closed == y.closed &&
                    sameBits(x.colour[0], y.colour[0]) && sameBits(x.colour[1], y.colour[1]) &&
                    sameBits(x.colour[2], y.colour[2]) && sameBits(x.g, y.g) && sameBits(x.h, y.h) &&
                    sameBits(x.f, y.f) && x.parent == y.parent;
        ASSERT_TRUE(same) << where << ", tile " << i;
    }
    // The search's byte per tile beside them: alike on both boards, and shut exactly where
    // the tile is closed or blocked.
    ASSERT_EQ(a.searchFlags, b.searchFlags) << where;
    for (int i = 0; i < a.tileCount() && !a.searchFlags.empty(); ++i) {
        ASSERT_EQ((a.searchFlags[size_t(i)] & kTileShut) != 0, a.tiles[i].closed || a.tiles[i].blocked)
            << where << ", tile " << i;
    }
}

// One search per board, driven alike; each writes its console lines to its own text.
struct Twin {
    ConsoleText textA, textB;
    std::unique_ptr<PathSearch> a, b;

    Twin(SearchStyle style, SearchMethod method) {
        a.reset(new PathSearch(style));
        b.reset(new PathSearch(style));
        a->console = &textA;
        b->console = &textB;
        a->method = b->method = method;
    }
    template <class Action>
    void both(Action action) {
        action(*a);
        action(*b);
    }
};
