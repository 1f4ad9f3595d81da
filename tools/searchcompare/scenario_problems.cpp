/*
 * Tallies the scenarios a --scen run cannot search. notSearchable is called during the run, then
 * finish prints the rest on standard error and printNotSearched prints the summary on standard
 * output.
 */
#include "tools/searchcompare/scenario_problems.h"

#include <cstdio>

void ScenarioProblems::notSearchable(const Scenario& s, const std::string& problem) {
    if (++unsearchable <= 5) {
        std::fprintf(stderr, "searchcompare: %s:%d: scenario %d: %s; its rows say found = no\n",
                     options.scenarioPath.c_str(), s.line, s.id, problem.c_str());
    }
}

void ScenarioProblems::finish() const {
    if (unsearchable > 5) {
        // Seven unsearchable scenarios give "2 more scenarios"; six give "1 more scenario".
        std::fprintf(stderr, "searchcompare: %d more scenario%s with an end off the map or blocked\n", unsearchable - 5,
                     unsearchable == 6 ? "" : "s");
    }
}

void ScenarioProblems::printNotSearched() const {
    if (unsearchable > 0) {
        std::printf("not searched: %d scenario%s with the start or goal off the map or blocked (found = no)\n",
                    unsearchable, unsearchable == 1 ? "" : "s");
    }
}
