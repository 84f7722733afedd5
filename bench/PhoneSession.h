#pragma once
// A headless phone screen for the benchmarks.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/runtime/Session.h"

namespace BenchSupport {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// A headless session of the default phone screen, made at the first use; a
// machine without headless GL ends the program with the reason.
inline Platform::Session& PhoneSession() {
    static std::unique_ptr<Platform::Session> session = [] {
        std::string error;
        auto created = Platform::Session::CreateHeadless(kScreenWidth, kScreenHeight, error);
        if (!created) {
            std::fprintf(stderr, "no headless GL session: %s\n", error.c_str());
            std::exit(1);
        }
        return created;
    }();
    return *session;
}

}  // namespace BenchSupport
