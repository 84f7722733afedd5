#pragma once
// What every fuzz target shares: the input as text, and a log that keeps
// quiet (every malformed input is reported, which is expected here).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"

namespace Fuzz {

inline std::string Text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void SilenceLog() {
    static const bool silenced = (Platform::Log::SetSink([](bool, const std::string&) {}), true);
    (void)silenced;
}

}  // namespace Fuzz
