// OpenTileIndex: finds the open tile that a scan of the whole board picks, without the scan.
//
// The scan (scanOpenTiles) keeps the integer part of the last winner's f and lets a tile win
// while that integer, as a float, is strictly greater than the tile's f. Worked through, the
// tile it returns is, among the open tiles with f below 10000000 (never NaN):
//   1. one whose f truncates to the lowest integer m;
//   2. among those, when some have f < m (negative f with a fraction, which still beat an
//      equal integer part), the one of them with the highest index;
//   3. otherwise the one with the lowest index.
// openKey packs that order into one 64-bit number per tile (smaller wins).
//
// The index holds the key of every open tile it was told about, in one of two places:
//  - buckets, one per integer part m in a window of kBuckets consecutive integers: the tiles
//    with f >= m (every f of breadth first, Dijkstra and A* Manhattan, whose keys are whole
//    numbers that stay close together) as a three-level bitset of tile indices, so the lowest
//    index of the lowest bucket is a few count-trailing-zeros away; re-keying a tile clears
//    one bit and sets another, and nothing goes stale. The window slides up as the lowest
//    bucket empties, and down for a lower key while the highest bucket in use stays inside.
//  - a binary heap of keys for the rest (keys below or above the window, negative fractions,
//    the spread keys of A* Breaking Ties). Its entries go stale when their tile closes or is
//    re-keyed; they are dropped when they reach the top.
// pick compares the lowest key of each and so returns exactly the scan's tile, given that the
// index was told of every open mark and f written since it was filled: pick checks only that
// its tile is still open, not that the tile's f is the one it was held with (the search writes f
// only in relax, which re-keys the tile at once). A direct write of an open tile's f is not seen
// until the index is filled again (PathSearch::init).
#pragma once

#include "pathsearch/tile_board.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The programs' pick starts from this best cost, held as an integer, and takes a tile only
// when the best is strictly greater than the tile's f: an open tile whose f is 10000000 or more
// (or NaN) is never picked. A start tile's f must compare below it; the search gives it 0.
constexpr int kPickCeiling = 10000000;

// f truncated toward zero to an int, as the pick keeps its best; below the int range it
// saturates. Only called with f < kPickCeiling, so it never overflows above.
inline int truncToInt(float f) {
    return f < -2147483648.0f ? INT32_MIN : int(f);
}

// The key that ranks tile i with cost f; kNoOpenKey when f can never be picked.
constexpr std::uint64_t kNoOpenKey = UINT64_MAX;
inline std::uint64_t openKey(float f, int i) {
    if (!(f < float(kPickCeiling))) {
        return kNoOpenKey;
    }
    const int m = truncToInt(f);
    const std::uint64_t high = std::uint64_t(std::uint32_t(m) ^ 0x80000000u) << 32;
    if (f < float(m)) {
        // Beats the earlier tiles of the same integer part: the highest index ranks first.
        return high | std::uint64_t(0x7FFFFFFFu - std::uint32_t(i));
    }
    return high | 0x80000000u | std::uint64_t(std::uint32_t(i));
}

// The plain whole-board scan: lowest integer part of f, lowest index among equals, f of
// 10000000 or more or NaN never chosen; -1 when no open tile qualifies.
int scanOpenTiles(const Tile* tiles, int count);

class OpenTileIndex {
public:
    // One bucket per bit of a 32-bit mask (nonEmpty_), so the lowest bucket in use is one
    // count-trailing-zeros away. A window of 32 integer parts holds every open key of breadth
    // first (one part) and Dijkstra (two) and nearly all of A* Manhattan's.
    static constexpr int kBuckets = 32;

    // Forgets every tile.
    void clear();
    // Forgets everything and takes in every open tile of the board.
    void rebuild(const Tile* tiles, int count);
    // The same when only the listed tiles (each listed once) can be open.
    void rebuildFrom(const Tile* tiles, const std::vector<int>& candidates);
    // Tile i has just been opened or re-costed; its f is current.
    void noteOpened(const Tile* tiles, int i) { hold(i, openKey(tiles[i].f, i)); }
    // The same with the tile's f as the caller has just written it.
    __attribute__((always_inline)) void noteCost(int i, float f) { hold(i, openKey(f, i)); }
    // Tile i has left the open set (the search closed it).
    void noteClosed(int i) {
        if (i == lastPick_) {
            // The tile pick has just taken from the lowest bucket: its bit is cleared without
            // reading its held key, which the next pick would otherwise wait for.
            clearBit(lastPickBucket_, i);
            held_[size_t(i)] = kNoOpenKey;
            lastPick_ = -1;
            return;
        }
        if (size_t(i) < held_.size() && held_[size_t(i)] != kNoOpenKey) release(i);
    }
    // The tile the scan would return; -1 when none qualifies. Tiles that are no longer open
    // (a board reset under the search) are dropped on the way.
    int pick(const Tile* tiles, int count);
    // pick, and noteClosed of the tile it returns, in one: what the search does with each tile
    // it takes. In the common case the tile is the lowest bit of the word the pick reads, and
    // is cleared there without finding its word again.
    int take(const Tile* tiles, int count);
    // Tiles held in the buckets; keys held in the heap, stale ones included.
    int bucketTiles() const;
    int heapEntries() const { return int(heap_.size()); }
    // True when the buckets, the heap and the held keys agree: every held key sits in exactly
    // the bucket or the heap its flag names, each bucket's bitsets and count match its tiles,
    // the window holds every bucket key and the heap is a heap. Otherwise false, with one line
    // in `problem`. Costs a pass over every tile; debug builds run it from time to time.
    bool consistent(std::string& problem) const;

private:
    std::vector<std::uint64_t> heap_;  // min-heap of the keys outside the buckets
    // Per tile: its key while held, kNoOpenKey otherwise. A held tile is in a bucket exactly
    // when its bit is set in the bucket of its key (inBucket): a tile is held once, and its bit
    // is set only while it is held there. (No byte per tile: a byte store may write anything as
    // far as the compiler knows, and the fields read after it would be loaded again.)
    std::vector<std::uint64_t> held_;
    // Bucket b holds integer part m where m - base_ is in [0, kBuckets) and m % kBuckets == b.
    std::int64_t base_ = 0;
    std::uint32_t nonEmpty_ = 0;  // bit b: bucket b holds a tile
    // The tile the last pick took from a bucket, and the bucket, while the tile is still held
    // there unchanged; -1 otherwise.
    int lastPick_ = -1;
    int lastPickBucket_ = 0;
    // The bitsets, bucket after bucket: level 0 one bit per tile, level 1 one bit per level 0
    // word that is not zero, level 2 the same over level 1.
    size_t words0_ = 0, words1_ = 0, words2_ = 0;
    std::vector<std::uint64_t> level0_, level1_, level2_;
    // Per bucket, a level 0 word below which the bucket has no tile (0 always qualifies). The
    // lowest tile is most often in that word: a search takes tiles in about the order of their
    // index and opens new ones next to them. Then one load finds it, not three in a row.
    size_t lowWord_[kBuckets] = {};

    void reserve(int tiles);
    void hold(int i, std::uint64_t key);
    void push(std::uint64_t key);
    int pickSlow(const Tile* tiles, int count);
    void release(int i);
    void setBit(int bucket, int i);
    void clearBit(int bucket, int i);
    // Word w0 of the bucket's level 0 has just become empty: the levels above and the bucket's
    // flag follow.
    void clearAbove(int bucket, size_t w0);
    bool inBucket(int i, std::uint64_t key) const {
        return key != kNoOpenKey && (key & 0x80000000u) != 0 &&
               (level0_[size_t(bucketOf(key)) * words0_ + (size_t(i) >> 6)] >> (i & 63) & 1) != 0;
    }
    static int bucketOf(std::uint64_t key) { return int(std::uint32_t(key >> 32) & (kBuckets - 1)); }
    int lowestIn(int bucket);
    void clearBucket(int bucket);
    // nonEmpty_ turned so that bit 0 is the bucket of the window's base.
    std::uint32_t fromBase() const {
        const unsigned shift = unsigned(base_) & (kBuckets - 1);
        return shift == 0 ? nonEmpty_ : (nonEmpty_ >> shift) | (nonEmpty_ << (kBuckets - shift));
    }
    // Moves the window's base up to the lowest bucket in use (there must be one) and returns it.
    int lowestBucket() {
        // base_ is written only when it moves: the pick runs once an expansion, and a store
        // every time would chain each pick to the one before.
        const int up = __builtin_ctz(fromBase());
        if (up != 0) base_ += up;
        return int(base_ & (kBuckets - 1));
    }
    // The heap's lowest key whose entry is current; kNoOpenKey when none.
    std::uint64_t heapTop(const Tile* tiles, int count);
};

// The hot operations, here so that the search's inner loop can inline them (and made to).

inline int openKeyTile(std::uint64_t key) {
    std::uint32_t low = std::uint32_t(key);
    return (low & 0x80000000u) != 0 ? int(low & 0x7FFFFFFFu) : int(0x7FFFFFFFu - low);
}

inline __attribute__((always_inline)) void OpenTileIndex::setBit(int bucket, int i) {
    const size_t w0 = size_t(i) >> 6;
    if (w0 < lowWord_[bucket]) lowWord_[bucket] = w0;
    std::uint64_t& word0 = level0_[size_t(bucket) * words0_ + w0];
    const bool wasEmpty0 = word0 == 0;
    word0 |= std::uint64_t(1) << (i & 63);
    if (wasEmpty0) {
        const size_t w1 = w0 >> 6;
        std::uint64_t& word1 = level1_[size_t(bucket) * words1_ + w1];
        const bool wasEmpty1 = word1 == 0;
        word1 |= std::uint64_t(1) << (w0 & 63);
        if (wasEmpty1) {
            level2_[size_t(bucket) * words2_ + (w1 >> 6)] |= std::uint64_t(1) << (w1 & 63);
            nonEmpty_ |= 1u << bucket;
        }
    }
}

inline void OpenTileIndex::clearAbove(int bucket, size_t w0) {
    const size_t w1 = w0 >> 6;
    std::uint64_t& word1 = level1_[size_t(bucket) * words1_ + w1];
    word1 &= ~(std::uint64_t(1) << (w0 & 63));
    if (word1 == 0) {
        std::uint64_t* l2 = &level2_[size_t(bucket) * words2_];
        l2[w1 >> 6] &= ~(std::uint64_t(1) << (w1 & 63));
        if (l2[w1 >> 6] == 0 && std::all_of(l2, l2 + words2_, [](std::uint64_t w) { return w == 0; })) {
            nonEmpty_ &= ~(1u << bucket);
        }
    }
}

inline __attribute__((always_inline)) void OpenTileIndex::clearBit(int bucket, int i) {
    const size_t w0 = size_t(i) >> 6;
    std::uint64_t& word0 = level0_[size_t(bucket) * words0_ + w0];
    word0 &= ~(std::uint64_t(1) << (i & 63));
    if (word0 == 0) clearAbove(bucket, w0);
}

inline int OpenTileIndex::lowestIn(int bucket) {
    const std::uint64_t* l0 = &level0_[size_t(bucket) * words0_];
    size_t w0 = lowWord_[bucket];
    if (l0[w0] == 0) {
        const std::uint64_t* l2 = &level2_[size_t(bucket) * words2_];
        size_t w2 = 0;
        while (l2[w2] == 0) ++w2;  // the bucket is not empty
        const size_t w1 = w2 * 64 + size_t(__builtin_ctzll(l2[w2]));
        w0 = w1 * 64 + size_t(__builtin_ctzll(level1_[size_t(bucket) * words1_ + w1]));
        lowWord_[bucket] = w0;
    }
    return int(w0 * 64 + size_t(__builtin_ctzll(l0[w0])));
}

inline __attribute__((always_inline)) void OpenTileIndex::release(int i) {
    if (i == lastPick_) lastPick_ = -1;
    const std::uint64_t key = held_[size_t(i)];
    if (inBucket(i, key)) clearBit(bucketOf(key), i);
    // A heap entry is left behind; without a held key it no longer counts.
    held_[size_t(i)] = kNoOpenKey;
}

inline __attribute__((always_inline)) void OpenTileIndex::hold(int i, std::uint64_t key) {
    if (size_t(i) >= held_.size()) reserve(i + 1);
    const std::uint64_t old = held_[size_t(i)];
    if (old == key) return;  // already held with this key
    if (old != kNoOpenKey) release(i);
    if (key == kNoOpenKey) return;
    held_[size_t(i)] = key;
    // Only keys of the f >= m form go to a bucket: their order within an integer part is the
    // index order the bitset gives.
    if ((key & 0x80000000u) != 0) {
        const std::int64_t m = std::int64_t(std::int32_t(std::uint32_t(key >> 32) ^ 0x80000000u));
        if (nonEmpty_ == 0) {
            base_ = m;
        } else if (m < base_) {
            // The window moves down to m when the highest bucket in use stays within it.
            if (base_ + (31 - __builtin_clz(fromBase())) - m < kBuckets) base_ = m;
        }
        if (m >= base_ && m - base_ < kBuckets) {
            setBit(int(std::uint32_t(key >> 32) & (kBuckets - 1)), i);
            return;
        }
    }
    push(key);
}

inline int OpenTileIndex::pick(const Tile* tiles, int count) {
    // The common case: nothing in the heap, and the lowest bucket's lowest tile still open
    // (only the open mark is checked; see the top of this file).
    if (heap_.empty() && nonEmpty_ != 0) {
        const int bucket = lowestBucket();
        const int i = lowestIn(bucket);
        if (i < count && tiles[i].open) {
            lastPick_ = i;
            lastPickBucket_ = bucket;
            return i;
        }
    }
    lastPick_ = -1;
    return pickSlow(tiles, count);
}

inline int OpenTileIndex::take(const Tile* tiles, int count) {
    if (heap_.empty() && nonEmpty_ != 0) {
        const int bucket = lowestBucket();
        const int i = lowestIn(bucket);
        if (i < count && tiles[i].open) {
            // i is the lowest bit of its word: clearing it is clearing the word's lowest bit.
            std::uint64_t& word0 = level0_[size_t(bucket) * words0_ + (size_t(i) >> 6)];
            word0 &= word0 - 1;
            if (word0 == 0) clearAbove(bucket, size_t(i) >> 6);
            held_[size_t(i)] = kNoOpenKey;
            lastPick_ = -1;
            return i;
        }
    }
    lastPick_ = -1;
    const int i = pickSlow(tiles, count);
    if (i >= 0) noteClosed(i);
    return i;
}
