// What every part of searchcompare prints the same way: its failures and its cells.
#pragma once

#include <cstdio>
#include <string>

// "searchcompare: MESSAGE" on standard error; returns 1, the status of a run that fails.
inline int fail(const std::string& message) {
    std::fprintf(stderr, "searchcompare: %s\n", message.c_str());
    return 1;
}

// "(X, Y)"
inline std::string cellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
