/*
 * Takes the app from its command line to an exit code. The options are parsed first, then the
 * asset root is set and the event script and start scene are read; only then is a backend made and
 * handed to a session, so a bad argument ends the run before a window opens. Headless frames are
 * run by the session itself, desktop ones by a FrameLoop on the wall clock, and in a browser the
 * session and script are handed to the browser's loop. Screenshot and capture are written after
 * the last frame. The steps share one error string, which each failure reports before moving on.
 */
#include "platform/runtime/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/backends/Backend.h"
#include "platform/core/Capture.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneRegistry.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Session.h"
#ifdef __EMSCRIPTEN__
#include "platform/runtime/web/BrowserLoop.h"
#endif

namespace Platform {
namespace {

// Given for refused options, an asset path that is not a folder, an unusable event script or an
// unknown --scene; a run that fails at its work gives 1.
constexpr int kBadArgumentsExitCode = 2;
constexpr int kFailureExitCode = 1;

// The start scene: the one asked for, else the first of the scene list.
std::optional<std::string> StartScene(const AppOptions& options, std::string& error) {
    const auto scenes = SceneList::Read(error);
    // An unreadable list does not rule out a scene asked for by name: the name goes on unchecked
    // and loading it decides. With no name there is nothing to start, and the error stays set for
    // the caller.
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
    // The steady clock's origin is arbitrary, which is enough here: Tick works only with
    // differences from its first frame, and setting the system time cannot make the loop jump.
    FrameLoop loop(session, script, options.seconds);
    while (loop.Tick(std::chrono::duration<double>(Clock::now().time_since_epoch()).count())) {
    }
}

std::string ShownPath(const std::string& path) { return Log::Excerpt(path, Log::kPathExcerptLength); }

// Each output is reported written only once it is whole on the disk.
bool WriteOutputs(const Session& session, const AppOptions& options) {
    bool ok = true;
    // A failure is remembered in `ok` but does not return, so a screenshot that cannot be written
    // still leaves the capture its turn. `error` comes in by reference and is filled while the
    // first argument is evaluated, before this body reads it.
    const auto report = [&](bool written, const char* option, const char* what, const std::string& file,
                            const std::string& error) {
        if (written) {
            Log::Info(std::string(what) + " written to " + ShownPath(file));
        } else {
            Log::Error(std::string(option) + ": " + error);
            ok = false;
        }
    };
    std::string error;
    if (!options.screenshotFile.empty())
        report(session.SaveScreenshot(options.screenshotFile, error), "--screenshot", "screenshot",
               options.screenshotFile, error);
    if (!options.captureFile.empty())
        report(FileIO::WriteFileAtomic(options.captureFile,
                                       Capture::ToJson(Capture::LastFrame(), Capture::LastRegions()) + "\n", error),
               "--capture", "frame capture", options.captureFile, error);
    return ok;
}

// A number as a person would type it: 1, 0.25, 2.5.
std::string ShortNumber(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 2.5 does not become 2.500000 as
    // std::to_string would make it.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Scripted events after the run's last moment would be dropped without a word.
void WarnAboutLateEvents(const std::vector<ScriptedEvent>& script, const AppOptions& options) {
    if (!options.headless && options.seconds <= 0) return;  // a window runs until it is closed
    const double runSeconds = options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds;
    // Headless, an event counts as late once it is past the start of the last frame, not the end
    // of the run. In a window the limit is the run's length: with --seconds 2, an event at 2.5 is
    // late.
    const double lastMoment = options.headless ? Session::LastFrameStart(runSeconds, options.fps) : runSeconds;
    const auto late = std::count_if(script.begin(), script.end(),
                                    [&](const ScriptedEvent& event) { return event.time > lastMoment; });
    if (late == 0) return;
    const std::string source =
        options.eventsFile == FileIO::kStandardInput ? "standard input" : "'" + ShownPath(options.eventsFile) + "'";
    Log::Warning("--events: " + std::to_string(late) + " of " + std::to_string(script.size()) + " events in " + source +
                 " come after the run ends (--seconds " + ShortNumber(runSeconds) + ") and will not be sent");
}

std::string NoDisplayAdvice(const std::string& program) {
    return "To run without a window:  " + program +
           " --headless --seconds 3 --screenshot shot.png\n"
           "or on a virtual display:  xvfb-run -a " +
           program;
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    const std::string invoked = argc > 0 ? argv[0] : "calculator";
    // The name after the last slash: in "/usr/bin/app" the slash is at 8, so the text from 9 on,
    // "app", is kept. Without a slash rfind gives npos, which plus 1 wraps to 0 and keeps the
    // whole name.
    const std::string program = invoked.substr(invoked.rfind('/') + 1);
    std::string error;
    const auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        Log::Error(error + "\n\n" + UsageText(program));
        return kBadArgumentsExitCode;
    }
    const AppOptions& options = *parsed;
    if (options.showHelp) {
        std::fputs(UsageText(program).c_str(), stdout);
        return 0;
    }
    if (!options.assetsDirectory.empty()) {
        if (!FileIO::IsFolder(options.assetsDirectory)) {
            Log::Error("--assets: '" + ShownPath(options.assetsDirectory) + "' is not a folder");
            return kBadArgumentsExitCode;
        }
        Resources::SetRoot(options.assetsDirectory);
    }

    std::vector<ScriptedEvent> script;
    if (!options.eventsFile.empty()) {
        auto events = ReadEventScript(options.eventsFile, error);
        if (!events) {
            Log::Error("--events: " + error);
            return kBadArgumentsExitCode;
        }
        script = std::move(*events);
        // Only a warning: the events that do fall within the run are still sent.
        WarnAboutLateEvents(script, options);
    }

    const auto startScene = StartScene(options, error);
    // A scene asked for and not found is a bad argument. With none asked for, the scene list
    // itself could not be read, and a window still opens without a scene.
    if (!startScene && !options.scene.empty()) {
        Log::Error(error);
        return kBadArgumentsExitCode;
    }
    if (!startScene) {
        // Headless runs check something: one without its scene has failed.
        if (options.headless) {
            Log::Error(error);
            return kFailureExitCode;
        }
        Log::Error(error + "; running without a scene");
    }

#ifdef __EMSCRIPTEN__
    std::unique_ptr<Backend> backend = CreateWebBackend();
#else
    std::unique_ptr<Backend> backend = options.headless ? CreateHeadlessBackend() : CreateDesktopBackend();
#endif
    // The session takes over the backend, so nothing here may use it afterwards.
    auto session = Session::Create(std::move(backend), options.width, options.height, error);
    if (!session) {
        Log::Error(error);
        // The path as typed, so that the advice can be run as it stands.
        if (!options.headless) Log::Info("\n" + NoDisplayAdvice(argc > 0 ? argv[0] : program));
        return kFailureExitCode;
    }
    // Recording has to be on before the frames run, as WriteOutputs reads the last frame's record
    // once they are over.
    if (!options.captureFile.empty()) Capture::SetEnabled(true);
    if (!options.headless && !session->OpenAudio(error)) Log::Warning("no sound: " + error);
    // A window stays open when its scene fails to load; a headless run ends here, before any frame
    // or output.
    if (startScene && !session->LoadScene(*startScene) && options.headless) return kFailureExitCode;

#ifdef __EMSCRIPTEN__
    // The session and script are moved away, so this branch returns at once and skips the desktop
    // steps below, WriteOutputs included.
    RunInBrowser(std::move(session), std::move(script));
    return 0;
#endif
    if (options.headless)
        session->Run(options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds, options.fps, script);
    else
        RunOnDesktop(*session, options, script);
    const bool written = WriteOutputs(*session, options);
    // Outputs are written even when a scene failed during a headless run, but the exit code still
    // tells of the failure. In a window only an unwritten output makes it nonzero.
    return written && !(options.headless && session->SceneLoadFailed()) ? 0 : kFailureExitCode;
}

}  // namespace Platform
