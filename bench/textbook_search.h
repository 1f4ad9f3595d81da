// A textbook grid search to measure the engine against: four-connected unit steps over one
// byte per cell for blocked, flat arrays for the costs, generation stamps instead of clearing
// between searches, a FIFO queue for breadth first and a binary heap with lazy deletion for
// Dijkstra and A* Manhattan. It keeps no colours, parents or frames and follows no particular
// visit order among equal keys: it is the floor, not a second engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <utility>
#include <vector>

enum class TextbookMethod { BreadthFirst, Dijkstra, AStarManhattan };

class TextbookSearch {
public:
    TextbookSearch(int columns, int rows, std::vector<unsigned char> blocked)
        : columns_(columns), rows_(rows), blocked_(std::move(blocked)),
          stamp_(blocked_.size(), 0), closed_(blocked_.size(), 0), g_(blocked_.size(), 0) {}

    // Cells taken off the open set up to and including the goal (all reachable cells when the
    // goal cannot be reached); the path length in steps is left in lastLength (-1: none).
    long run(TextbookMethod method, int start, int goal) {
        ++generation_;
        lastLength = -1;
        return method == TextbookMethod::BreadthFirst ? breadthFirst(start, goal) : best(method, start, goal);
    }

    int lastLength = -1;

private:
    int columns_, rows_;
    std::vector<unsigned char> blocked_;
    std::vector<std::uint32_t> stamp_;   // generation in which the cell was reached
    std::vector<std::uint32_t> closed_;  // generation in which the cell was expanded
    std::vector<int> g_;
    std::uint32_t generation_ = 0;
    std::vector<int> fifo_;
    std::vector<std::pair<std::int64_t, int>> heap_;

    template <class Visit>
    void neighbours(int c, Visit visit) const {
        const int x = c % columns_, y = c / columns_;
        if (x > 0) visit(c - 1);
        if (y > 0) visit(c - columns_);
        if (x + 1 < columns_) visit(c + 1);
        if (y + 1 < rows_) visit(c + columns_);
    }

    int manhattan(int c, int goal) const {
        return std::abs(c % columns_ - goal % columns_) + std::abs(c / columns_ - goal / columns_);
    }

    long breadthFirst(int start, int goal) {
        fifo_.clear();
        fifo_.push_back(start);
        stamp_[size_t(start)] = generation_;
        g_[size_t(start)] = 0;
        for (size_t k = 0; k < fifo_.size(); ++k) {
            const int c = fifo_[k];
            if (c == goal) {
                lastLength = g_[size_t(c)];
                return long(k) + 1;
            }
            neighbours(c, [&](int n) {
                if (!blocked_[size_t(n)] && stamp_[size_t(n)] != generation_) {
                    stamp_[size_t(n)] = generation_;
                    g_[size_t(n)] = g_[size_t(c)] + 1;
                    fifo_.push_back(n);
                }
            });
        }
        return long(fifo_.size());
    }

    long best(TextbookMethod method, int start, int goal) {
        const bool aStar = method == TextbookMethod::AStarManhattan;
        auto later = [](const std::pair<std::int64_t, int>& a, const std::pair<std::int64_t, int>& b) {
            return a.first > b.first;
        };
        heap_.clear();
        stamp_[size_t(start)] = generation_;
        g_[size_t(start)] = 0;
        heap_.push_back({aStar ? manhattan(start, goal) : 0, start});
        long expanded = 0;
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            const int c = heap_.back().second;
            heap_.pop_back();
            if (closed_[size_t(c)] == generation_) continue;  // a stale entry
            closed_[size_t(c)] = generation_;
            ++expanded;
            if (c == goal) {
                lastLength = g_[size_t(c)];
                return expanded;
            }
            const int g = g_[size_t(c)] + 1;
            neighbours(c, [&](int n) {
                if (blocked_[size_t(n)] || closed_[size_t(n)] == generation_) return;
                if (stamp_[size_t(n)] == generation_ && g_[size_t(n)] <= g) return;
                stamp_[size_t(n)] = generation_;
                g_[size_t(n)] = g;
                heap_.push_back({std::int64_t(g) + (aStar ? manhattan(n, goal) : 0), n});
                std::push_heap(heap_.begin(), heap_.end(), later);
            });
        }
        return expanded;
    }
};
