#pragma once
// The executable's entry: options, the backend, the scenes and the frame loop.
#include <optional>
#include <string>

namespace Platform {

// Headless runs without --seconds run this long.
constexpr int kDefaultHeadlessSeconds = 1;

struct AppOptions {
    bool showHelp = false;
    bool headless = false;
    int width = 1080;
    int height = 1920;
    std::string scene;  // first scene of the scene list when empty
    // Headless: simulated seconds (1 when unset); window: wall-clock seconds
    // until it quits by itself (unset: until closed).
    double seconds = -1;
    int fps = 60;  // headless frames per second
    std::string eventsFile;
    std::string screenshotFile;
    std::string captureFile;
    std::string assetsDirectory;  // Resources' default root when empty
};

// Gives the options, or nothing with a message naming the bad argument.
std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error);
std::string UsageText(const std::string& program);

// main() of the app: the app registers its screen types, then calls this.
int RunApp(int argc, const char* const* argv);

}  // namespace Platform
