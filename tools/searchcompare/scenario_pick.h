// searchcompare --scen FILE --scen-id N: one scenario of a file searched alone, as if its start
// and goal had been given with --start and --goal (for both move sets).
#pragma once

#include "tools/searchcompare/compare_options.h"

// Reads the scenario file, puts scenario N's start and goal into the options' start and goal,
// ends the run's --scen part and prints which scenario it is on standard output. Returns -1 to
// go on, or the exit status (1) after one line on standard error: the file cannot be read, holds
// no scenario N, or is for a map of another size than MAZE. A scenario naming another map file
// of the right size gets a warning.
int takeChosenScenario(CompareOptions& options);
