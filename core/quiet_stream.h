// QuietStream: an output stream that drops everything written to it, for callers that want an
// engine object's console lines gone. Writing sets the stream's own error state, so give each
// thread its own.
#pragma once

#include <ostream>

class QuietStream : public std::ostream {
public:
    QuietStream() : std::ostream(nullptr) {}
};
