// Whole-file reads and atomic writes against real failures: a full device,
// a file-size limit hit mid-write, FIFOs fed by another thread, folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/FileIO.h"

using namespace Platform;

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test.
class ScratchFolder {
public:
    // The process id and the test's name keep test programs running side by side apart. The name
    // comes from gtest's current test, so the object has to be made while a test runs.
    ScratchFolder() {
        path_ = fs::temp_directory_path() / ("fileio_test_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a folder behind, and its files would
        // show up in Names().
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    // Joins the path without creating anything. An empty name gives the folder itself with a
    // trailing separator, which the cases below use as a path that is no file.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Everything in the folder: a failed write must leave no temporary file.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// Reads at most 1 MiB. A failed read is recorded as a test failure and gives an empty string, so
// the caller's comparison can still run.
std::string Contents(const std::string& path) {
    std::string error;
    const auto text = FileIO::ReadFile(path, 1u << 20, &error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

// Writes to a process-wide file-size limit, as a full disk would refuse.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Just the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handler returns, so no write in between can meet
        // the limit while SIGXFSZ has its default action, which ends the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A FIFO in `folder` that a thread fills with `text` once a reader opens it.
class FedFifo {
public:
    FedFifo(const ScratchFolder& folder, std::string text) : path_(folder.File("fifo")) {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
        // The thread reads path_ through this, so path_ must be set before it starts and the
        // object must stay where it is until the join.
        writer_ = std::thread([this, text = std::move(text)] {
            // Opening a FIFO for writing blocks until a reader opens it, so the thread waits here
            // for the test's ReadFile.
            const int fd = open(path_.c_str(), O_WRONLY);
            for (std::size_t done = 0; fd >= 0 && done < text.size();) {
                // A write may take fewer bytes than offered, so the loop goes on from what was
                // accepted.
                const ssize_t written = write(fd, text.data() + done, text.size() - done);
                if (written <= 0) break;  // the reader stopped early
                done += static_cast<std::size_t>(written);
            }
            if (fd >= 0) close(fd);
        });
    }
    // Waits for the writer to finish. A FedFifo that nothing opens for reading would hang here,
    // with the thread still blocked in open.
    ~FedFifo() { writer_.join(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::thread writer_;
};

}  // namespace

TEST(FileIO, AFailedWriteKeepsTheOldFileLeavesNoTemporaryFileAndSaysWhy) {
    ScratchFolder folder;
    const std::string target = folder.File("shot.png");
    std::string error;
    ASSERT_TRUE(FileIO::WriteFileAtomic(target, "the good picture", error)) << error;
    // 65536 bytes, well over the 4096-byte limit of the second case, so that write starts and then
    // fails partway.
    const std::string large(64 << 10, 'x');
    struct Case {
        const char* name;
        std::string path;
        rlim_t sizeLimit;  // 0: none
        std::string expectedError;
    };
    const Case cases[] = {
        {"full device", "/dev/full", 0, "cannot write '/dev/full': no space left on device"},
        {"disk full mid-write", target, 4096, "cannot write '" + target + "': file too large"},
        {"missing folder", folder.File("none/shot.png"), 0,
         "cannot write '" + folder.File("none/shot.png") + "': no such file or directory"},
        {"a folder as the target", folder.File(""), 0, "cannot write '" + folder.File("") + "': is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool written = true;
        {
            // The limit covers the whole process, so this block ends it before the checks below
            // read files or print a failure.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(c.sizeLimit);
            written = FileIO::WriteFileAtomic(c.path, large, error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.expectedError);
        EXPECT_EQ(Contents(target), "the good picture");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"shot.png"});
    }
}

TEST(FileIO, AWriteReplacesTheTargetWholeKeepingItsModeAndWhereALinkPoints) {
    ScratchFolder folder;
    const std::string target = folder.File("frame.json");
    std::string error;
    ASSERT_TRUE(FileIO::WriteFileAtomic(target, "old, and longer than the new text", error)) << error;
    // A mode that a newly created file does not usually get, so a replacement that lost the old
    // mode would be noticed.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = folder.File("latest.json");
    fs::create_symlink(target, link);

    ASSERT_TRUE(FileIO::WriteFileAtomic(link, "new", error)) << error;
    EXPECT_EQ(Contents(target), "new");
    EXPECT_TRUE(fs::is_symlink(link)) << "the link still points at the file";
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"frame.json", "latest.json"}));
}

TEST(FileIO, StreamsReadWithoutSeekingUpToTheSameCapAsFiles) {
    ScratchFolder folder;
    // A pipe holds 64 KB: more than that shows the reader keeps reading as it fills.
    std::string text;
    while (text.size() < (200u << 10)) text += std::to_string(text.size()) + " down 10 20\n";
    {
        FedFifo fifo(folder, text);
        std::string error;
        // The cap equals the length of the text, so exactly that many bytes must still be
        // accepted.
        const auto read = FileIO::ReadFile(fifo.Path(), text.size(), &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, text);
    }
    // mkfifo fails on a path that exists, and the next FedFifo uses the same name.
    fs::remove(folder.File("fifo"));
    {
        std::signal(SIGPIPE, SIG_IGN);  // the reader stops early; the writer then sees EPIPE
        FedFifo fifo(folder, text);
        std::string error;
        // One byte under the length. A stream does not tell its size beforehand, so this message
        // names just the cap, whereas the one for a regular file below also gives the size.
        EXPECT_FALSE(FileIO::ReadFile(fifo.Path(), text.size() - 1, &error));
        EXPECT_EQ(error,
                  fifo.Path() + ": the input has more than the " + std::to_string(text.size() - 1) + " bytes allowed");
    }

    const std::string file = folder.File("events.txt");
    std::string error;
    ASSERT_TRUE(FileIO::WriteFileAtomic(file, text, error));
    struct Case {
        std::string path;
        std::size_t maxBytes;
        std::string expectedError;
    };
    const Case cases[] = {
        {file, text.size() - 1,
         file + ": the file has " + std::to_string(text.size()) + " bytes, more than the " +
             std::to_string(text.size() - 1) + " allowed"},
        {folder.File("none.txt"), 100, folder.File("none.txt") + ": cannot read the file: no such file or directory"},
        {folder.File(""), 100, folder.File("") + ": is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(FileIO::ReadFile(c.path, c.maxBytes, &error));
        EXPECT_EQ(error, c.expectedError);
    }
    // The error argument may be left out, and a file of exactly the cap is read.
    EXPECT_EQ(FileIO::ReadFile(file, text.size()), text);
}
