/*
 * Writes a byte string to a path, choosing how by what the path names. Standard output, and a
 * device or other non-regular file, are written in place. A regular file is replaced through a
 * temporary file and a rename. writeAll loops until every byte is out, and failed turns the
 * current errno into the one-line message.
 */
#include "tools/flowgen/flow_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted before writing anything is retried; any other failed or zero-length
        // write ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool failed(const std::string& path, std::string& error) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool writeFlowOutput(const std::string& path, const std::string& bytes, std::string& error) {
    if (path == "-") {
        // Buffered stdio output goes out before these bytes, because they bypass stdio.
        std::fflush(stdout);
        if (!writeAll(STDOUT_FILENO, bytes)) return failed("standard output", error);
        return true;
    }
    // A link is followed: its target is what gets replaced.
    std::string target = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        // When the link cannot be resolved, the path itself stays the target.
        if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            error = "cannot write " + path + ": it is a directory";
            return false;
        }
        // There is no O_CREAT or O_TRUNC, so the existing device or FIFO is written as it is.
        const int fd = ::open(target.c_str(), O_WRONLY);
        if (fd < 0) return failed(path, error);
        const bool ok = writeAll(fd, bytes);
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return ok || failed(path, error);
    }
    // A regular file: written whole beside the target, then renamed over it.
    std::string temporary = target + ".flowgen-XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) return failed(path, error);
    mode_t mode = 0666;
    if (exists) {
        // An existing file keeps its permission bits.
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set and at once restored; 0666 under a
        // umask of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // fsync runs before the rename, so the new contents are on disk by the time they take the
    // target's name.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The errno of the first failure is saved, because close, and later unlink, can overwrite it.
    int savedErrno = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return failed(path, error);
    }
    return true;
}
