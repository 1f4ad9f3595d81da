// The open-tile index and the whole-board scan it stands in for.
#include "pathsearch/open_tile_index.h"

#include <algorithm>
#include <string>

// Scans every tile in index order for an open one with the least f, and returns -1 when none is
// open or count is 0. best holds truncToInt of the chosen f rather than f itself, and each later
// tile is compared with that stored value.
int scanOpenTiles(const Tile* tiles, int count) {
    int best = kPickCeiling;
    int result = -1;
    for (int i = 0; i < count; ++i) {
        if (tiles[i].open && float(best) > tiles[i].f) {
            result = i;
            best = truncToInt(tiles[i].f);
        }
    }
    return result;
}

// Capacity is at least `tiles` and at least twice the number of slots held now. The bitsets' word
// counts depend on capacity, so bucket members are collected first and set again in the new
// layout. For example, a capacity of 10000 gives 157 level-0 words, 3 level-1 words and 1 level-2
// word per bucket. Heap entries and their held keys are kept as they are.
void OpenTileIndex::reserve(int tiles) {
    size_t capacity = std::max(size_t(tiles), 2 * held_.size());
    // The tiles in buckets are laid out again in the larger bitsets.
    std::vector<int> members;
    for (size_t i = 0; i < held_.size(); ++i) {
        if (inBucket(int(i), held_[i])) members.push_back(int(i));
    }
    held_.resize(capacity, kNoOpenKey);
    words0_ = (capacity + 63) / 64;
    words1_ = (words0_ + 63) / 64;
    words2_ = (words1_ + 63) / 64;
    level0_.assign(words0_ * kBuckets, 0);
    level1_.assign(words1_ * kBuckets, 0);
    level2_.assign(words2_ * kBuckets, 0);
    nonEmpty_ = 0;
    std::fill(std::begin(lowWord_), std::end(lowWord_), 0);
    for (int i : members) setBit(bucketOf(held_[size_t(i)]), i);
}

// Follows only set bits, from level 2 to level 1 to level 0, so the cost grows with the tiles in
// the bucket rather than with the capacity. Each tile found loses its key, and each word visited
// is zeroed.
void OpenTileIndex::clearBucket(int bucket) {
    std::uint64_t* l2 = &level2_[size_t(bucket) * words2_];
    std::uint64_t* l1 = &level1_[size_t(bucket) * words1_];
    std::uint64_t* l0 = &level0_[size_t(bucket) * words0_];
    for (size_t w2 = 0; w2 < words2_; ++w2) {
        for (std::uint64_t bits2 = l2[w2]; bits2 != 0; bits2 &= bits2 - 1) {
            const size_t w1 = w2 * 64 + size_t(__builtin_ctzll(bits2));
            for (std::uint64_t bits1 = l1[w1]; bits1 != 0; bits1 &= bits1 - 1) {
                const size_t w0 = w1 * 64 + size_t(__builtin_ctzll(bits1));
                for (std::uint64_t bits0 = l0[w0]; bits0 != 0; bits0 &= bits0 - 1) {
                    const size_t i = w0 * 64 + size_t(__builtin_ctzll(bits0));
                    held_[i] = kNoOpenKey;
                }
                l0[w0] = 0;
            }
            l1[w1] = 0;
        }
        l2[w2] = 0;
    }
    nonEmpty_ &= ~(1u << bucket);
}

void OpenTileIndex::clear() {
    lastPick_ = -1;
    for (std::uint32_t buckets = nonEmpty_; buckets != 0; buckets &= buckets - 1) {
        clearBucket(__builtin_ctz(buckets));
    }
    // Each heap key's tile index is checked against held_'s size before its key is dropped.
    for (std::uint64_t key : heap_) {
        const size_t i = size_t(openKeyTile(key));
        if (i < held_.size()) held_[i] = kNoOpenKey;
    }
    heap_.clear();
}

void OpenTileIndex::rebuild(const Tile* tiles, int count) {
    clear();
    // Grows first, so every tile below count has a slot in held_ and in the bitsets.
    if (size_t(count) > held_.size()) reserve(count);
    for (int i = 0; i < count; ++i) {
        if (tiles[i].open) noteOpened(tiles, i);
    }
}

// Looks only at the listed tiles and, unlike rebuild, never grows the index.
void OpenTileIndex::rebuildFrom(const Tile* tiles, const std::vector<int>& candidates) {
    clear();
    for (int i : candidates) {
        if (tiles[i].open) noteOpened(tiles, i);
    }
}

int OpenTileIndex::bucketTiles() const {
    int tiles = 0;
    // Each set level-0 bit is one tile held in a bucket; tiles held only through the heap are not
    // counted.
    for (std::uint64_t word : level0_) tiles += __builtin_popcountll(word);
    return tiles;
}

// A min-heap of keys (std::greater) with lazy removal: an entry is current only while held_ still
// holds exactly that key and the tile is not in a bucket. Entries that are not current are
// dropped. A current entry whose tile is beyond count or closed is also released. Returns
// kNoOpenKey when nothing is left.
std::uint64_t OpenTileIndex::heapTop(const Tile* tiles, int count) {
    while (!heap_.empty()) {
        const std::uint64_t key = heap_.front();
        const int i = openKeyTile(key);
        const bool current = size_t(i) < held_.size() && held_[size_t(i)] == key && !inBucket(i, key);
        if (current && i < count && tiles[i].open) return key;
        // A closed tile's own entry: it is no longer held.
        if (current) held_[size_t(i)] = kNoOpenKey;
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<std::uint64_t>());
        heap_.pop_back();
    }
    return kNoOpenKey;
}

void OpenTileIndex::push(std::uint64_t key) {
    // Only the key is added; held_ is not updated here.
    heap_.push_back(key);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<std::uint64_t>());
}

int OpenTileIndex::pickSlow(const Tile* tiles, int count) {
    // Loops again only after a bucket tile turned out to be closed or beyond count and was
    // released.
    for (;;) {
        const std::uint64_t best = heap_.empty() ? kNoOpenKey : heapTop(tiles, count);
        if (nonEmpty_ != 0) {
            // The lowest bucket at or above the window's base; the window moves up to it.
            const int i = lowestIn(lowestBucket());
            if (i >= count || !tiles[i].open) {
                release(i);  // closed or cleared behind the index's back
                continue;
            }
            // A bucket tile wins only when its key is strictly below the heap's best; on equal
            // keys the heap's tile is returned.
            if (held_[size_t(i)] < best) return i;
        }
        return best == kNoOpenKey ? -1 : openKeyTile(best);
    }
}

bool OpenTileIndex::consistent(std::string& problem) const {
    auto fail = [&](const std::string& what) {
        problem = "open tile index: " + what;
        return false;
    };
    // Only one direction is checked, from held key to heap, so heap keys that are no longer held
    // are allowed.
    if (!std::is_heap(heap_.begin(), heap_.end(), std::greater<std::uint64_t>())) return fail("the heap is out of order");
    std::vector<std::uint64_t> heapKeys(heap_);
    std::sort(heapKeys.begin(), heapKeys.end());
    for (size_t i = 0; i < held_.size(); ++i) {
        const std::uint64_t key = held_[i];
        auto tile = [i] { return "tile " + std::to_string(i); };
        if (inBucket(int(i), key)) {
            // The key's high 32 bits, with the top bit flipped back, are read as a signed value,
            // which must fall in [base_, base_ + kBuckets).
            const std::int64_t m = std::int64_t(std::int32_t(std::uint32_t(key >> 32) ^ 0x80000000u));
            if (m < base_ || m - base_ >= kBuckets) return fail(tile() + " is in a bucket outside the window");
        } else if (key != kNoOpenKey && !std::binary_search(heapKeys.begin(), heapKeys.end(), key)) {
            return fail(tile() + " is held outside the buckets but not in the heap");
        }
    }
    for (int b = 0; b < kBuckets; ++b) {
        int bits = 0;
        for (size_t w0 = 0; w0 < words0_; ++w0) {
            const std::uint64_t word0 = level0_[size_t(b) * words0_ + w0];
            bits += __builtin_popcountll(word0);
            for (std::uint64_t rest = word0; rest != 0; rest &= rest - 1) {
                // Every bit stands for a tile held under a key of this bucket.
                const size_t i = w0 * 64 + size_t(__builtin_ctzll(rest));
                if (i >= held_.size() || held_[i] == kNoOpenKey || (held_[i] & 0x80000000u) == 0 ||
                    bucketOf(held_[i]) != b) {
                    return fail("bucket " + std::to_string(b) + " holds tile " + std::to_string(i) +
                                " without its key");
                }
            }
            if (word0 != 0 && w0 < lowWord_[b]) return fail("bucket " + std::to_string(b) + ": a tile below its lowest word");
            // Bit w0 & 63 of level-1 word w0 >> 6 must be set exactly when level-0 word w0 is
            // nonzero; for example, word 70 maps to bit 6 of word 1.
            const bool marked1 = (level1_[size_t(b) * words1_ + (w0 >> 6)] >> (w0 & 63) & 1) != 0;
            if (marked1 != (word0 != 0)) return fail("bucket " + std::to_string(b) + ": level 1 disagrees with level 0");
        }
        for (size_t w1 = 0; w1 < words1_; ++w1) {
            const bool full1 = level1_[size_t(b) * words1_ + w1] != 0;
            const bool marked2 = (level2_[size_t(b) * words2_ + (w1 >> 6)] >> (w1 & 63) & 1) != 0;
            if (marked2 != full1) return fail("bucket " + std::to_string(b) + ": level 2 disagrees with level 1");
        }
        // nonEmpty_ must flag exactly the buckets that hold at least one tile.
        if (((nonEmpty_ >> b & 1) != 0) != (bits != 0)) return fail("bucket " + std::to_string(b) + ": its flag disagrees");
    }
    return true;
}
