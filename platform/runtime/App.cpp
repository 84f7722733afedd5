#include "App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "../backends/Backend.h"
#include "../core/Capture.h"
#include "../core/Log.h"
#include "../core/Resources.h"
#include "../core/SceneRegistry.h"
#include "FrameLoop.h"
#include "Session.h"
#ifdef __EMSCRIPTEN__
#include "web/BrowserLoop.h"
#endif

namespace Platform {
namespace {

constexpr int kBadArgumentsExitCode = 2;
constexpr int kFailureExitCode = 1;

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
    FrameLoop loop(session, script, options.seconds);
    while (loop.Tick(std::chrono::duration<double>(Clock::now().time_since_epoch()).count())) {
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
        out << Capture::ToJson(Capture::LastFrame(), Capture::LastRegions()) << "\n";
        if (out) {
            Log::Info("frame capture written to " + options.captureFile);
        } else {
            Log::Error("cannot write the frame capture to '" + options.captureFile + "'");
            ok = false;
        }
    }
    return ok;
}

// Scripted events after the run's last moment would be dropped without a word.
void WarnAboutLateEvents(const std::vector<ScriptedEvent>& script, const AppOptions& options) {
    if (!options.headless && options.seconds <= 0) return;  // a window runs until it is closed
    const double runSeconds = options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds;
    const double lastMoment = options.headless ? Session::LastFrameStart(runSeconds, options.fps) : runSeconds;
    const auto late = std::count_if(script.begin(), script.end(),
                                    [&](const ScriptedEvent& event) { return event.time > lastMoment; });
    if (late == 0) return;
    std::ostringstream message;
    message << "warning: --events: " << late << " of " << script.size() << " events in '" << options.eventsFile
            << "' come after the run ends (--seconds " << runSeconds << ") and will not be sent";
    Log::Info(message.str());
}

std::string NoDisplayAdvice(const std::string& program) {
    return "To run without a window:  " + program +
           " --headless --seconds 3 --screenshot shot.png\n"
           "or on a virtual display:  xvfb-run -a " +
           program + "\n";
}

}  // namespace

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
        std::error_code ignored;
        if (std::filesystem::is_directory(options.eventsFile, ignored)) {
            std::cerr << "error: --events: '" << options.eventsFile << "' is a folder, not an events file\n";
            return kBadArgumentsExitCode;
        }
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
        WarnAboutLateEvents(script, options);
    }

    const auto startScene = StartScene(options, error);
    if (!startScene && !options.scene.empty()) {
        std::cerr << "error: " << error << "\n";
        return kBadArgumentsExitCode;
    }
    if (!startScene) {
        // Headless runs check something: one without its scene has failed.
        if (options.headless) {
            std::cerr << "error: " << error << "\n";
            return kFailureExitCode;
        }
        Log::Error(error + "; running without a scene");
    }

#ifdef __EMSCRIPTEN__
    std::unique_ptr<Backend> backend = CreateWebBackend();
#else
    std::unique_ptr<Backend> backend = options.headless ? CreateHeadlessBackend() : CreateDesktopBackend();
#endif
    auto session = Session::Create(std::move(backend), options.width, options.height, error);
    if (!session) {
        std::cerr << "error: " << error << "\n";
        // The path as typed, so that the advice can be run as it stands.
        if (!options.headless) std::cerr << "\n" << NoDisplayAdvice(argc > 0 ? argv[0] : program);
        return kFailureExitCode;
    }
    if (!options.captureFile.empty()) Capture::SetEnabled(true);
    if (!options.headless && !session->OpenAudio(error)) Log::Info("no sound: " + error);
    if (startScene && !session->LoadScene(*startScene) && options.headless) return kFailureExitCode;

#ifdef __EMSCRIPTEN__
    RunInBrowser(std::move(session), std::move(script));
    return 0;
#endif
    if (options.headless)
        session->Run(options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds, options.fps, script);
    else
        RunOnDesktop(*session, options, script);
    const bool written = WriteOutputs(*session, options);
    return written && !(options.headless && session->SceneLoadFailed()) ? 0 : kFailureExitCode;
}

}  // namespace Platform
