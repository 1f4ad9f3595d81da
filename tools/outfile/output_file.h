// Every file a tool writes goes through here, so that writing an output never destroys what the
// name points at:
// - A regular file, or a symbolic link to one (through any number of links), is replaced whole or
//   not at all: the bytes go to a temporary file next to the resolved target ("NAME.part", or
//   "NAME.<pid>.<n>.part" when that name is taken), which is renamed onto the target only when
//   it is complete. The link stays a link; an existing file keeps its permission bits.
// - A name that does not exist yet becomes a new regular file, the same way.
// - Anything else (a character device, a FIFO, a terminal, a socket) is written in place, in
//   order; "-" is standard output, and so is a name that is the very file standard output is
//   (/dev/stdout when the output is redirected into a file).
// - A failed write or close is an error, with the reason ("cannot write PATH: No space left on
//   device"); a temporary is then removed and the old file kept.
// - SIGINT and SIGTERM remove the temporary of every file still being written before the
//   process ends as the signal asks, so an interrupted run keeps the old file and leaves no
//   .part behind.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

// Writes `bytes` to `path` as above. False with one line of reason in `error`.
bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error);

// The streaming form, for outputs written piece by piece (PNG, GIF) or opened before the long
// work so that a place that cannot be written is found first. Writes are buffered; the bytes
// reach the target in the order given. Destroying an unfinished OutputFile abandons it.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the temporary, or the target itself when it is written in place.
    bool open(const std::string& path, std::string& error);
    bool write(const void* data, size_t size, std::string& error);
    bool write(const std::string& bytes, std::string& error) { return write(bytes.data(), bytes.size(), error); }
    // Flushes and closes; a temporary then takes the target's place. False with a reason, and
    // the old file kept, when any of it failed.
    bool finish(std::string& error);
    // Stops without putting anything in place: a temporary is removed.
    void abandon();
    // Finishes the open files of one run together: every buffer is written out first, then the
    // files written in place are finished (what reached them cannot be taken back), then the
    // temporaries take their places. On the first failure the rest are abandoned, so that a run
    // whose second file fails does not replace the first. Files not open are passed over.
    static bool finishAll(std::initializer_list<OutputFile*> files, std::string& error);

    bool isOpen() const { return fd >= 0; }
    // Written in place on this process's standard output: messages belong on standard error.
    bool onStandardOutput() const { return standardOutput; }
    // The temporary's name; empty when the target is written in place.
    const std::string& temporaryPath() const { return temporary; }

private:
    bool flush(std::string& error);
    std::string failure(const std::string& reason) const;

    std::string target;     // as given, for messages
    std::string resolved;   // the regular file the temporary replaces
    std::string temporary;
    int fd = -1;
    int slot = -1;          // in the table the signal handler reads
    bool standardOutput = false;
    bool failed = false;
    std::string buffer;
};

// Text the SIGINT and SIGTERM handler writes to standard error, once the temporaries are gone
// and before the process ends: for a tool that says what an interrupt cut short ("interrupted
// after 316 of 6000 scenarios"). Each call replaces the note before (at most 1024 bytes are
// kept); "" prints nothing. Installs the handler when no file has done so yet.
void setInterruptNote(const std::string& text);

// The name standard output goes by on the command line.
constexpr const char* kStandardOutputName = "-";

// Keeps standard output for the file named "-" alone: what the program prints there from now on
// (printf, std::cout) goes to standard error instead. For a tool whose report would otherwise
// run into a file it writes to standard output. False with the reason when it cannot.
bool reserveStandardOutput(std::string& error);
