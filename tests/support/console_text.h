// ConsoleText: a stream to point an engine object's console at (objLoader, TileBoard,
// PathSearch and FlowField each hold `std::ostream* console`), for tests that check the lines it
// writes. Declare it before the object, so it outlives every write. Tests that want quiet use
// QuietStream (core/quiet_stream.h) the same way.
#pragma once

#include <sstream>
#include <string>
#include <vector>

class ConsoleText : public std::ostringstream {
public:
    // Everything written so far, split at the line ends (an unfinished last line included).
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(str());
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    // What was written since the last take(), which is then forgotten.
    std::string take() {
        std::string text = str();
        str("");
        return text;
    }
};
