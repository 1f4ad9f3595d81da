// A scenario batch's progress on a terminal's standard error, and the line an interrupt prints:
// how far the batch got and which CSV it leaves unwritten. Both dialects' batches use it. A
// batch runs in passes, one per method (and for --moves 4 one more first, for the shortest
// ways), each over every scenario.
#pragma once

#include <string>

struct BatchProgress {
    int total = 0;           // scenarios
    int passes = 1;
    bool terminal = false;   // standard error is a terminal: the count is shown and redrawn
    std::string unwritten;   // "; results.csv not written", or empty without a CSV

    BatchProgress(int total, int passes, const std::string& csvPath);
    // Shows how far the batch is after `done` scenario searches over all passes (pass after
    // pass) and makes it what an interrupt reports.
    void operator()(int done) const;
    // Clears the progress line; an interrupt from here on says nothing more.
    void end() const;
};
