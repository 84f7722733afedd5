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

void SetSink(std::function<void(bool isError, const std::string& message)> sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

}  // namespace Log
}  // namespace Platform
