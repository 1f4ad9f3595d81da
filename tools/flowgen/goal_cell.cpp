/*
 * Parses a --goal argument "X,Y" into two whole numbers, writing x and y only when both halves
 * parse and the text holds no blank or tab.
 */
#include "tools/flowgen/goal_cell.h"

#include "tools/searchkit/number_arguments.h"

bool parseGoalCell(const std::string& text, int& x, int& y) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find_first_of(" \t") != std::string::npos) return false;
    int gx = 0, gy = 0;
    if (!parseInt(text.substr(0, comma), gx) || !parseInt(text.substr(comma + 1), gy)) return false;
    x = gx;
    y = gy;
    return true;
}
