// Runs a command-line tool through the shell and collects what it prints, for tests of the tools
// as processes on files the tests write.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Outcome {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// `args` is shell text: the caller quotes what needs quoting. Status -1 when the tool did not
// exit normally.
inline Outcome run(const std::string& program, const std::string& args) {
    Outcome o;
    const std::string command = "'" + program + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return o;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) o.out.append(buffer, n);
    const int status = pclose(pipe);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}
