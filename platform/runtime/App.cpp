#include "App.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "../backends/Backend.h"
#include "../core/Capture.h"
#include "../core/Log.h"
#include "../core/Resources.h"
#include "../core/SceneRegistry.h"
#include "Session.h"

namespace Platform {
namespace {

constexpr int kMaxScreenSide = 8192;
constexpr int kMaxFps = 1000;
constexpr double kDefaultHeadlessSeconds = 1.0;
// A stall (a dragged window, a debugger) must not turn into one giant step.
constexpr double kMaxWallClockFrameTime = 0.1;
constexpr int kBadArgumentsExitCode = 2;
constexpr int kFailureExitCode = 1;

bool ParseWholeNumber(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out) && out > 0;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t separator = text.find('x');
    return separator != std::string::npos && ParseWholeNumber(text.substr(0, separator), width) &&
           ParseWholeNumber(text.substr(separator + 1), height) && width > 0 && height > 0 &&
           width <= kMaxScreenSide && height <= kMaxScreenSide;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

constexpr const char* kOptionsWithValues[] = {"--size",       "--scene",   "--seconds", "--fps",
                                              "--events",     "--screenshot", "--capture", "--assets"};

bool TakesValue(const std::string& option) {
    for (const char* known : kOptionsWithValues)
        if (option == known) return true;
    return false;
}

// Applies one option that takes a value; "" or what was wrong with it.
std::string ApplyOption(const std::string& option, const std::string& value, AppOptions& options) {
    if (option == "--size") {
        if (!ParseSize(value, options.width, options.height))
            return "--size: expected WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxScreenSide) + " each), got '" +
                   value + "'";
    } else if (option == "--scene") {
        if (value.empty()) return "--scene: expected a scene name";
        options.scene = value;
    } else if (option == "--seconds") {
        if (!ParseSeconds(value, options.seconds)) return "--seconds: expected a positive number, got '" + value + "'";
    } else if (option == "--fps") {
        if (!ParseWholeNumber(value, options.fps) || options.fps < 1 || options.fps > kMaxFps)
            return "--fps: expected a whole number from 1 to " + std::to_string(kMaxFps) + ", got '" + value + "'";
    } else if (option == "--events") {
        if (value.empty()) return "--events: expected a file name";
        options.eventsFile = value;
    } else if (option == "--screenshot") {
        if (!EndsWith(value, ".png")) return "--screenshot: expected a file name ending in .png, got '" + value + "'";
        options.screenshotFile = value;
    } else if (option == "--capture") {
        if (value.empty()) return "--capture: expected a file name";
        options.captureFile = value;
    } else if (option == "--assets") {
        if (value.empty()) return "--assets: expected a folder";
        options.assetsDirectory = value;
    }
    return "";
}

// The start scene: the one asked for, else the first of the scene list.
std::optional<std::string> StartScene(const AppOptions& options, std::string& error) {
    const auto scenes = SceneList::Read(error);
    if (!scenes) return options.scene.empty() ? std::nullopt : std::optional<std::string>(options.scene);
    if (options.scene.empty()) return scenes->front().name;
    if (!SceneList::Find(*scenes, options.scene)) {
        error = "--scene: " + SceneList::UnknownSceneError(options.scene, *scenes);
        return std::nullopt;
    }
    return options.scene;
}

// Runs on the window until it closes (or for `seconds` of wall-clock time).
void RunOnDesktop(Session& session, const AppOptions& options, const std::vector<ScriptedEvent>& script) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                         1.0 / options.fps));
    std::size_t nextEvent = 0;
    while (session.PollInput()) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - start).count();
        if (options.seconds > 0 && elapsed >= options.seconds) break;
        const double frameTime = std::min(std::chrono::duration<double>(now - last).count(), kMaxWallClockFrameTime);
        last = now;
        for (; nextEvent < script.size() && script[nextEvent].time <= elapsed; ++nextEvent)
            session.QueueEvent(script[nextEvent].type, script[nextEvent].position);
        session.Step(static_cast<float>(frameTime));
    }
}

bool WriteOutputs(const Session& session, const AppOptions& options) {
    bool ok = true;
    if (!options.screenshotFile.empty()) {
        std::string error;
        if (session.SaveScreenshot(options.screenshotFile, error)) {
            Log::Info("screenshot written to " + options.screenshotFile);
        } else {
            Log::Error(error);
            ok = false;
        }
    }
    if (!options.captureFile.empty()) {
        std::ofstream out(options.captureFile);
        out << Capture::ToJson(Capture::LastFrame()) << "\n";
        if (out) {
            Log::Info("frame capture written to " + options.captureFile);
        } else {
            Log::Error("cannot write the frame capture to '" + options.captureFile + "'");
            ok = false;
        }
    }
    return ok;
}

std::string NoDisplayAdvice(const std::string& program) {
    return "To run without a window:  " + program +
           " --headless --seconds 3 --screenshot shot.png\n"
           "or on a virtual display:  xvfb-run -a " +
           program + "\n";
}

}  // namespace

std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.showHelp = true;
            continue;
        }
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (option.rfind("--", 0) != 0) {
            error = "unexpected argument '" + option + "'";
            return std::nullopt;
        }
        std::string value;
        const std::size_t equals = option.find('=');
        const bool valueAttached = equals != std::string::npos;
        if (valueAttached) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        if (!TakesValue(option)) {
            error = "unknown option '" + option + "'";
            return std::nullopt;
        }
        if (!valueAttached) {
            if (i + 1 >= argc) {
                error = option + ": missing value";
                return std::nullopt;
            }
            value = argv[++i];
        }
        error = ApplyOption(option, value, options);
        if (!error.empty()) return std::nullopt;
    }
    return options;
}

std::string UsageText(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "\n"
           "Runs Pulse Calculator in a window, or headless (offscreen, no window or sound device).\n"
           "\n"
           "Options:\n"
           "  --headless           render offscreen; time advances by exactly 1/FPS per frame\n"
           "  --size WxH           phone screen size in pixels (default 1080x1920)\n"
           "  --scene NAME         start scene (default: the first of assets/Scenes/SceneList.json)\n"
           "  --seconds S          headless: simulated seconds to run (default 1);\n"
           "                       window: quit after S seconds of wall-clock time (default: until closed)\n"
           "  --fps N              headless frame rate (default 60); the window runs at up to 60 fps\n"
           "  --events FILE        pointer events to play, one per line: 'TIME down|move|up X Y'\n"
           "                       (seconds from the start, screen pixels, '#' comments)\n"
           "  --screenshot F.png   write the last frame as a PNG on exit\n"
           "  --capture F.json     write a record of every draw of the last frame on exit\n"
           "  --assets DIR         assets folder (default: $TOLVAN_ASSETS, else the source tree's assets)\n"
           "  --help               show this text\n"
           "\n"
           "In the window: click or touch the keys; Escape or closing the window quits.\n"
           "\n"
           "Examples:\n"
           "  " + program + " --headless --seconds 3 --screenshot shot.png\n"
           "  xvfb-run -a " + program + " --seconds 5 --screenshot window.png\n";
}

int RunApp(int argc, const char* const* argv) {
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "calculator";
    std::string error;
    const auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "error: " << error << "\n\n" << UsageText(program);
        return kBadArgumentsExitCode;
    }
    const AppOptions& options = *parsed;
    if (options.showHelp) {
        std::cout << UsageText(program);
        return 0;
    }
    if (!options.assetsDirectory.empty()) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(options.assetsDirectory, ignored)) {
            std::cerr << "error: --assets: '" << options.assetsDirectory << "' is not a folder\n";
            return kBadArgumentsExitCode;
        }
        Resources::SetRoot(options.assetsDirectory);
    }

    std::vector<ScriptedEvent> script;
    if (!options.eventsFile.empty()) {
        const auto text = Resources::ReadFile(options.eventsFile);
        if (!text) {
            std::cerr << "error: --events: cannot read '" << options.eventsFile << "'\n";
            return kBadArgumentsExitCode;
        }
        const auto events = ParseEventScript(*text, options.eventsFile, error);
        if (!events) {
            std::cerr << "error: --events: " << error << "\n";
            return kBadArgumentsExitCode;
        }
        script = *events;
    }

    const auto startScene = StartScene(options, error);
    if (!startScene && !options.scene.empty()) {
        std::cerr << "error: " << error << "\n";
        return kBadArgumentsExitCode;
    }
    if (!startScene) Log::Error(error + "; running without a scene");

    std::unique_ptr<Backend> backend = options.headless ? CreateHeadlessBackend() : CreateDesktopBackend();
    auto session = Session::Create(std::move(backend), options.width, options.height, error);
    if (!session) {
        std::cerr << "error: " << error << "\n";
        if (!options.headless) std::cerr << "\n" << NoDisplayAdvice(program);
        return kFailureExitCode;
    }
    if (!options.captureFile.empty()) Capture::SetEnabled(true);
    if (!options.headless && !session->OpenAudio(error)) Log::Info("no sound: " + error);
    if (startScene) session->LoadScene(*startScene);

    if (options.headless)
        session->Run(options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds, options.fps, script);
    else
        RunOnDesktop(*session, options, script);
    return WriteOutputs(*session, options) ? 0 : kFailureExitCode;
}

}  // namespace Platform
