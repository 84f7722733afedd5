#pragma once
// The executable's entry: options, the backend, the scenes and the frame loop.
#include <optional>
#include <string>

namespace Platform {

struct AppOptions {
    bool headless = false;
    int width = 1080;
    int height = 1920;
    std::string scene;     // first scene of the scene list when empty
    double seconds = -1;   // headless: simulated seconds to run (default: until quit, max 60)
    int fps = 60;
    std::string eventsFile;
    std::string screenshotFile;
    std::string captureFile;
    std::string assetsDirectory;  // next to the executable when empty
};

// Gives the options, or nothing with a message naming the bad argument.
std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error);
std::string UsageText(const std::string& program);

// main() of the app: the app registers its screen types, then calls this.
int RunApp(int argc, const char* const* argv);

}  // namespace Platform
