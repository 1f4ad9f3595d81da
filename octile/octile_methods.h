// The eight-connected methods, in the order every output lists them. A new method is one more
// member of OctileSearch and one more row here: the table, the CSV, the summary and the
// pictures all go by this list.
#pragma once

#include "octile/octile_search.h"

struct OctileMethod {
    const char* label;
    const char* name;  // short, for searchcompare --methods
    OctileRun (*search)(OctileSearch& search, int start, int goal);
    bool marksJumpPoints;  // its pictures mark the cells it put on the open list
    bool usesTables;       // it reads the jump tables, made once per map before the searches
};

constexpr OctileMethod kOctileMethods[] = {
    {"Dijkstra", "dijkstra", [](OctileSearch& s, int a, int b) { return s.dijkstra(a, b); }, false, false},
    {"A* octile", "astar", [](OctileSearch& s, int a, int b) { return s.aStarOctile(a, b); }, false, false},
    {"Jump point", "jps", [](OctileSearch& s, int a, int b) { return s.jumpPoint(a, b); }, true, false},
    {"Jump point, pruned", "jps-pruned", [](OctileSearch& s, int a, int b) { return s.jumpPointPruned(a, b); }, true,
     false},
    {"Jump point, tables", "jps-tables", [](OctileSearch& s, int a, int b) { return s.jumpPointTables(a, b); }, true,
     true},
    {"Jump point, pruned, tables", "jps-pruned-tables",
     [](OctileSearch& s, int a, int b) { return s.jumpPointPrunedTables(a, b); }, true, true},
};
constexpr int kOctileMethodCount = int(sizeof kOctileMethods / sizeof kOctileMethods[0]);
