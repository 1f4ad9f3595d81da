// The tools' command lines, read with CLI11: --help is generated from the option definitions,
// --version prints the project's version, and every mistake is reported on standard error as one line naming the tool, followed by a
// hint to --help, with exit status 2.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

// Reads argv into the options defined on `app`, whose one positional argument is `positional`,
// a `what` ("maze file"). Returns true when the tool should go on. Returns false with `status`
// set when it should end now: 0 after --help or --version (printed on standard output), 2 after a mistake:
// an unknown option, a malformed or out-of-range value, no `what` (unless `optional`: the tool
// then decides) or more than one.
bool readCommandLine(CLI::App& app, const CLI::Option* positional, const std::string& what, int argc,
                     char** argv, int& status, bool optional = false);

// The line --version prints: "TOOL (mazeviewers) VERSION", the project's name and version.
std::string versionLine(const std::string& tool);

// Prints "TOOL: message" and the hint to --help on standard error; returns 2.
int commandLineError(const CLI::App& app, const std::string& message);

// Checks for option values: the whole text must be the number, within [lo, hi] (numberAbove:
// above lo and up to hi).
CLI::Validator wholeNumberFrom(int lo, int hi);
CLI::Validator numberFrom(double lo, double hi);
CLI::Validator numberAbove(double lo, double hi);
