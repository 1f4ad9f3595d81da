// What a --scen run says about scenarios it cannot take as they are, for both moves: a warning,
// once, when the file is for a map of another size, and one line for each of the first five
// scenarios with an end off the map or blocked, then how many more there were.
#pragma once

#include <string>

#include "tools/mapkit/scenarios.h"
#include "tools/searchcompare/compare_options.h"

struct ScenarioProblems {
    const CompareOptions& options;
    bool sizeWarned = false;
    int unsearchable = 0;

    explicit ScenarioProblems(const CompareOptions& o) : options(o) {}
    // Warns on standard error, the first time only, when s is for a map other than width x height.
    void checkMapSize(const Scenario& s, int width, int height);
    // Counts s as not searched for `problem`; the first five get a line on standard error.
    void notSearchable(const Scenario& s, const std::string& problem);
    // The line for those past the first five, on standard error, if any.
    void finish() const;
    // The summary's line on standard output, "not searched: N scenarios ...", if any.
    void printNotSearched() const;
};
