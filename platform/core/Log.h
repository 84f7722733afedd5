#pragma once
// Errors, warnings and notices go to stderr ("error: ", "warning: " or no
// prefix), and to a hook that tests can read.
#include <cstddef>
#include <functional>
#include <string>

namespace Platform {

namespace Log {
void Error(const std::string& message);
void Warning(const std::string& message);
void Info(const std::string& message);
// `text` as an error message may quote it: at most `length` characters
// (then "..."), control characters and bytes past ASCII written as \xNN.
constexpr std::size_t kExcerptLength = 60;
std::string Excerpt(const std::string& text, std::size_t length = kExcerptLength);
// File paths are longer than most echoed words, yet just as bounded.
constexpr std::size_t kPathExcerptLength = 240;
// Replaces the sink (nullptr restores stderr); tests use it to read messages.
// Warnings and notices reach it with isError false, without their prefix.
void SetSink(std::function<void(bool isError, const std::string& message)> sink);
}  // namespace Log

}  // namespace Platform
