// searchcompare --scen: every chosen scenario of a scenario file searched with gridroute's four
// methods and measured against the shortest way, on all cores; a summary per method on the
// console and, with --csv, one row per scenario and method.
#pragma once

#include "tools/searchcompare/compare_options.h"

// Returns the exit status: 0 after the summary, 1 when a file cannot be read or written (a
// malformed scenario line stops the run before any search, naming the file and line).
int runScenarioFile(const CompareOptions& options);
