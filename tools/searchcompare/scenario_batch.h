// searchcompare --scen: every chosen scenario of a scenario file searched with every chosen
// method of the move set (--moves 4 or 8), on all cores; a summary per method on the console and,
// with --csv, one row per scenario and method. One path for both move sets (batch_move_set.h).
#pragma once

#include <string>

#include "tools/searchcompare/compare_options.h"

// Returns the exit status: 0 after the summary, 1 when a file cannot be read or written (a
// malformed scenario line stops the run before any search, naming the file and line) or when a
// move set's results disagree with the file.
int runScenarioFile(const CompareOptions& options);

// A text as a CSV field: in double quotes when it holds a comma ("Jump point, pruned").
std::string csvField(const std::string& text);
