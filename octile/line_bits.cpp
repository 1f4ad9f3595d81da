/*
 * Keeps each set's lines back to back, so the lines beside a line in scan lie one line's words
 * before and after it. Backwards sets store each line mirrored, so a forward scan in them walks
 * left or up, and positions still match those of the neighbouring lines.
 */
#include "octile/line_bits.h"

namespace {

// 64 bits of a line from position q on (bit i is position q + i).
inline std::uint64_t wordAt(const std::uint64_t* line, int q) {
    const int index = q >> 6, shift = q & 63;
    return shift == 0 ? line[index] : (line[index] >> shift) | (line[index + 1] << (64 - shift));
}

}  // namespace

void LineBits::build(const std::vector<unsigned char>& passable, int stride, int rows) {
    for (int set = 0; set < 4; ++set) {
        const bool row = set < 2;
        const int lines = row ? rows : stride;
        lineLength[set] = row ? stride : rows;
        // The extra word stays zero, so wordAt may read line[index + 1] near a line's end without
        // leaving the line.
        lineWords[set] = (lineLength[set] + 63) / 64 + 1;
        bits[set].assign(size_t(lines) * size_t(lineWords[set]), 0);
        for (int line = 0; line < lines; ++line) {
            std::uint64_t* words = bits[set].data() + size_t(line) * size_t(lineWords[set]);
            for (int p = 0; p < lineLength[set]; ++p) {
                const int along = set % 2 == 0 ? p : lineLength[set] - 1 - p;  // backwards sets mirrored
                const size_t cell = row ? size_t(line) * size_t(stride) + size_t(along)
                                        : size_t(along) * size_t(stride) + size_t(line);
                if (passable[cell]) words[p >> 6] |= std::uint64_t(1) << (p & 63);
            }
        }
    }
}

int LineBits::scan(int set, int line, int from, int goal) const {
    const int words = lineWords[set];
    const std::uint64_t* here = bits[set].data() + size_t(line) * size_t(words);
    const std::uint64_t* before = here - words;
    const std::uint64_t* after = here + words;
    for (int q = from + 1;; q += 64) {
        const std::uint64_t open = wordAt(here, q);
        const std::uint64_t forced = (wordAt(before, q) & ~wordAt(before, q - 1)) | (wordAt(after, q) & ~wordAt(after, q - 1));
        std::uint64_t stop = ~open | forced;
        if (goal >= q && goal - q < 64) stop |= std::uint64_t(1) << (goal - q);
        if (stop != 0) {
            const int i = __builtin_ctzll(stop);
            // Example: from 3, cells 4 and 5 open, 6 blocked, nothing forced and no goal: stop's
            // lowest bit is 2, open is 0 there, so -1. Each line ends in a blocked border cell, so
            // some stop bit always turns up.
            return (open >> i & 1) != 0 ? q + i : -1;
        }
    }
}
