/*
 * Checks how ParseEventScript turns lines of a time, an action and a position into timed mouse
 * events. One test reads a well-formed script with comments, blank lines, tabs and a carriage
 * return. The other gives it malformed scripts and compares the error, which starts with the file
 * name and line number.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Session.h"

using namespace Platform;

TEST(EventScript, ReadsEventsSkippingCommentsAndBlankLines) {
    const std::string text =
        "# press seven, then release it\n"
        "\n"
        "0.5 down 160 1040\n"
        "0.55   move 170.5 1045   # a small drag\n"
        "\t0.6 up 170.5 1045\r\n";
    std::string error;
    const auto events = ParseEventScript(text, "keys.txt", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 3u);
    // The script's word "move" becomes a MouseDrag event.
    const EventType types[] = {EventType::MouseDown, EventType::MouseDrag, EventType::MouseUp};
    const double times[] = {0.5, 0.55, 0.6};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*events)[i].type, types[i]);
        EXPECT_DOUBLE_EQ((*events)[i].time, times[i]);
    }
    EXPECT_EQ((*events)[0].position, (Vec2{160, 1040}));
    EXPECT_EQ((*events)[2].position, (Vec2{170.5f, 1045}));
}

TEST(EventScript, MalformedLinesAreReportedWithFileAndLine) {
    struct Case {
        std::string text;
        std::string expectedError;
    };
    const std::string usage = ": expected 'TIME down|move|up X Y'";
    const Case cases[] = {
        {"0 down 1 2\n0.1 press 3 4\n", "keys.txt:2" + usage},
        {"# header\n\n0.1 down 3\n", "keys.txt:3" + usage},
        {"0.1 down 3 4 5\n", "keys.txt:1" + usage},
        {"soon down 3 4\n", "keys.txt:1" + usage},
        {"-1 down 3 4\n", "keys.txt:1" + usage},
        {"0.1 up x 4\n", "keys.txt:1" + usage},
        {"0.5 down 1 2\n0.2 up 1 2\n", "keys.txt:2: time 0.200000 is earlier than the line before"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseEventScript(c.text, "keys.txt", error)) << c.text;
        // rfind from position 0 matches at the start alone, so this is a prefix test and the
        // message may go on after the expected part.
        EXPECT_EQ(error.rfind(c.expectedError, 0), 0u) << "for:\n" << c.text << "got: " << error;
    }
    std::string error;
    ParseEventScript("1 down 1 2\n2 tap 5 6\n", "keys.txt", error);
    EXPECT_NE(error.find("got '2 tap 5 6'"), std::string::npos) << error;
}
