#pragma once
// Reading and writing whole files. Reads are bounded and never seek, so pipes,
// FIFOs and standard input read like files; writes replace the target only
// once everything has reached the disk.
#include <cstddef>
#include <optional>
#include <string>

namespace Platform {
namespace FileIO {

// The name that reads standard input.
constexpr const char* kStandardInput = "-";

// The contents of `path` ("-": standard input) if it has at most `maxBytes`;
// otherwise nothing, with "PATH: why" in `error`. A file's size is checked
// before it is read; a stream's while it is read.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes, std::string* error = nullptr);

// Writes `contents` to a temporary file beside `path`, checks every write and
// the close, then renames it over `path`. On failure `path` keeps what it had,
// the temporary file is gone and `error` says "cannot write 'PATH': reason".
// A target that exists and is no regular file (a device, a FIFO) is written in
// place, since it cannot be replaced.
bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string& error);

// Whether `path` names a folder, or a regular file (links followed); false
// when it cannot be looked at.
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);

}  // namespace FileIO
}  // namespace Platform
