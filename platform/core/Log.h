#pragma once
// Errors and notices go to stderr, and to a hook that tests can read.
#include <functional>
#include <string>

namespace Platform {

namespace Log {
void Error(const std::string& message);
void Info(const std::string& message);
// Replaces the sink (nullptr restores stderr); tests use it to read messages.
void SetSink(std::function<void(bool isError, const std::string& message)> sink);
}  // namespace Log

}  // namespace Platform
