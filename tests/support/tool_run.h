// Runs a command-line tool through the shell and collects what it prints, for tests of the tools
// as processes on files the tests write.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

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

// Starts `program` with `args` (no shell) in a child process whose standard output and error
// go into the file `log`, with SIGINT as at a terminal (not ignored), for a test that
// interrupts it. Returns the child's id (-1 when fork failed); the caller waits for it.
inline pid_t startInterruptible(const std::string& program, const std::vector<std::string>& args,
                                const std::string& log) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDERR_FILENO);
    dup2(out, STDOUT_FILENO);
    signal(SIGINT, SIG_DFL);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}
