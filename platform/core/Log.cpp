#include "Log.h"

#include <iostream>
#include <mutex>

namespace Platform {
namespace Log {
namespace {

// Messages can come from the audio thread as well as the main one.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(bool, const std::string&)>& Sink() {
    static std::function<void(bool, const std::string&)> sink;
    return sink;
}

void Write(bool isError, const std::string& message) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
        Sink()(isError, message);
        return;
    }
    std::cerr << (isError ? "error: " : "") << message << std::endl;
}

}  // namespace

void Error(const std::string& message) { Write(true, message); }
void Info(const std::string& message) { Write(false, message); }

std::string Excerpt(const std::string& text, std::size_t length) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    if (text.size() > length) out += "...";
    return out;
}

void SetSink(std::function<void(bool isError, const std::string& message)> sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

}  // namespace Log
}  // namespace Platform
