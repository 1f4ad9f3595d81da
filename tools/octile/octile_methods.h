// The eight-connected methods, in the order every output lists them. A new method is one more
// member of OctileSearch and one more row here: the table, the CSV, the summary and the
// pictures all go by this list.
#pragma once

#include "tools/octile/octile_search.h"

struct OctileMethod {
    const char* label;
    OctileRun (OctileSearch::*search)(int start, int goal);
};

constexpr OctileMethod kOctileMethods[] = {
    {"Dijkstra", &OctileSearch::dijkstra},
    {"A* octile", &OctileSearch::aStarOctile},
    {"Jump point", &OctileSearch::jumpPoint},
};
constexpr int kOctileMethodCount = int(sizeof kOctileMethods / sizeof kOctileMethods[0]);
