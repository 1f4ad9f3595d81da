// The grid's passable cells as bits, a line of 64-bit words per row and per column, each kept
// twice (as it reads forwards and backwards), so that a straight jump of jump point search
// looks at 64 cells at a time: the cells ahead, and those beside them on both sides, are three
// words, and the first cell that ends the jump is the lowest bit set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The four directions a straight run goes in, as line sets.
enum JumpLine { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

struct LineBits {
    int lineLength[4] = {};  // cells per line: the grid's stride for rows, its rows for columns
    int lineWords[4] = {};   // words per line, one more than the cells need (always zero)
    std::vector<std::uint64_t> bits[4];

    // `passable` has `stride` cells a row and `rows` rows, with a blocked border.
    void build(const std::vector<unsigned char>& passable, int stride, int rows);

    // From position `from` of line `line` in set `set`, running forwards: the first position
    // that is a jump point (a cell beside it passable where the cell beside the one before is
    // blocked, or position `goal`), or -1 when a blocked cell comes first. The line is never
    // the first or last of its set (those are border), so both lines beside it exist.
    int scan(int set, int line, int from, int goal) const;
};
