/*
 * Turns the command line into an AppOptions, or into one error message that names the first bad
 * argument. ParseOptions walks the arguments, splits off or fetches each value, and lets
 * ApplyOption check and store it with the small parsers above it. Nothing is returned after an
 * error, so the parsers may leave half-written fields behind. UsageText prints defaults taken from
 * the same AppOptions that parsing starts from.
 */
#include <cmath>
#include <cstdlib>

#include "platform/runtime/App.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr int kMaxScreenSide = 8192;
// At both limits a run has 86400 x 1000 = 86,400,000 frames, which fits a 32-bit long.
constexpr int kMaxFps = 1000;
// A day: seconds x fps frames then always fit a frame counter.
constexpr double kMaxSeconds = 86400;

// Accepts digits only, so signs, spaces and fractions fail. Nine digits reach at most 999,999,999,
// which fits a 32-bit int, so std::stoi cannot throw here. `out` is untouched on failure.
bool ParseWholeNumber(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "3s" leaves `end` on the 's' and
    // fails. It also accepts "inf" and "nan", which the finite check turns away.
    return *end == '\0' && std::isfinite(out) && out > 0 && out <= kMaxSeconds;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "720x1280" gives 720 and 1280, while "1x2x3" leaves "2x3" as the
    // height and fails the digit check. The width may already be written when the height fails.
    const std::size_t separator = text.find('x');
    return separator != std::string::npos && ParseWholeNumber(text.substr(0, separator), width) &&
           ParseWholeNumber(text.substr(separator + 1), height) && width > 0 && height > 0 && width <= kMaxScreenSide &&
           height <= kMaxScreenSide;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Each name here needs a branch in ApplyOption as well: a name without one would be accepted and
// its value dropped without an error.
constexpr const char* kOptionsWithValues[] = {"--size",   "--scene",      "--seconds", "--fps",
                                              "--events", "--screenshot", "--capture", "--assets"};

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
                   Log::Excerpt(value) + "'";
    } else if (option == "--scene") {
        if (value.empty()) return "--scene: expected a scene name";
        options.scene = value;
    } else if (option == "--seconds") {
        if (!ParseSeconds(value, options.seconds))
            return "--seconds: expected a positive number up to " + std::to_string(static_cast<int>(kMaxSeconds)) +
                   ", got '" + Log::Excerpt(value) + "'";
    } else if (option == "--fps") {
        // ParseWholeNumber lets 0 through, so the lower bound is tested here; Session::Run does
        // nothing for a rate of 0.
        if (!ParseWholeNumber(value, options.fps) || options.fps < 1 || options.fps > kMaxFps)
            return "--fps: expected a whole number from 1 to " + std::to_string(kMaxFps) + ", got '" +
                   Log::Excerpt(value) + "'";
    } else if (option == "--events") {
        if (value.empty()) return "--events: expected a file name";
        options.eventsFile = value;
    } else if (option == "--screenshot") {
        // The empty value fails this test as well, so it needs no check of its own.
        if (!EndsWith(value, ".png"))
            return "--screenshot: expected a file name ending in .png, got '" + Log::Excerpt(value) + "'";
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

}  // namespace

// Options may come in any order, and a repeated one overwrites its earlier value. `error` is
// meaningful only when nothing is returned.
std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after the help flag, so a bad argument later in the line is still an
            // error.
            options.showHelp = true;
            continue;
        }
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (option.rfind("--", 0) != 0) {
            error = "unexpected argument '" + Log::Excerpt(option) + "'";
            return std::nullopt;
        }
        std::string value;
        const std::size_t equals = option.find('=');
        const bool valueAttached = equals != std::string::npos;
        if (valueAttached) {
            // The value is cut out before `option` is shortened, since both come from the same
            // string. Only the first '=' splits: "--scene=a=b" asks for the scene "a=b".
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        // The flag tests above match only the bare spelling, so "--headless=1" arrives here and
        // gets a clearer message than "unknown option".
        if (valueAttached && (option == "--headless" || option == "--help")) {
            error = option + ": takes no value";
            return std::nullopt;
        }
        if (!TakesValue(option)) {
            error = "unknown option '" + Log::Excerpt(option) + "'";
            return std::nullopt;
        }
        if (!valueAttached) {
            if (i + 1 >= argc) {
                error = option + ": missing value";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like, and the increment keeps the loop
            // from reading it again as an option. In "--scene --fps" the scene is named "--fps".
            value = argv[++i];
        }
        error = ApplyOption(option, value, options);
        if (!error.empty()) return std::nullopt;
    }
    return options;
}

std::string UsageText(const std::string& program) {
    // A default-constructed AppOptions supplies the size and frame rate shown, so the text follows
    // a change of those defaults.
    const AppOptions defaults;
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "Runs Pulse Calculator in a window, or headless (offscreen, no window or sound device).\n"
           "\n"
           "Options:\n"
           "  --headless           render offscreen; time advances by exactly 1/FPS per frame\n"
           "  --size WxH           phone screen size in pixels (default " +
           std::to_string(defaults.width) + "x" + std::to_string(defaults.height) +
           ")\n"
           "  --scene NAME         start scene (default: the first of assets/Scenes/SceneList.json)\n"
           "  --seconds S          headless: simulated seconds to run (default " +
           std::to_string(kDefaultHeadlessSeconds) +
           ");\n"
           "                       window: quit after S seconds of wall-clock time (default: until closed)\n"
           "  --fps N              headless frame rate (default " +
           std::to_string(defaults.fps) +
           "); the window runs at up to 60 fps\n"
           "  --events FILE        pointer events to play, one per line: 'TIME down|move|up X Y'\n"
           "                       (seconds from the start, screen pixels, '#' comments);\n"
           "                       FILE may be a pipe or FIFO, and - reads standard input\n"
           "  --screenshot F.png   write the last frame as a PNG on exit\n"
           "  --capture F.json     write a record of every draw of the last frame on exit\n"
           "  --assets DIR         assets folder (default: $TOLVAN_ASSETS, else the installed\n"
           "                       ones beside the program, else the source tree's)\n"
           "  --help               show this text\n"
           "\n"
           "In the window: click or touch the keys; Escape or closing the window quits.\n"
           "\n"
           "Examples:\n"
           "  " +
           program +
           " --scene \"Game Scene\"     (opens the calculator, skipping the intro)\n"
           "  " +
           program +
           " --headless --seconds 3 --screenshot shot.png\n"
           "  xvfb-run -a " +
           program + " --seconds 5 --screenshot window.png\n";
}

}  // namespace Platform
