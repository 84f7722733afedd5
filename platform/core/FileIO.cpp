/*
 * Reads whole files under a size cap, and replaces files so that a reader finds either the old
 * contents or the new. ReadFile checks the opened descriptor, then reads in chunks until the input
 * ends. WriteFileAtomic fills a temporary file beside the target and renames it over the target,
 * except for devices and FIFOs, which go to WriteInPlace. Failures are kept as errno values, taken
 * before another call can change them, and become text through Reason.
 */
#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

namespace Platform {
namespace FileIO {
namespace {

constexpr std::size_t kReadChunkBytes = 64u << 10;
// The six X's must end the name, since mkstemp overwrites them in place.
constexpr const char* kTemporarySuffix = ".XXXXXX";  // mkstemp's pattern

// The system's reason for `errorNumber`, to follow a colon: "no space left on device".
std::string Reason(int errorNumber) {
    std::string reason = std::strerror(errorNumber);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

std::string Shown(const std::string& path) { return Log::Excerpt(path, Log::kPathExcerptLength); }

// Closes a descriptor that this module opened (standard input stays open).
class Descriptor {
public:
    Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Descriptor() {
        if (owned_ && fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after its number had been
    // reused.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

// 0 once all of `contents` is written, else the errno of the failure.
int WriteAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        // One write may take only part of the data: if 60 of 100 bytes go through, the next call
        // starts at byte 60 with 40 left.
        const ssize_t written = write(fd, contents.data() + done, contents.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // Without this, a write that accepts nothing would repeat forever.
        if (written == 0) return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// A device or FIFO cannot be replaced by a rename: it is written in place.
bool WriteInPlace(const std::string& path, const std::string& contents, std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    int failure = fd < 0 ? errno : WriteAll(fd, contents);
    // Closing can report a delayed write error, which counts only if nothing failed earlier.
    if (fd >= 0 && close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) return true;
    error = "cannot write '" + Shown(path) + "': " + Reason(failure);
    return false;
}

mode_t NewFileMode() {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = Shown(path) + ": " + why;
        return std::nullopt;
    };
    const bool standardInput = path == kStandardInput;
    const Descriptor file(standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC), !standardInput);
    if (file.Get() < 0) return fail("cannot read the file: " + Reason(errno));
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) return fail("cannot read the file: " + Reason(errno));
    if (S_ISDIR(info.st_mode)) return fail("is a folder, not a file");
    std::string contents;
    if (S_ISREG(info.st_mode)) {
        // A regular file that is too large is refused before any of it is read; one of exactly
        // maxBytes is accepted.
        const auto size = static_cast<unsigned long long>(info.st_size);
        if (size > maxBytes)
            return fail("the file has " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                        " allowed");
        contents.reserve(static_cast<std::size_t>(size));
    }
    // Pipes and FIFOs have no size to check first: the cap holds as they are read.
    std::string chunk(kReadChunkBytes, '\0');
    for (;;) {
        const ssize_t got = read(file.Get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("cannot read the file: " + Reason(errno));
        // End of input. An empty file gives an empty string, distinct from the nullopt of a
        // failure.
        if (got == 0) return contents;
        // Compares with the room left, which cannot wrap because contents never exceeds maxBytes.
        // With a cap of 100 and 90 bytes held, a chunk of 11 fails and one of 10 fits. This also
        // catches a regular file that grows while being read.
        if (static_cast<std::size_t>(got) > maxBytes - contents.size())
            return fail("the input has more than the " + std::to_string(maxBytes) + " bytes allowed");
        contents.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string& error) {
    const auto fail = [&](int errorNumber) {
        error = "cannot write '" + Shown(path) + "': " + Reason(errorNumber);
        return false;
    };
    if (path.empty()) return fail(ENOENT);
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(path, contents, error);
    // A link keeps pointing where it did: the file it names is replaced.
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat link {};
    if (exists && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && realpath(path.c_str(), resolved))
        target = resolved;

    // Kept in the target's own folder, because rename cannot move a file between file systems.
    std::string temporary = target + kTemporarySuffix;
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return fail(errno);
    // mkstemp makes the file private to its owner, so it gets the old file's mode, or the usual
    // one for a new file, before it takes the target's name.
    int failure = fchmod(fd, exists ? existing.st_mode & 07777 : NewFileMode()) == 0 ? 0 : errno;
    if (failure == 0) failure = WriteAll(fd, contents);
    // The data must reach storage before the rename, or a crash could leave the name on an
    // incomplete file.
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure == 0) return true;
    // The target is untouched at this point; only the temporary file is removed, and `failure`
    // already holds the reason.
    unlink(temporary.c_str());
    return fail(failure);
}

namespace {
bool HasType(const std::string& path, mode_t type) {
    struct stat status {};
    // File types are not separate bits, so the whole type field is compared. Links are followed,
    // and a path that cannot be examined is neither a folder nor a regular file.
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}
}  // namespace

bool IsFolder(const std::string& path) { return HasType(path, S_IFDIR); }
bool IsRegularFile(const std::string& path) { return HasType(path, S_IFREG); }

}  // namespace FileIO
}  // namespace Platform
