#include "tools/outfile/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The temporaries being written, for the signal handler: it may only read plain memory and
// call unlink, so the names live in fixed buffers.
struct TemporarySlot {
    char path[PATH_MAX + 32];
    volatile sig_atomic_t active;
};
constexpr int kSlots = 8;
TemporarySlot slots[kSlots];

// The note to print on an interrupt: two buffers, so that a new note is written into the one
// the handler does not read and then made current.
struct InterruptNote {
    char text[2][1024];
    size_t length[2];
    volatile sig_atomic_t current = -1;
};
InterruptNote note;

extern "C" void removeTemporariesAndStop(int signal) {
    for (TemporarySlot& s : slots) {
        if (s.active) ::unlink(s.path);
    }
    const int current = note.current;
    if (current >= 0) {
        ssize_t written = ::write(STDERR_FILENO, note.text[current], note.length[current]);
        (void)written;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Installed once, and only for signals whose disposition is still the default one: a run
// started with SIGINT ignored (in the background, under nohup) keeps ignoring it.
void guardSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction now;
        std::memset(&now, 0, sizeof now);
        now.sa_handler = removeTemporariesAndStop;
        sigemptyset(&now.sa_mask);
        sigaction(signal, &now, nullptr);
    }
}

}  // namespace

void setInterruptNote(const std::string& text) {
    guardSignals();
    const int next = note.current == 0 ? 1 : 0;
    const size_t length = std::min(text.size(), sizeof note.text[0]);
    std::memcpy(note.text[next], text.data(), length);
    note.length[next] = length;
    note.current = next;
}

namespace {

int claimSlot(const std::string& path) {
    if (path.size() >= sizeof slots[0].path) return -1;
    for (int k = 0; k < kSlots; ++k) {
        if (slots[k].active) continue;
        std::memcpy(slots[k].path, path.c_str(), path.size() + 1);
        return k;
    }
    return -1;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the bytes for `path` finally land: the file at the end of its chain of links (which
// need not exist yet). Empty with errno set when the chain is a loop or cannot be read.
std::string finalTarget(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        char link[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), link, sizeof link - 1);
        if (n < 0) return "";
        link[n] = '\0';
        at = link[0] == '/' ? std::string(link) : folderOf(at) + link;
    }
    errno = ELOOP;
    return "";
}

// Where "-" writes: standard output, or the copy of it reserveStandardOutput kept.
int standardOutputFd = STDOUT_FILENO;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

OutputFile::~OutputFile() { abandon(); }

std::string OutputFile::failure(const std::string& reason) const { return "cannot write " + target + ": " + reason; }

bool OutputFile::open(const std::string& path, std::string& error) {
    abandon();
    target = path;
    failed = false;
    standardOutput = false;
    buffer.clear();
    if (path.empty()) {
        error = "cannot write an empty file name";
        return false;
    }
    struct stat info, out;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        error = failure(std::strerror(errno));
        return false;
    }
    if (path == kStandardOutputName || (exists && fstat(standardOutputFd, &out) == 0 && sameFile(info, out))) {
        std::fflush(stdout);  // what was printed before comes first
        fd = standardOutputFd;
        standardOutput = true;
        return true;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        error = failure(std::strerror(EISDIR));
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A device, a FIFO (this waits for its reader), a terminal: written in place.
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = failure(std::strerror(errno));
            return false;
        }
        return true;
    }
    // A regular file, a link to one, or a new file (perhaps at the end of a dangling link).
    if (exists) {
        char real[PATH_MAX];
        if (realpath(path.c_str(), real) == nullptr) {
            error = failure(std::strerror(errno));
            return false;
        }
        resolved = real;
    } else {
        resolved = finalTarget(path);
        if (resolved.empty()) {
            error = failure(std::strerror(errno));
            return false;
        }
    }
    guardSignals();
    for (int n = 0; n < 100 && fd < 0; ++n) {
        temporary = n == 0 ? resolved + ".part"
                           : resolved + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".part";
        slot = claimSlot(temporary);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) break;
        slot = -1;
        if (errno != EEXIST) break;
    }
    if (fd < 0) {
        error = failure(std::strerror(errno));
        temporary.clear();
        return false;
    }
    if (slot >= 0) slots[slot].active = 1;
    if (exists) fchmod(fd, info.st_mode & 07777);  // the replacement keeps the old file's permissions
    return true;
}

bool OutputFile::flush(std::string& error) {
    if (standardOutput && fd == STDOUT_FILENO) std::fflush(stdout);
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = failure(n < 0 ? std::strerror(errno) : "nothing could be written");
            failed = true;
            buffer.clear();
            return false;
        }
        done += size_t(n);
    }
    buffer.clear();
    return true;
}

bool OutputFile::write(const void* data, size_t size, std::string& error) {
    if (fd < 0 || failed) {
        if (error.empty()) error = failure("the file is not open");
        return false;
    }
    buffer.append(static_cast<const char*>(data), size);
    return buffer.size() < (64u << 10) || flush(error);
}

bool OutputFile::finish(std::string& error) {
    if (fd < 0 || failed) {
        if (error.empty()) error = failure("the file is not open");
        abandon();
        return false;
    }
    if (!flush(error)) {
        abandon();
        return false;
    }
    if (standardOutput) {
        // Standard output itself stays open for what follows; the copy kept for "-" is done
        // with, and its close may still fail.
        const int kept = fd;
        fd = -1;
        if (kept != STDOUT_FILENO && kept == standardOutputFd) {
            standardOutputFd = -1;
            if (::close(kept) != 0) {
                error = failure(std::strerror(errno));
                return false;
            }
        }
        return true;
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) {
        error = failure(std::strerror(errno));
        abandon();
        return false;
    }
    if (!temporary.empty() && std::rename(temporary.c_str(), resolved.c_str()) != 0) {
        error = failure(std::strerror(errno));
        abandon();
        return false;
    }
    if (slot >= 0) slots[slot].active = 0;
    slot = -1;
    temporary.clear();
    return true;
}

bool OutputFile::finishAll(std::initializer_list<OutputFile*> files, std::string& error) {
    auto abandonAll = [&] {
        for (OutputFile* f : files) f->abandon();
        return false;
    };
    for (OutputFile* f : files) {
        if (f->isOpen() && (f->failed || !f->flush(error))) {
            if (error.empty()) error = f->failure("the file is not open");
            return abandonAll();
        }
    }
    for (bool inPlace : {true, false}) {
        for (OutputFile* f : files) {
            if (f->isOpen() && f->temporary.empty() == inPlace && !f->finish(error)) return abandonAll();
        }
    }
    return true;
}

void OutputFile::abandon() {
    if (fd >= 0 && !standardOutput) ::close(fd);
    fd = -1;
    if (!temporary.empty()) ::unlink(temporary.c_str());
    if (slot >= 0) slots[slot].active = 0;
    slot = -1;
    temporary.clear();
    buffer.clear();
}

bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error) {
    OutputFile file;
    return file.open(path, error) && file.write(bytes, error) && file.finish(error);
}

bool reserveStandardOutput(std::string& error) {
    if (standardOutputFd != STDOUT_FILENO) return true;
    std::fflush(stdout);
    const int kept = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        error = std::string("cannot keep standard output for the file: ") + std::strerror(errno);
        if (kept >= 0) ::close(kept);
        return false;
    }
    standardOutputFd = kept;
    return true;
}
