// A textbook octile A* to measure the eight-connected engine against: one byte per cell for
// blocked, flat arrays for the costs, generation stamps instead of clearing between searches,
// a binary heap with lazy deletion (std::push_heap), the octile distance as estimate, and the
// benchmark's moves (diagonals of sqrt(2) only where both cells beside them are passable). It
// keeps no parents and no step counts and breaks ties as the heap happens to: the floor, not a
// second engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

class TextbookOctile {
public:
    TextbookOctile(int width, int height, std::vector<unsigned char> blocked)
        : width_(width), height_(height), blocked_(std::move(blocked)), stamp_(blocked_.size(), 0),
          closed_(blocked_.size(), 0), g_(blocked_.size(), 0) {}

    // Cells taken off the open list up to and including the goal; the length is left in
    // lastLength (-1: no way). Cells are y * width + x.
    long run(int start, int goal) {
        ++generation_;
        lastLength = -1;
        heap_.clear();
        const int gx = goal % width_, gy = goal / width_;
        auto estimate = [&](int c) {
            const int dx = std::abs(c % width_ - gx), dy = std::abs(c / width_ - gy);
            return dx > dy ? dx + (kRoot2 - 1) * dy : dy + (kRoot2 - 1) * dx;
        };
        auto open = [&](int x, int y) { return x >= 0 && y >= 0 && x < width_ && y < height_ && !blocked_[size_t(y * width_ + x)]; };
        stamp_[size_t(start)] = generation_;
        g_[size_t(start)] = 0;
        heap_.push_back({estimate(start), start});
        long expansions = 0;
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
            const int c = heap_.back().second;
            heap_.pop_back();
            if (closed_[size_t(c)] == generation_) continue;
            closed_[size_t(c)] = generation_;
            ++expansions;
            if (c == goal) {
                lastLength = g_[size_t(c)];
                return expansions;
            }
            const int x = c % width_, y = c / width_;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) continue;
                    if (dx != 0 && dy != 0 && !(open(x + dx, y) && open(x, y + dy))) continue;
                    const int n = c + dy * width_ + dx;
                    const double g = g_[size_t(c)] + (dx != 0 && dy != 0 ? kRoot2 : 1.0);
                    if (closed_[size_t(n)] == generation_) continue;
                    if (stamp_[size_t(n)] == generation_ && g_[size_t(n)] <= g) continue;
                    stamp_[size_t(n)] = generation_;
                    g_[size_t(n)] = g;
                    heap_.push_back({g + estimate(n), n});
                    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
                }
            }
        }
        return expansions;
    }

    double lastLength = -1;

private:
    static constexpr double kRoot2 = 1.4142135623730950488;
    int width_, height_;
    std::vector<unsigned char> blocked_;
    std::vector<std::uint32_t> stamp_, closed_;
    std::vector<double> g_;
    std::uint32_t generation_ = 0;
    std::vector<std::pair<double, int>> heap_;
};
