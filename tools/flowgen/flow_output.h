// Every file flowgen writes goes through writeFlowOutput.
#pragma once

#include <string>

// Writes `bytes` to `path`: a regular file is replaced whole or not at all (written beside it
// and renamed over it), a link stays a link (its target is replaced), a device or FIFO is
// written in place, and "-" means standard output. False with one line in `error` when the
// write fails.
bool writeFlowOutput(const std::string& path, const std::string& bytes, std::string& error);
