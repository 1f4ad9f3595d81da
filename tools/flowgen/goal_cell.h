// --goal X,Y: two whole numbers and a comma, nothing else.
#pragma once

#include <string>

// False (and x, y unchanged) when the text is not X,Y.
bool parseGoalCell(const std::string& text, int& x, int& y);
