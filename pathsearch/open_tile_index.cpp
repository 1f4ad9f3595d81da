// The open-tile index and the whole-board scan it stands in for.
#include "pathsearch/open_tile_index.h"

#include <climits>

namespace {

// Truncation toward zero; below the int range it saturates. Only called with f < 10000000.
int truncToInt(float f) {
    return f < -2147483648.0f ? INT_MIN : int(f);
}

}  // namespace

int scanOpenTiles(const Tile* tiles, int count) {
    int best = 10000000;
    int result = -1;
    for (int i = 0; i < count; ++i) {
        if (tiles[i].open && float(best) > tiles[i].f) {
            result = i;
            best = truncToInt(tiles[i].f);
        }
    }
    return result;
}

void OpenTileIndex::reserve(int tiles) {
    size_t capacity = std::max(size_t(tiles), 2 * held_.size());
    // The tiles in buckets are laid out again in the larger bitsets.
    std::vector<int> members;
    for (size_t i = 0; i < inBucket_.size(); ++i) {
        if (inBucket_[i] != 0) members.push_back(int(i));
    }
    held_.resize(capacity, kNoOpenKey);
    inBucket_.assign(capacity, 0);
    words0_ = (capacity + 63) / 64;
    words1_ = (words0_ + 63) / 64;
    words2_ = (words1_ + 63) / 64;
    level0_.assign(words0_ * kBuckets, 0);
    level1_.assign(words1_ * kBuckets, 0);
    level2_.assign(words2_ * kBuckets, 0);
    nonEmpty_ = 0;
    std::fill(std::begin(counts_), std::end(counts_), 0);
    for (int i : members) {
        inBucket_[size_t(i)] = 1;
        setBit(int(std::uint32_t(held_[size_t(i)] >> 32) & (kBuckets - 1)), i);
    }
}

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
                    inBucket_[i] = 0;
                }
                l0[w0] = 0;
            }
            l1[w1] = 0;
        }
        l2[w2] = 0;
    }
    counts_[bucket] = 0;
    nonEmpty_ &= ~(1u << bucket);
}

void OpenTileIndex::clear() {
    for (std::uint32_t buckets = nonEmpty_; buckets != 0; buckets &= buckets - 1) {
        clearBucket(__builtin_ctz(buckets));
    }
    for (std::uint64_t key : heap) {
        const size_t i = size_t(openKeyTile(key));
        if (i < held_.size()) held_[i] = kNoOpenKey;
    }
    heap.clear();
}

void OpenTileIndex::rebuild(const Tile* tiles, int count) {
    clear();
    if (size_t(count) > held_.size()) reserve(count);
    for (int i = 0; i < count; ++i) {
        if (tiles[i].open) noteOpened(tiles, i);
    }
}

void OpenTileIndex::rebuildFrom(const Tile* tiles, const std::vector<int>& candidates) {
    clear();
    for (int i : candidates) {
        if (tiles[i].open) noteOpened(tiles, i);
    }
}

int OpenTileIndex::bucketTiles() const {
    int tiles = 0;
    for (int c : counts_) tiles += c;
    return tiles;
}

std::uint64_t OpenTileIndex::heapTop(const Tile* tiles, int count) {
    while (!heap.empty()) {
        const std::uint64_t key = heap.front();
        const int i = openKeyTile(key);
        const bool current = size_t(i) < held_.size() && held_[size_t(i)] == key && inBucket_[size_t(i)] == 0;
        if (current && i < count && tiles[i].open) return key;
        // A closed tile's own entry: it is no longer held.
        if (current) held_[size_t(i)] = kNoOpenKey;
        std::pop_heap(heap.begin(), heap.end(), std::greater<std::uint64_t>());
        heap.pop_back();
    }
    return kNoOpenKey;
}

void OpenTileIndex::push(std::uint64_t key) {
    heap.push_back(key);
    std::push_heap(heap.begin(), heap.end(), std::greater<std::uint64_t>());
}

int OpenTileIndex::pickSlow(const Tile* tiles, int count) {
    for (;;) {
        const std::uint64_t best = heap.empty() ? kNoOpenKey : heapTop(tiles, count);
        if (nonEmpty_ != 0) {
            // The lowest bucket at or above the window's base; the window moves up to it.
            const unsigned shift = unsigned(base_) & (kBuckets - 1);
            const std::uint32_t turned = shift == 0 ? nonEmpty_ : (nonEmpty_ >> shift) | (nonEmpty_ << (32 - shift));
            base_ += __builtin_ctz(turned);
            const int i = lowestIn(int(base_ & (kBuckets - 1)));
            if (i >= count || !tiles[i].open) {
                release(i);  // closed or cleared behind the index's back
                continue;
            }
            if (held_[size_t(i)] < best) return i;
        }
        return best == kNoOpenKey ? -1 : openKeyTile(best);
    }
}
