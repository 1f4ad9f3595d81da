// Two searches driven side by side, and the check that their boards agree in every field.
#pragma once

#include "pathsearch/board_copy.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"
#include "tests/support/console_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Every field of every tile, floats bit for bit, and the search's flag bytes (sameBoards).
inline void expectSameTiles(const TileBoard& a, const TileBoard& b, const std::string& where) {
    std::string difference;
    ASSERT_TRUE(sameBoards(a, b, BoardParts::Seen, difference)) << where << ": " << difference;
    // The search's byte per tile: shut exactly where the tile is closed or blocked.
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
