// The one file writer of the tools, on real files, links, FIFOs and a link to /dev/full, all in a
// scratch folder (nothing is ever written into /dev itself).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "tools/outfile/output_file.h"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ScratchFolderTest {
protected:
    std::string at(const std::string& name) const { return dir + "/" + name; }
    static std::string text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every name in the folder that ends in ".part".
    std::vector<std::string> leftovers() const {
        std::vector<std::string> parts;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) parts.push_back(name);
        }
        return parts;
    }
};

TEST_F(OutputFileTest, RegularFilesAndLinksToThemAreReplacedWhole) {
    const std::string bytes = "new content\n";
    // A new file, and an old one whose permission bits the replacement keeps.
    std::string error;
    ASSERT_TRUE(writeOutputFile(at("new.txt"), bytes, error)) << error;
    EXPECT_EQ(text(at("new.txt")), bytes);
    std::ofstream(at("old.txt")) << "old content, longer than the new one\n";
    ASSERT_EQ(chmod(at("old.txt").c_str(), 0640), 0);
    ASSERT_TRUE(writeOutputFile(at("old.txt"), bytes, error)) << error;
    EXPECT_EQ(text(at("old.txt")), bytes);
    struct stat info;
    ASSERT_EQ(stat(at("old.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A chain of links, one of them relative and through another folder: the links stay, the
    // file at the end gets the bytes.
    fs::create_directory(at("sub"));
    std::ofstream(at("sub/real.csv")) << "old";
    fs::create_symlink("sub/real.csv", at("first.csv"));
    fs::create_symlink(at("first.csv"), at("second.csv"));
    ASSERT_TRUE(writeOutputFile(at("second.csv"), bytes, error)) << error;
    EXPECT_TRUE(fs::is_symlink(at("second.csv")));
    EXPECT_TRUE(fs::is_symlink(at("first.csv")));
    EXPECT_EQ(fs::read_symlink(at("first.csv")), "sub/real.csv");
    EXPECT_EQ(text(at("sub/real.csv")), bytes);

    // A dangling link makes the file it points at.
    fs::create_symlink("sub/made.csv", at("dangling.csv"));
    ASSERT_TRUE(writeOutputFile(at("dangling.csv"), bytes, error)) << error;
    EXPECT_TRUE(fs::is_symlink(at("dangling.csv")));
    EXPECT_EQ(text(at("sub/made.csv")), bytes);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(fs::directory_iterator(at("sub")) != fs::directory_iterator());
    for (const auto& entry : fs::directory_iterator(at("sub"))) {
        EXPECT_EQ(entry.path().extension(), ".csv") << entry.path();
    }
}

TEST_F(OutputFileTest, FailuresSayWhyAndKeepWhatWasThere) {
    fs::create_symlink("/dev/full", at("full"));
    fs::create_directory(at("folder"));
    std::ofstream(at("kept.txt")) << "kept";
    fs::create_symlink("loop2", at("loop1"));
    fs::create_symlink("loop1", at("loop2"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {at("full"), "No space left on device"},
        {at("folder"), "Is a directory"},
        {at("no/such/folder.csv"), "No such file or directory"},
        {at("kept.txt/under.csv"), "Not a directory"},
        {at("loop1"), "Too many levels of symbolic links"},
        {"", "empty file name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(writeOutputFile(c.path, std::string(100000, 'x'), error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The link to the device is still that link; nothing was left beside anything.
    EXPECT_TRUE(fs::is_symlink(at("full")));
    EXPECT_EQ(fs::read_symlink(at("full")), "/dev/full");
    EXPECT_EQ(text(at("kept.txt")), "kept");
    EXPECT_TRUE(leftovers().empty());

    // A write given up half way keeps the old file whole and removes the temporary.
    {
        OutputFile file;
        std::string error;
        ASSERT_TRUE(file.open(at("kept.txt"), error)) << error;
        ASSERT_TRUE(file.write(std::string(200000, 'y'), error)) << error;
        EXPECT_FALSE(file.temporaryPath().empty());
        file.abandon();
    }
    {
        OutputFile file;  // dropped unfinished
        std::string error;
        ASSERT_TRUE(file.open(at("kept.txt"), error)) << error;
        ASSERT_TRUE(file.write("z", error)) << error;
    }
    EXPECT_EQ(text(at("kept.txt")), "kept");
    EXPECT_TRUE(leftovers().empty());

    // A stale temporary of an earlier, killed run is neither used nor destroyed.
    std::ofstream(at("kept.txt.part")) << "stale";
    std::string error;
    ASSERT_TRUE(writeOutputFile(at("kept.txt"), "fresh", error)) << error;
    EXPECT_EQ(text(at("kept.txt")), "fresh");
    EXPECT_EQ(text(at("kept.txt.part")), "stale");
    EXPECT_EQ(leftovers().size(), 1u);
}

// A FIFO, directly and through a link, is written in place and in order while a reader drains it.
TEST_F(OutputFileTest, FifosAreWrittenInPlaceInOrder) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", at("pipe-link"));
    std::string bytes;
    for (int k = 0; k < 200000; ++k) bytes += std::to_string(k) + "\n";  // far more than a pipe holds
    for (const std::string& name : {std::string("pipe"), std::string("pipe-link")}) {
        std::string received;
        std::thread reader([&] { received = text(at("pipe")); });
        std::string error;
        EXPECT_TRUE(writeOutputFile(at(name), bytes, error)) << error;
        reader.join();
        EXPECT_TRUE(received == bytes) << name << ": " << received.size() << " of " << bytes.size() << " bytes";
        EXPECT_TRUE(fs::is_fifo(at("pipe")));
        EXPECT_TRUE(fs::is_symlink(at("pipe-link")));
    }
    EXPECT_TRUE(leftovers().empty());
}

// "-" and a name that is standard output itself write to standard output, after what was
// printed before; here standard output is a pipe the test reads, or a file it redirects into.
TEST_F(OutputFileTest, StandardOutputInPlace) {
    auto child = [&](const std::string& name, int into) {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(into, STDOUT_FILENO);
            std::printf("before\n");
            std::string error;
            const bool ok = writeOutputFile(name, "the bytes\n", error);
            std::printf("after\n");
            std::fflush(stdout);
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const std::string& name : {std::string("-"), std::string("/dev/stdout")}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        EXPECT_EQ(child(name, ends[1]), 0) << name;
        close(ends[1]);
        std::string got;
        char buffer[256];
        ssize_t n;
        while ((n = read(ends[0], buffer, sizeof buffer)) > 0) got.append(buffer, size_t(n));
        close(ends[0]);
        EXPECT_EQ(got, "before\nthe bytes\nafter\n") << name;
        // Standard output redirected into a file: that file is not replaced under it.
        const int file = ::open(at("redirected.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        EXPECT_EQ(child(name, file), 0) << name;
        close(file);
        EXPECT_EQ(text(at("redirected.txt")), "before\nthe bytes\nafter\n") << name;
    }
    EXPECT_TRUE(leftovers().empty());
}

// SIGINT and SIGTERM in the middle of a write remove the temporary, keep the old file and end
// the process by that signal.
TEST_F(OutputFileTest, InterruptedWriteKeepsTheOldFile) {
    std::ofstream(at("out.gif")) << "the old animation";
    fs::create_symlink("out.gif", at("link.gif"));
    for (int signal : {SIGINT, SIGTERM}) {
        const pid_t pid = fork();
        if (pid == 0) {
            OutputFile file;
            std::string error;
            if (!file.open(at("link.gif"), error) || !file.write(std::string(300000, 'g'), error)) _exit(3);
            if (access(file.temporaryPath().c_str(), F_OK) != 0) _exit(4);
            kill(getpid(), signal);
            _exit(5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(text(at("out.gif")), "the old animation");
        EXPECT_TRUE(fs::is_symlink(at("link.gif")));
        EXPECT_TRUE(leftovers().empty());
    }
}

}  // namespace
