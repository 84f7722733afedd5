// Key sequences pressed on the calculator screen as a pointer would: a press
// on the key's tile, then a release.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "CalculatorProbe.h"
#include "platform/core/Screen.h"

namespace Calculator {
namespace {

using OPERATION = CalculatorProbe::OPERATION;
using BUTTONSTATE = CalculatorProbe::BUTTONSTATE;
using Platform::EventType;

class CalculatorEntry : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::FrameState::SetScreenSize(1080, 1920);
        LayOutGrid(calculator);
        calculator.Start();
    }

    void Press(const std::string& legend) {
        const Platform::RectF* tile = TileOf(calculator, legend);
        ASSERT_NE(tile, nullptr) << "no key " << legend;
        SendEvent(calculator, EventType::MouseDown, ScreenCentre(*tile));
        ASSERT_NE(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::None) << "key " << legend << " not held";
        SendEvent(calculator, EventType::MouseUp, ScreenCentre(*tile));
        // Also after an action that could not read the display.
        ASSERT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::None) << "key " << legend << " still held";
    }

    // Space-separated keys; a run of digits and points is typed key by key.
    void Type(const std::string& keys) {
        std::istringstream tokens(keys);
        std::string token;
        while (tokens >> token) {
            if (token.find_first_not_of("0123456789.") == std::string::npos) {
                for (char c : token) Press(std::string(1, c));
            } else {
                Press(token);
            }
        }
    }

    CALCULATOR calculator;
};

struct KeySequence {
    const char* keys;
    const char* display;
    std::optional<float> variable = std::nullopt;
    std::optional<OPERATION> operation = std::nullopt;
};

TEST_F(CalculatorEntry, KeySequencesGiveTheirDisplay) {
    const KeySequence sequences[] = {
        {"1 0", "10"},
        {"0 0 7", "7"},
        {". 5", "0.5"},
        {". 0 0", "0.00"},
        {"5 . . 2", "5.2"},
        {"2 + 3 =", "5", 2.0f, OPERATION::None},
        {"7 − 9 =", "-2"},
        {"1 ÷ 3 =", "0.3333333"},
        {"0.1 + 0.2 =", "0.3"},
        {"5000000 × 2 =", "1E+07"},
        {"5 ÷ 0 =", "Infinity"},
        {"0 ÷ 0 =", "NaN"},
        {"2 + 3 × 4 =", "12"},  // × replaces the pending + and stores 3
        {"2 + 3 = =", "2"},     // the second = shows the stored operand
        {"5 =", "0"},
        {"2 + 3 = 7", "57"},  // the flags still describe the typed 3
        {"2 + = 7", "7"},     // no second entry: still in replace mode
        {"2 + ×", "0", 0.0f, OPERATION::Mul},
        {"5 + 3 C", "0", 0.0f, OPERATION::None},
        // A display that cannot be read: the operation key makes its
        // operation pending and keeps the rest; = changes nothing.
        {"1.5 + 2 = . +", "3.5.", 1.5f, OPERATION::Add},
        {"1.5 + 2 = . + 3 =", "3.5.3", 1.5f, OPERATION::Add},
        {"5 ÷ 0. = 5 + 2 =", "Infinity52", 5.0f, OPERATION::Add},
        {"5000000 × 2 = 5 − 1 =", "1E+0751", 5e6f, OPERATION::Sub},
        {"1.5 + 2 = . C", "0", 0.0f, OPERATION::None},
        // Sign change.
        {"5 ±", "-5"},
        {"5 ± ±", "5"},
        {"5 ± 2", "-52"},  // the entry goes on
        {"5 ± + 3 =", "-2"},
        {"±", "0"},
        {"2 + 3 = ±", "-5"},
        {"5 ÷ 0 = ±", "-Infinity"},
        {"5 ÷ 0 = ± ±", "Infinity"},
        {"0 ÷ 0 = ±", "NaN"},
        {"5 ÷ 0. = 5 ±", "Infinity5"},
        // Percent.
        {"50 %", "0.5", 0.0f, OPERATION::None},
        {"200 + 10 %", "20", 200.0f, OPERATION::Add},
        {"200 + 10 % =", "220"},
        {"200 − 10 % =", "180"},
        {"6 × 50 % =", "3"},
        {"50 % 7", "7"},  // the next digit starts a new entry
        {"5 ÷ 0. = 5 %", "Infinity5"},
        // In replace mode a point starts a fresh entry, as a digit does.
        {"50 % . 5", "0.5"},
        {"2 + = . 5", "0.5"},
        {"2 + = 5", "5"},
        {"5 + . 2", "0.2", 5.0f, OPERATION::Add},
        {"1.5 + 2 = .", "3.5."},  // not in replace mode: the point is appended
        // Sign change in replace mode: the next digit still replaces.
        {"50 % ±", "-0.5"},
        {"50 % ± 7", "7"},
        {"2 + = ± 7", "7"},
    };
    for (const KeySequence& sequence : sequences) {
        SCOPED_TRACE(sequence.keys);
        calculator = CALCULATOR();
        LayOutGrid(calculator);
        Type(sequence.keys);
        EXPECT_EQ(CalculatorProbe::Number(calculator), sequence.display);
        if (sequence.variable) {
            EXPECT_EQ(CalculatorProbe::Variable(calculator), *sequence.variable);
        }
        if (sequence.operation) {
            EXPECT_EQ(CalculatorProbe::Operation(calculator), *sequence.operation);
        }
    }
}

struct Flags {
    bool clear, dot, null;
};

// The flags decide whether the next digit replaces or extends the display.
TEST_F(CalculatorEntry, FlagsFollowTheEntry) {
    const struct {
        const char* keys;
        Flags flags;
    } cases[] = {
        {"", {true, false, true}},
        {"0", {true, false, true}},
        {"7", {false, false, false}},
        {"0.", {false, true, false}},
        {"1.5 +", {true, false, true}},
        {"1.5 + 2 =", {false, false, false}},  // = leaves the second entry's flags
        {"1.5 + 2. =", {false, true, false}},
        {"2.5 ±", {false, true, false}},    // ± leaves the flags
        {"2.5 %", {true, false, true}},     // % starts replace mode
        {"2.5 % .", {false, true, false}},  // a point then starts "0."
        {"2 + = .", {false, true, false}},
        {"2.5 % ±", {true, false, true}},  // ± keeps replace mode
        {"1.5 + 2 = C", {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        calculator = CALCULATOR();
        LayOutGrid(calculator);
        Type(c.keys);
        EXPECT_EQ(CalculatorProbe::ClearFlag(calculator), c.flags.clear);
        EXPECT_EQ(CalculatorProbe::DotFlag(calculator), c.flags.dot);
        EXPECT_EQ(CalculatorProbe::NullFlag(calculator), c.flags.null);
    }
}

TEST_F(CalculatorEntry, LongEntryIsReadOnlyWhenNeeded) {
    const std::string digits(60, '9');
    Type(digits);
    EXPECT_EQ(CalculatorProbe::Number(calculator), digits);
    Type("+ 1 =");  // beyond the float range: the display cannot be read
    EXPECT_EQ(CalculatorProbe::Number(calculator), digits + "1");
    EXPECT_EQ(CalculatorProbe::Operation(calculator), OPERATION::Add);
    EXPECT_EQ(CalculatorProbe::Variable(calculator), 0.0f);
}

}  // namespace
}  // namespace Calculator
