// What a --scen run says about scenarios it cannot search, for both moves: one line for each of
// the first five scenarios with an end off the map or blocked, then how many more there were.
#pragma once

#include <string>

#include "tools/mapkit/scenarios.h"
#include "tools/searchcompare/compare_options.h"

struct ScenarioProblems {
    const CompareOptions& options;
    int unsearchable = 0;

    explicit ScenarioProblems(const CompareOptions& o) : options(o) {}
    // Counts s as not searched for `problem`; the first five get a line on standard error.
    void notSearchable(const Scenario& s, const std::string& problem);
    // The line for those past the first five, on standard error, if any.
    void finish() const;
    // The summary's line on standard output, "not searched: N scenarios ...", if any.
    void printNotSearched() const;
};
