/*
 * Turns --methods text into indices of the method table for four- or eight-connected moves, and
 * lists the short names for --help. methodNames builds each method's label and short name from
 * kOctileMethods or kGridrouteMethods. allMethods and parseMethods both index into that result, so
 * an index means the same method in every caller. parseMethods splits on every comma and then
 * rejoins neighbouring parts greedily, so a label that holds a comma still matches.
 */
#include "tools/searchcompare/method_choice.h"

#include <algorithm>

#include "pathsearch/path_search.h"
#include "octile/octile_methods.h"
#include "tools/searchkit/gridroute_runner.h"

namespace {

// gridroute's four by short name, in kGridrouteMethods order.
const char* gridrouteName(SearchMethod m) {
    switch (m) {
        case BreadthFirst: return "breadth";
        case Dijkstra: return "dijkstra";
        case AStarManhattan: return "manhattan";
        case AStarBreakingTies: return "ties";
    }
    return "";
}

// Strips spaces only, not tabs; a string of spaces alone becomes "".
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

std::vector<MethodName> methodNames(int moves) {
    std::vector<MethodName> names;
    if (moves == 8) {
        for (const OctileMethod& m : kOctileMethods) names.push_back({m.label, m.name});
    } else {
        for (SearchMethod m : kGridrouteMethods) names.push_back({PathSearch::methodLabel(m), gridrouteName(m)});
    }
    return names;
}

// For a table of n methods this gives 0, 1, ..., n-1.
std::vector<int> allMethods(int moves) {
    std::vector<int> all(methodNames(moves).size());
    for (size_t k = 0; k < all.size(); ++k) all[k] = int(k);
    return all;
}

bool parseMethods(const std::string& text, int moves, std::vector<int>& chosen, std::string& error) {
    const std::vector<MethodName> names = methodNames(moves);
    std::vector<std::string> parts;
    // Splitting keeps empty parts: "a,,b" gives "a", "", "b", and an empty text gives one empty
    // part, which later fails as "an empty name".
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        parts.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    chosen.clear();
    for (size_t i = 0; i < parts.size();) {
        // The longest run of parts from here that is a label or a name.
        int found = -1;
        size_t used = 0;
        std::string joined;
        // Parts are rejoined with the comma they were split on and then trimmed. A later, longer
        // match overwrites an earlier one, so for "Jump point, pruned" a label of both parts beats
        // one of the first part alone, and two parts are used.
        for (size_t j = i; j < parts.size(); ++j) {
            joined += (j > i ? "," : "") + parts[j];
            const std::string candidate = trimmed(joined);
            for (size_t k = 0; k < names.size(); ++k) {
                if (candidate == names[k].label || candidate == names[k].name) found = int(k), used = j - i + 1;
            }
        }
        if (found < 0) {
            const std::string part = trimmed(parts[i]);
            error = (part.empty() ? std::string("an empty name") : "\"" + part + "\"") + " is not a method of --moves " +
                    std::to_string(moves) + " (" + [&] {
                        std::string list;
                        for (const MethodName& n : names) list += (list.empty() ? "" : ", ") + std::string(n.name);
                        return list;
                    }() + ")";
            return false;
        }
        chosen.push_back(found);
        i += used;
    }
    // Sorting and dropping repeats gives the table's order with each method once: "astar,astar"
    // yields one index.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return true;
}

std::string methodNamesHelp() {
    std::string help;
    for (int moves : {4, 8}) {
        help += "--moves " + std::to_string(moves) + ":";
        for (const MethodName& n : methodNames(moves)) help += std::string(" ") + n.name;
        // Only the first set ends in a newline, so the help text itself ends without one.
        help += moves == 4 ? "\n" : "";
    }
    return help;
}
