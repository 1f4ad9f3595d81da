/*
 * Starts and drives the programs under test and the helper commands the tests call. startChild is
 * the one fork-and-exec path: runCommand uses it for short commands and collects their stdout
 * under a timeout. ProgramRun::start writes the run's files into a fresh temporary folder, maps a
 * FrameProbeBlock from a second temporary file, preloads the probe library and launches the
 * program there. A reader thread then fills the output buffers under one mutex and condition
 * variable, which the waitFor methods sleep on, while the frame methods poll the shared block.
 * Keys and buttons go through xdotool relative to the window that findWindow stored, so findWindow
 * must succeed first.
 */
#include "tests/support/program_run.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "tests/support/frame_probe.h"

#ifndef VIEWERS_RUN_DIR
#error "VIEWERS_RUN_DIR must name the folder that holds the programs"
#endif
#ifndef VIEWERS_FRAME_PROBE_LIBRARY
#error "VIEWERS_FRAME_PROBE_LIBRARY must name the frame probe's library"
#endif

namespace {

// Seconds on the steady clock, so deadlines do not move when the wall clock is changed.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// exit code, or 128 + signal, from a waitpid status
int decodeStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    // Any other status gives -1.
    return -1;
}

// The pointers point into the strings of args, so args must stay alive and unchanged while they
// are used. The trailing null ends the list as exec expects.
std::vector<char*> argvPointers(std::vector<std::string>& args) {
    std::vector<char*> pointers;
    for (std::string& a : args) {
        pointers.push_back(&a[0]);
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs once per process: a write to a child whose stdin has closed then fails with EPIPE instead
// of killing the test process.
void ignoreSigpipe() {
    static bool done = false;
    if (!done) {
        signal(SIGPIPE, SIG_IGN);
        done = true;
    }
}

// A started child process and our ends of its pipes (-1 where there is none).
struct Child {
    pid_t pid = -1;
    int input = -1;   // its standard input
    int output = -1;  // its standard output
    int errors = -1;  // its standard error, when piped
};

// The one way the tests start a process: args[0] is a path or a name looked up on PATH; the
// environment is the inherited one with the entries of extraEnvironment ("NAME=value") replacing
// those of the same name; the child runs in dir (unless empty) with stdin and stdout piped, and
// stderr piped when pipeErrors (inherited otherwise). It is killed when the thread that started
// it ends, so a crashed test leaves no program behind.
bool startChild(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment,
                const std::string& dir, bool pipeErrors, Child* child) {
    ignoreSigpipe();
    std::vector<char*> pointers = argvPointers(args);
    std::vector<std::string> env;
    // An inherited entry is dropped when an extra has the same name, and the extras are appended
    // after. For example, inherited "LD_PRELOAD=a" plus extra "LD_PRELOAD=p:a" leaves only the
    // extra.
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& extra : extraEnvironment) {
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    // Both pointer lists are built before the fork, so the child only uses memory that is already
    // prepared.
    std::vector<char*> envPointers = argvPointers(env);
    // Taken before the fork so the child can tell whether the parent died before its death signal
    // was armed.
    pid_t parent = getpid();

    int fds[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};  // stdin, stdout, stderr
    auto closeAll = [&fds] {
        for (auto& pair : fds) {
            for (int fd : pair) {
                if (fd >= 0) {
                    close(fd);
                }
            }
        }
    };
    for (int i = 0; i < (pipeErrors ? 3 : 2); ++i) {
        // O_CLOEXEC keeps these pipe ends out of any program exec'd later. The dup2 copies on 0, 1
        // and 2 lose the flag and so survive into this child.
        if (pipe2(fds[i], O_CLOEXEC) != 0) {
            closeAll();
            return false;
        }
    }
    pid_t pid = fork();
    if (pid < 0) {
        closeAll();
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent had already exited, the child was re-parented and would never get the
        // death signal, so it gives up with 126.
        if (getppid() != parent) {
            _exit(126);
        }
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        dup2(fds[0][0], 0);
        dup2(fds[1][1], 1);
        if (pipeErrors) {
            dup2(fds[2][1], 2);
        }
        // The p in execvpe looks up a name without a slash on PATH. 127 on failure, as shells
        // report a command they cannot run.
        execvpe(pointers[0], pointers.data(), envPointers.data());
        _exit(127);
    }
    // The parent must drop the child's ends, or its own copy of a write end would keep the reader
    // from ever seeing end of file.
    close(fds[0][0]);
    close(fds[1][1]);
    if (pipeErrors) {
        close(fds[2][1]);
    }
    child->pid = pid;
    child->input = fds[0][1];
    child->output = fds[1][0];
    // Stays -1 when stderr is not piped, because that pipe was never made.
    child->errors = fds[2][0];
    return true;
}

}  // namespace

// Pixels are row-major with three bytes each: x 2, y 1 at width 4 starts at byte (1*4+2)*3 = 18.
// Outside the image a default ScreenPixel comes back.
ScreenPixel ScreenImage::at(int x, int y) const {
    ScreenPixel p;
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return p;
    }
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    p.r = rgb[i];
    p.g = rgb[i + 1];
    p.b = rgb[i + 2];
    return p;
}

int ScreenImage::count(const std::function<bool(const ScreenPixel&)>& keep) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (keep(at(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

// Images of different size count as the larger area: 10x10 against 4x4 gives 100.
int ScreenImage::differingPixels(const ScreenImage& other) const {
    if (width != other.width || height != other.height) {
        return std::max(width * height, other.width * other.height);
    }
    int n = 0;
    // i + 2 < size stops before a trailing partial pixel.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (rgb[i] != other.rgb[i] || rgb[i + 1] != other.rgb[i + 1] || rgb[i + 2] != other.rgb[i + 2]) {
            ++n;
        }
    }
    return n;
}

// Accepts only binary P6 with maxval 255, the form import writes with -depth 8. Any bad header or
// short data returns the image as default-constructed, with no pixels.
ScreenImage parsePpm(const std::string& bytes) {
    ScreenImage image;
    size_t pos = 0;
    // Header: "P6", width, height, maxval, separated by white space (comments allowed), then
    // exactly one white-space byte before the pixels.
    auto skipSpaceAndComments = [&] {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') {
                    ++pos;
                }
            } else if (std::isspace(static_cast<unsigned char>(bytes[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
    };
    auto readNumber = [&](int& out) {
        skipSpaceAndComments();
        if (pos >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
            return false;
        }
        long value = 0;
        while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
            value = value * 10 + (bytes[pos] - '0');
            // Caps each number, so the int cast and w * h * 3 stay far from overflow.
            if (value > 100000) {
                return false;
            }
            ++pos;
        }
        out = static_cast<int>(value);
        return true;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        return image;
    }
    pos = 2;
    int w = 0, h = 0, maxval = 0;
    if (!readNumber(w) || !readNumber(h) || !readNumber(maxval) || maxval != 255) {
        return image;
    }
    // Exactly one separator byte is skipped, since pixel bytes may themselves have white-space
    // values.
    if (pos >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes[pos]))) {
        return image;
    }
    ++pos;
    size_t needed = static_cast<size_t>(w) * h * 3;
    // Safe against underflow because pos < size was just checked. Bytes past the pixel data are
    // ignored.
    if (bytes.size() - pos < needed) {
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgb.assign(bytes.begin() + pos, bytes.begin() + pos + needed);
    return image;
}

// True only when DISPLAY is set and a connection to it actually opens.
bool displayAvailable() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

// The command inherits the environment and stderr. The result is the exit code or 128 + signal,
// and -1 when it cannot start or overruns the timeout. output is filled only when the command
// ended in time.
int runCommand(const std::vector<std::string>& argv, double timeoutSeconds, std::string* output,
               const std::string& input) {
    Child child;
    if (!startChild(argv, {}, "", false, &child)) {
        return -1;
    }
    if (!input.empty()) {
        ssize_t unused = write(child.input, input.data(), input.size());
        (void)unused;
    }
    // Closing stdin gives the command end of input, whether or not input was written.
    close(child.input);
    double deadline = now() + timeoutSeconds;
    std::string collected;
    bool timedOut = false;
    for (;;) {
        double left = deadline - now();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{child.output, POLLIN, 0};
        // The added millisecond keeps a remainder below 1 ms from truncating to a zero,
        // non-blocking poll.
        int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[65536];
        ssize_t n = read(child.output, buffer, sizeof buffer);
        // Zero bytes means every writer of the pipe has closed it, normally because the command
        // ended.
        if (n <= 0) {
            break;
        }
        collected.append(buffer, static_cast<size_t>(n));
    }
    close(child.output);
    int status = 0;
    if (timedOut) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
        return -1;
    }
    // Output closed: the command is ending; give it a moment, then insist.
    double waitDeadline = now() + timeoutSeconds;
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (now() > waitDeadline) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            return -1;
        }
        usleep(2000);
    }
    if (output != nullptr) {
        *output = collected;
    }
    return decodeStatus(status);
}

ProgramRun::ProgramRun(std::string programName) : program(std::move(programName)) {}

// The order matters. The program is killed and reaped first so its pipes reach end of file. The
// reader thread is joined next, since it exits only when both pipes are closed. Only then are the
// descriptors it polls closed. The folder, mapping and probe file go last.
ProgramRun::~ProgramRun() {
    if (pid > 0 && !reaped) {
        kill(pid, SIGKILL);
        reap(true);
    }
    if (inputFd >= 0) {
        close(inputFd);
    }
    if (reader.joinable()) {
        reader.join();
    }
    if (outputFd >= 0) {
        close(outputFd);
    }
    if (errorFd >= 0) {
        close(errorFd);
    }
    if (!workDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(workDir, ignored);
    }
    if (probe != nullptr) {
        munmap(probe, sizeof(FrameProbeBlock));
    }
    if (!probeFile.empty()) {
        unlink(probeFile.c_str());
    }
}

// Files are written only by start, so a later addFile does not reach the folder. The same name
// replaces the earlier bytes.
void ProgramRun::addFile(const std::string& name, const std::string& bytes) { files[name] = bytes; }

bool ProgramRun::copyFromRunDir(const std::string& name, const std::string& asName) {
    std::ifstream in(std::string(VIEWERS_RUN_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files[asName.empty() ? name : asName] = bytes;
    return true;
}

// A run starts once: a second call returns false. If it fails after the folder or probe exists,
// the destructor still removes them.
bool ProgramRun::start() {
    if (pid > 0) {
        return false;
    }
    // A name without a leading slash is taken from VIEWERS_RUN_DIR.
    std::string binary = program[0] == '/' ? program : std::string(VIEWERS_RUN_DIR) + "/" + program;
    if (access(binary.c_str(), X_OK) != 0) {
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/programrun-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        return false;
    }
    workDir = pattern;
    for (const auto& file : files) {
        std::ofstream out(workDir + "/" + file.first, std::ios::binary);
        out << file.second;
        if (!out) {
            return false;
        }
    }

    if (!openProbe()) {
        return false;
    }
    // Set before launch so that startHeldAfter > 0 holds the program after that swap, while 0 lets
    // it run freely.
    probe->holdAt = startHeldAfter;
    // The probe goes ahead of any library the test or the run's own environment preloads.
    std::vector<std::string> childEnvironment = environment;
    std::string preload = VIEWERS_FRAME_PROBE_LIBRARY;
    auto given = std::find_if(childEnvironment.begin(), childEnvironment.end(),
                              [](const std::string& e) { return e.rfind("LD_PRELOAD=", 0) == 0; });
    const char* inherited = std::getenv("LD_PRELOAD");
    // Skips the 11 characters of "LD_PRELOAD=", so "LD_PRELOAD=w.so" becomes
    // "LD_PRELOAD=<probe>:w.so". The inherited preload is not added in this case, and startChild's
    // replacement drops it, so such an entry must carry it itself, as recordGlCalls does.
    if (given != childEnvironment.end()) {
        *given = "LD_PRELOAD=" + preload + ":" + given->substr(11);
    } else {
        childEnvironment.push_back("LD_PRELOAD=" + preload +
                                   (inherited != nullptr && inherited[0] != '\0' ? ":" + std::string(inherited) : ""));
    }
    childEnvironment.push_back(std::string(frameProbeVariable()) + "=" + probeFile);

    std::vector<std::string> args{binary};
    args.insert(args.end(), arguments.begin(), arguments.end());
    Child child;
    if (!startChild(args, childEnvironment, workDir, true, &child)) {
        return false;
    }
    pid = child.pid;
    inputFd = child.input;
    outputFd = child.output;
    errorFd = child.errors;
    // Quiet time is measured from launch until the first output arrives.
    lastOutputTime = now();
    // The thread uses this object, which is why the destructor and stop join it before anything it
    // reads goes away.
    reader = std::thread([this] { readLoop(); });
    return true;
}

// Polls both pipes every 200 ms, and a pollfd of -1 is skipped by poll, so a closed pipe drops
// out. Stdout is split on newlines, and text after the last newline stays in partial, never
// becoming a line, though it is in allOutput. Only stdout changes wake the waiters.
void ProgramRun::readLoop() {
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outOpen ? outputFd : -1, POLLIN, 0}, {errOpen ? errorFd : -1, POLLIN, 0}};
        int ready = poll(fds, 2, 200);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[8192];
        // POLLHUP is included so that the end of file is read, as a zero-byte read, and the pipe
        // is marked closed.
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            ssize_t n = read(outputFd, buffer, sizeof buffer);
            std::lock_guard<std::mutex> lock(mutex);
            if (n <= 0) {
                outOpen = false;
                outputClosed = true;
            } else {
                allOutput.append(buffer, static_cast<size_t>(n));
                for (ssize_t i = 0; i < n; ++i) {
                    if (buffer[i] == '\n') {
                        finishedLines.push_back(partial);
                        partial.clear();
                    } else {
                        partial += buffer[i];
                    }
                }
                lastOutputTime = now();
            }
            changed.notify_all();
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            ssize_t n = read(errorFd, buffer, sizeof buffer);
            std::lock_guard<std::mutex> lock(mutex);
            if (n <= 0) {
                errOpen = false;
            } else {
                allErrors.append(buffer, static_cast<size_t>(n));
            }
        }
    }
    // Also reached when poll fails, so the waiters stop waiting in that case too.
    std::lock_guard<std::mutex> lock(mutex);
    outputClosed = true;
    changed.notify_all();
}

// After the first successful waitpid it never calls waitpid again, since the pid may by then
// belong to another process. exitStatus keeps the decoded status.
bool ProgramRun::reap(bool block) {
    if (pid <= 0) {
        return false;
    }
    if (reaped) {
        return true;
    }
    int status = 0;
    pid_t r = waitpid(pid, &status, block ? 0 : WNOHANG);
    if (r == pid) {
        reaped = true;
        exitStatus = decodeStatus(status);
        return true;
    }
    return false;
}

bool ProgramRun::running() { return pid > 0 && !reap(false); }

// Loops over short writes. A closed pipe fails with EPIPE, since SIGPIPE is ignored, and returns
// false.
bool ProgramRun::writeInput(const std::string& text) {
    if (inputFd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(inputFd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void ProgramRun::closeInput() {
    if (inputFd >= 0) {
        close(inputFd);
        inputFd = -1;
    }
}

// Returns a copy taken under the lock, so the caller can iterate while the reader appends.
std::vector<std::string> ProgramRun::lines() const {
    std::lock_guard<std::mutex> lock(mutex);
    return finishedLines;
}

size_t ProgramRun::lineCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return finishedLines.size();
}

std::string ProgramRun::text() const {
    std::lock_guard<std::mutex> lock(mutex);
    return allOutput;
}

std::string ProgramRun::errorText() const {
    std::lock_guard<std::mutex> lock(mutex);
    return allErrors;
}

// fromLine lets a caller pass an earlier lineCount() to match only newer lines. next carries over
// across wakeups, so each line is tested once. When the output has closed with no match, it
// returns false without waiting out the timeout.
bool ProgramRun::waitForLine(const std::function<bool(const std::string&)>& match, double timeoutSeconds,
                             std::string* found, size_t fromLine) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::unique_lock<std::mutex> lock(mutex);
    size_t next = fromLine;
    for (;;) {
        for (; next < finishedLines.size(); ++next) {
            if (match(finishedLines[next])) {
                if (found != nullptr) {
                    *found = finishedLines[next];
                }
                return true;
            }
        }
        // The reader pushes its final lines and sets outputClosed under the same lock, so the scan
        // above has seen every line before this check.
        if (outputClosed) {
            return false;
        }
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            // one last look at lines that arrived with the timeout
            for (; next < finishedLines.size(); ++next) {
                if (match(finishedLines[next])) {
                    if (found != nullptr) {
                        *found = finishedLines[next];
                    }
                    return true;
                }
            }
            return false;
        }
    }
}

bool ProgramRun::waitForLine(const std::string& prefix, double timeoutSeconds, std::string* found,
                             size_t fromLine) {
    return waitForLine([&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; },
                       timeoutSeconds, found, fromLine);
}

// Searches all of stdout, including a line without its newline yet.
bool ProgramRun::waitForText(const std::string& needle, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (allOutput.find(needle) != std::string::npos) {
            return true;
        }
        if (outputClosed) {
            return false;
        }
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            return allOutput.find(needle) != std::string::npos;
        }
    }
}

// Returns when stdout has been silent for quietSeconds or when the deadline passes, without saying
// which. Stderr does not count as output here.
void ProgramRun::waitForQuiet(double quietSeconds, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    for (;;) {
        double last;
        {
            std::lock_guard<std::mutex> lock(mutex);
            last = lastOutputTime;
        }
        double t = now();
        if (t - last >= quietSeconds || t >= deadline) {
            return;
        }
        usleep(20000);
    }
}

// Each xdotool attempt is bounded by the smaller of the time left and 2 s. It stops early once the
// program has exited. The first id found is kept in window for the input methods and closeWindow.
std::string ProgramRun::findWindow(const std::string& titleRegex, double timeoutSeconds) {
    if (pid <= 0) {
        return "";
    }
    double deadline = now() + timeoutSeconds;
    // --sync waits for the window itself; runCommand's timeout bounds the wait.
    while (now() < deadline) {
        std::string out;
        double left = deadline - now();
        int status = runCommand({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(pid),
                                 "--name", titleRegex},
                                std::min(left, 2.0), &out);
        if (status == 0) {
            std::istringstream lines(out);
            std::string id;
            if (std::getline(lines, id) && !id.empty()) {
                window = id;
                return window;
            }
        }
        if (!running()) {
            return "";
        }
    }
    return "";
}

bool ProgramRun::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, 10.0) == 0;
}

// Fails before findWindow has found a window. Otherwise it moves the pointer back to the last
// mouseMove position, relative to the window, before each key or button.
bool ProgramRun::pointerIntoWindow() {
    if (window.empty()) {
        return false;
    }
    return xdotool({"mousemove", "--window", window, std::to_string(pointerX), std::to_string(pointerY)});
}

bool ProgramRun::keyDown(const std::string& key) { return pointerIntoWindow() && xdotool({"keydown", key}); }

bool ProgramRun::keyUp(const std::string& key) { return pointerIntoWindow() && xdotool({"keyup", key}); }

// End is released even when the program did not exit in time, so the next run sees a fresh press.
bool ProgramRun::quitWithEnd(double timeoutSeconds, int* status) {
    if (!keyDown("End")) {
        return false;
    }
    const bool ended = waitExit(timeoutSeconds, status);
    runCommand({"xdotool", "keyup", "End"}, 5.0);
    return ended;
}

// The file is sized to one block and mapped shared. The descriptor can close at once because the
// mapping keeps the file open. probeFile is set before mapping, so the destructor unlinks it even
// when mapping fails.
bool ProgramRun::openProbe() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/frameprobe-XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) {
        return false;
    }
    probeFile = pattern;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, sizeof(FrameProbeBlock)) == 0) {
        memory = mmap(nullptr, sizeof(FrameProbeBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (memory == MAP_FAILED) {
        return false;
    }
    // Constructs the counters at 0 in the shared memory. They are lock-free atomics, which is what
    // lets both processes use them.
    probe = new (memory) FrameProbeBlock();
    return true;
}

// Polls every millisecond. At the deadline or when the program has exited, one last check still
// counts a condition met at the very end.
bool ProgramRun::waitUntil(const std::function<bool()>& done, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    for (;;) {
        if (done()) {
            return true;
        }
        if (now() >= deadline || !running()) {
            return done();
        }
        usleep(1000);
    }
}

long long ProgramRun::framesDrawn() const { return probe != nullptr ? probe->swaps.load() : 0; }

long long ProgramRun::keyEventsHandled() const { return probe != nullptr ? probe->keyEvents.load() : 0; }

long long ProgramRun::pointerEventsHandled() const { return probe != nullptr ? probe->pointerEvents.load() : 0; }

bool ProgramRun::held() const { return probe != nullptr && probe->heldAt.load() > 0; }

// more is counted from now: with 10 swaps done and more 3, it waits for swap 13.
bool ProgramRun::waitFrames(long long more, double timeoutSeconds) {
    if (probe == nullptr) {
        return false;
    }
    long long target = probe->swaps + more;
    return waitUntil([&] { return probe->swaps >= target; }, timeoutSeconds);
}

// total is an absolute count, unlike the relative count waitFrames takes.
bool ProgramRun::waitKeyEvents(long long total, double timeoutSeconds) {
    return probe != nullptr && waitUntil([&] { return probe->keyEvents >= total; }, timeoutSeconds);
}

bool ProgramRun::waitPointerEvents(long long total, double timeoutSeconds) {
    return probe != nullptr && waitUntil([&] { return probe->pointerEvents >= total; }, timeoutSeconds);
}

// On a timeout or exit, holdAt stays at frame and false is returned.
bool ProgramRun::holdAfterFrame(long long frame, double timeoutSeconds) {
    if (probe == nullptr) {
        return false;
    }
    probe->holdAt = frame;
    return waitUntil([&] { return probe->heldAt >= frame; }, timeoutSeconds);
}

bool ProgramRun::holdAfterNextFrame(double timeoutSeconds) {
    if (probe == nullptr) {
        return false;
    }
    if (held()) {
        return true;
    }
    // With 7 swaps done it sets holdAt to 8 and returns once the program waits after swap 8.
    return holdAfterFrame(probe->swaps + 1, timeoutSeconds);
}

// Only works while held: held at 5 with frames 2 sets holdAt to 7, so frames 6 and 7 are drawn
// before the next hold. frames 0 returns at once.
bool ProgramRun::stepFrames(long long frames, double timeoutSeconds) {
    long long at = probe != nullptr ? probe->heldAt.load() : 0;
    return at > 0 && holdAfterFrame(at + frames, timeoutSeconds);
}

// Returns once the program has left the hold, so that a hold asked for next is a new one.
void ProgramRun::resumeFrames() {
    if (probe != nullptr) {
        probe->holdAt = 0;
        waitUntil([&] { return probe->heldAt == 0; }, 30.0);
    }
}

// With the program held: the key goes down (up), and the call returns once the program has read
// the event from its connection (or handled it), so that it takes it before its next frame.
bool ProgramRun::keyChangeForHeld(const std::string& key, bool down) {
    long long before = probe->keyEvents + probe->queuedKeyEvents;
    if (!(down ? keyDown(key) : keyUp(key))) {
        return false;
    }
    return waitUntil([&] { return probe->keyEvents + probe->queuedKeyEvents > before; }, 30.0);
}

// For example, held at 10 with frames 3: the key goes down, frames 11 to 13 are drawn with it
// down, then the key goes up and frame 14 handles the release before the program is resumed.
bool ProgramRun::pressKeyForFrames(const std::string& key, long long frames) {
    if (!holdAfterNextFrame()) {
        return false;
    }
    bool pressed = keyChangeForHeld(key, true) && stepFrames(frames);
    // The key goes up whatever happened, or the X server keeps it down for the next test.
    bool released = keyChangeForHeld(key, false) && stepFrames(1);
    resumeFrames();
    return pressed && released;
}

// Waits for at least one more pointer event handled, then for frames more frames.
bool ProgramRun::movePointerAndWait(int x, int y, long long frames) {
    long long before = pointerEventsHandled();
    return mouseMove(x, y) && waitPointerEvents(before + 1) && waitFrames(frames);
}

bool ProgramRun::pressButtonAndWait(int button, bool down, long long frames) {
    long long before = pointerEventsHandled();
    return (down ? mouseDown(button) : mouseUp(button)) && waitPointerEvents(before + 1) && waitFrames(frames);
}

// The position is kept, so later keys and buttons move the pointer back there.
bool ProgramRun::mouseMove(int x, int y) {
    pointerX = x;
    pointerY = y;
    return pointerIntoWindow();
}

bool ProgramRun::mouseDown(int button) {
    return pointerIntoWindow() && xdotool({"mousedown", std::to_string(button)});
}

bool ProgramRun::mouseUp(int button) { return pointerIntoWindow() && xdotool({"mouseup", std::to_string(button)}); }

// Sends the window-manager close request over a connection of its own. XSync makes sure the
// request has reached the server before the connection closes. The result only says the event was
// sent, not that the program closed.
bool ProgramRun::closeWindow() {
    if (window.empty()) {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

// Captures the window as an 8-bit PPM on stdout. An empty image comes back when there is no window
// or the capture fails.
ScreenImage ProgramRun::screenshot() {
    if (window.empty()) {
        return ScreenImage();
    }
    std::string bytes;
    if (runCommand({"import", "-window", window, "-depth", "8", "ppm:-"}, 15.0, &bytes) != 0) {
        return ScreenImage();
    }
    return parsePpm(bytes);
}

// Polls every 5 ms. status is filled only when the program has been reaped.
bool ProgramRun::waitExit(double timeoutSeconds, int* status) {
    if (pid <= 0) {
        return false;
    }
    double deadline = now() + timeoutSeconds;
    while (!reap(false)) {
        if (now() >= deadline) {
            return false;
        }
        usleep(5000);
    }
    if (status != nullptr) {
        *status = exitStatus;
    }
    return true;
}

// Sends SIGTERM first and SIGKILL only after the timeout. An already reaped program gets no
// signal. Stdin is then closed and the reader joined, so all output is in place when this returns.
int ProgramRun::stop(double timeoutSeconds) {
    if (pid <= 0) {
        return -1;
    }
    if (!reaped) {
        kill(pid, SIGTERM);
        if (!waitExit(timeoutSeconds)) {
            kill(pid, SIGKILL);
            reap(true);
        }
    }
    closeInput();
    if (reader.joinable()) {
        reader.join();
    }
    return exitStatus;
}
