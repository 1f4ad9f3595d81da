// The GL calls of a real program run, as the driver received them, for tests of call order.
//
// recordGlCalls() makes a ProgramRun load apitrace's GL wrapper (LD_PRELOAD, after any preload
// already set, so sanitizer settings keep working): the program itself stays the direct child,
// with its stdin, stdout and window as in any other run, and writes calls.trace into its folder.
// Once the program has ended (End, the window closed, or SIGTERM: the wrapper finishes the file
// on that too), recordedGlCalls() reads the calls back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// True when apitrace and its GL wrapper are installed.
bool glCallTraceAvailable();

// Before run.start().
void recordGlCalls(ProgramRun& run);

// One text per GL call in call order, as apitrace dumps it ("glClear(mask = ...)"), leaving out
// the window-system calls other than the swap (glX*) and the viewport and scissor that GLUT
// sets. Empty when there is no trace to read.
std::vector<std::string> recordedGlCalls(const ProgramRun& run);

// For the viewers that quit on End: runs program in a fresh folder with the given files, lets
// it draw drawFrames frames, ends it with End and returns its calls (empty when the run failed).
std::vector<std::string> traceGlCallsUntilEnd(const std::string& program,
                                              const std::map<std::string, std::string>& files,
                                              const std::string& windowTitle, long long drawFrames);

// The calls before the first swap (start-up and the first display pass), then those between
// each two swaps, without GLUT's glFlush before each swap. The calls after the last swap are
// dropped.
std::vector<std::vector<std::string>> splitAtSwaps(const std::vector<std::string>& calls);

inline bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
