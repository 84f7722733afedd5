/*
 * Checks the command line: ParseOptions gives a filled AppOptions, or nothing and an error text.
 * The tests go through Parse, which puts a program name in front of the arguments as a real argv
 * has it. They cover the defaults, both ways of giving a value, the wording of errors and the
 * usage text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/App.h"

using namespace Platform;

namespace {

// Takes the vector by value, so inserting the program name leaves the caller's list as it was. The
// strings themselves are not copied here, so they must live through the call.
std::optional<AppOptions> Parse(std::vector<const char*> arguments, std::string& error) {
    arguments.insert(arguments.begin(), "calculator");
    return ParseOptions(static_cast<int>(arguments.size()), arguments.data(), error);
}

}  // namespace

TEST(Options, DefaultsWithoutArguments) {
    std::string error;
    const auto options = Parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->width, 1080);
    EXPECT_EQ(options->height, 1920);
    EXPECT_EQ(options->fps, 60);
    // A negative number marks the duration as not given. It cannot be confused with a real one,
    // since --seconds accepts positive numbers alone.
    EXPECT_LT(options->seconds, 0) << "unset: the runner picks its default";
    EXPECT_TRUE(options->scene.empty());
}

// A value may follow as the next argument or after an equals sign. In "--scene=Game Scene" the
// space is part of the value, because the shell's splitting is already done at this point.
TEST(Options, ReadsEveryOptionInBothSpellings) {
    std::string error;
    const auto options =
        Parse({"--headless", "--size", "720x1280", "--scene=Game Scene", "--seconds", "2.5", "--fps=30", "--events",
               "keys.txt", "--screenshot", "shot.png", "--capture=frame.json", "--assets", "/tmp/assets"},
              error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->width, 720);
    EXPECT_EQ(options->height, 1280);
    EXPECT_EQ(options->scene, "Game Scene");
    EXPECT_DOUBLE_EQ(options->seconds, 2.5);
    EXPECT_EQ(options->fps, 30);
    EXPECT_EQ(options->eventsFile, "keys.txt");
    EXPECT_EQ(options->screenshotFile, "shot.png");
    EXPECT_EQ(options->captureFile, "frame.json");
    EXPECT_EQ(options->assetsDirectory, "/tmp/assets");
    EXPECT_TRUE(Parse({"--help"}, error)->showHelp);
}

TEST(Options, BadArgumentsNameTheOptionAndTheValue) {
    struct Case {
        std::vector<const char*> arguments;
        std::string expectedError;
    };
    // The expected text may appear anywhere in the message, so most cases give just the quoted
    // value, and one case per option spells out the rule it breaks.
    const Case cases[] = {
        {{"--size", "1080"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "0x1920"}, "got '0x1920'"},
        {{"--size", "-5x10"}, "got '-5x10'"},
        {{"--size", "1080x1920x3"}, "got '1080x1920x3'"},
        {{"--size", "99999x100"}, "got '99999x100'"},
        {{"--seconds", "0"}, "--seconds: expected a positive number up to 86400, got '0'"},
        {{"--seconds", "1e300"}, "got '1e300'"},
        {{"--seconds", "86400.5"}, "got '86400.5'"},
        {{"--seconds", "3s"}, "got '3s'"},
        {{"--seconds", "nan"}, "got 'nan'"},
        {{"--fps", "0"}, "--fps: expected a whole number from 1 to 1000, got '0'"},
        {{"--fps", "59.94"}, "got '59.94'"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: expected a file name ending in .png, got 'shot.jpg'"},
        {{"--scene="}, "--scene: expected a scene name"},
        {{"--events", ""}, "--events: expected a file name"},
        {{"--fps"}, "--fps: missing value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--headless=yes"}, "--headless: takes no value"},
        {{"shot.png"}, "unexpected argument 'shot.png'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Parse changed its own copy, so arguments[0] is still the option under test and not the
        // program name.
        EXPECT_FALSE(Parse(c.arguments, error)) << c.arguments[0];
        EXPECT_NE(error.find(c.expectedError), std::string::npos)
            << c.arguments[0] << ": expected '" << c.expectedError << "' in '" << error << "'";
    }
}

TEST(Options, UsageListsEveryOption) {
    const std::string usage = UsageText("calculator");
    for (const char* option : {"--headless", "--size", "--scene", "--seconds", "--fps", "--events", "--screenshot",
                               "--capture", "--assets", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
