// searchcompare --methods: the methods a run uses, named by label ("A* octile") or by short name
// ("astar"), for either set of moves. The rows, the table and the summary keep the method
// table's order whatever the order of the list.
#pragma once

#include <string>
#include <vector>

struct MethodName {
    const char* label;
    const char* name;
};

// The methods of --moves 4 (gridroute's four, in kGridrouteMethods order) or of --moves 8 (in
// kOctileMethods order).
std::vector<MethodName> methodNames(int moves);

// Reads a comma-separated list (a label may hold a comma itself: "Jump point, pruned") into
// indices of methodNames(moves), ascending, each once. False, with a message naming what is
// not a method, when a name is unknown or the list is empty.
bool parseMethods(const std::string& text, int moves, std::vector<int>& chosen, std::string& error);

// Every index of methodNames(moves).
std::vector<int> allMethods(int moves);

// The short names of both sets, for --help.
std::string methodNamesHelp();
