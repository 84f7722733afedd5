// The display's number writer and reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/NumberText.h"

namespace {

using Platform::FormatGeneral7;
using Platform::ParseDecimal;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct WriteCase {
    float value;
    const char* text;
};

TEST(NumberTextWrite, GeneralFormatWithSevenSignificantDigits) {
    const WriteCase cases[] = {
        {0.0001f, "0.0001"},               // exponent -4: still plain
        {0.00001f, "1E-05"},               // exponent -5: scientific
        {0.00012345678f, "0.0001234568"},  // rounded to 7 significant digits
        {0.000099999999f, "0.0001"},       // rounding lifts the exponent to -4
        {0.000012345678f, "1.234568E-05"},
        {1234567.0f, "1234567"},        // exponent 6: plain
        {12345678.0f, "1.234568E+07"},  // exponent 7: scientific
        {10000000.0f, "1E+07"},         // no point when the fraction is all zeros
        {-2.0f, "-2"},
        {100.0f, "100"},  // zeros of the integer part stay
        {2.5f, "2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {0.1f + 0.2f, "0.3"},  // trailing zeros of the fraction dropped
        {-0.0625f, "-0.0625"},
        {3.4028235e38f, "3.402823E+38"},
        {1e-45f, "1.401298E-45"},  // the smallest subnormal
        {0.0f, "0"},
        {-0.0f, "0"},  // negative zero loses its sign
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const WriteCase& c : cases) EXPECT_EQ(FormatGeneral7(c.value), c.text) << "value " << c.value;
}

// The C library's "%.7g" (in the "C" locale the tests run in) follows the same
// rules apart from the letter case of the exponent mark.
TEST(NumberTextWrite, AgreesWithPrintfGeneralFormatOverManyValues) {
    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
    std::uniform_int_distribution<int> exponent(-44, 37);
    for (int i = 0; i < 20000; ++i) {
        const float value = mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random)));
        if (!std::isfinite(value) || value == 0) continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
        std::string expected(buffer);
        for (char& c : expected)
            if (c == 'e') c = 'E';
        ASSERT_EQ(FormatGeneral7(value), expected) << "value " << value;
    }
}

struct ReadCase {
    const char* text;
    float value;
};

TEST(NumberTextRead, AcceptsWhatTheDisplayCanShow) {
    const ReadCase cases[] = {
        {"0", 0.0f},
        {"10", 10.0f},
        {"007", 7.0f},
        {"0.5", 0.5f},
        {"12.", 12.0f},  // a trailing point
        {".5", 0.5f},
        {"0.00", 0.0f},
        {"-2", -2.0f},
        {"-0.0625", -0.0625f},
        {"0.3333333", 0.3333333f},
        {"1E+07", 1e7f},
        {"1.234568E+08", 1.234568e8f},
        {"1E-05", 1e-5f},
        {"-4E+00", -4.0f},
        {"3.4028235E+38", 3.4028235e38f},  // the largest float
        {"16777217", 16777216.0f},         // rounded to single precision (ties to even)
        {"1E-50", 0.0f},                   // too small: zero
        {"Infinity", kInfinity},
        {"-Infinity", -kInfinity},
        {"123456789012345678901234567890", 1.2345679e29f},  // no length limit
    };
    for (const ReadCase& c : cases) {
        const auto read = ParseDecimal(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.value) << c.text;
    }
    const auto notANumber = ParseDecimal("NaN");
    ASSERT_TRUE(notANumber.has_value());
    EXPECT_TRUE(std::isnan(*notANumber));
    const auto negativeTiny = ParseDecimal("-1E-50");
    ASSERT_TRUE(negativeTiny.has_value());
    EXPECT_TRUE(*negativeTiny == 0 && std::signbit(*negativeTiny));
}

TEST(NumberTextRead, RejectsEverythingElse) {
    const char* const rejected[] = {
        "",         "-",      ".",    "3.5.",      "1..2",   "Infinity5", "NaN3",     "-NaN",
        "infinity", "inf",    "nan",  "INFINITY",  "+5",     "5-",        " 5",       "5 ",
        "1,5",      "0x1p3",  "0x10", "1e+07",     "1E7",    "1E+",       "1E",       "E+07",
        "1E+07.",   "1E+0.7", "--5",  "5E+07E+01", "1E+075", "3.5E+38",   "-3.5E+38", "1E+999999999999",
    };
    for (const char* text : rejected) EXPECT_FALSE(ParseDecimal(text).has_value()) << '"' << text << '"';
}

TEST(NumberTextRead, ReadsBackWhatTheWriterWrites) {
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t pattern = bits(random);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isnan(value)) continue;
        const std::string text = FormatGeneral7(value);
        const auto read = ParseDecimal(text);
        ASSERT_TRUE(read.has_value()) << text;
        // Within half a unit of the seventh digit, plus the float rounding of the read.
        const double readRounding = std::nextafter(std::fabs(*read), kInfinity) - std::fabs(*read);
        EXPECT_LE(std::fabs(static_cast<double>(*read) - value), std::fabs(value) * 5e-7 + readRounding) << text;
    }
}

}  // namespace
