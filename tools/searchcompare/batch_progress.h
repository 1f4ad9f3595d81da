// A scenario batch's progress on a terminal's standard error, and the line an interrupt prints:
// how far the batch got and which CSV it leaves unwritten. Both move sets' batches use it. A
// batch runs map after map; on each map in passes, one per method (and for --moves 4 one more
// first, for the shortest ways), each over every scenario of the map.
#pragma once

#include <chrono>
#include <string>

struct BatchProgress {
    int total = 0;           // scenarios of this map
    int passes = 1;
    bool terminal = false;   // standard error is a terminal: the count is shown and redrawn
    std::string unwritten;   // "; results.csv not written", or empty without a CSV
    // Over several maps: this one's place (from 1) and name, and the searches (a scenario in a
    // pass) before this map and in the whole batch, for the estimate of the time left.
    int map = 1, maps = 1;
    std::string mapName;
    long long before = 0, overall = 0;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();

    BatchProgress(int total, int passes, const std::string& csvPath);
    // Shows how far the batch is after `done` scenario searches over all passes of this map
    // (pass after pass) and makes it what an interrupt reports.
    void operator()(int done) const;
    // Clears the progress line; an interrupt from here on says nothing more.
    void end() const;
};

// "about 1 min 20 s left" for `seconds` (at least 1 s).
std::string timeLeftText(double seconds);
