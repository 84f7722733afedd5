#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {
namespace Log {
namespace {

// Where messages go (stderr when no sink is set), guarded: messages can come
// from the audio thread as well as the main one.
struct State {
    std::mutex mutex;
    std::function<void(bool, const std::string&)> sink;
};

State& Current() {
    static State state;
    return state;
}

std::mutex& SinkMutex() { return Current().mutex; }

std::function<void(bool, const std::string&)>& Sink() { return Current().sink; }

enum class Level { Error, Warning, Info };

void Write(Level level, const std::string& message) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
        Sink()(level == Level::Error, message);
        return;
    }
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fputs(prefix, stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void Error(const std::string& message) { Write(Level::Error, message); }
void Warning(const std::string& message) { Write(Level::Warning, message); }
void Info(const std::string& message) { Write(Level::Info, message); }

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
