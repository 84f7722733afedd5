#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Platform {

namespace {

constexpr int kSignificantDigits = 7;
// Decimal exponents from kLowestPlainExponent to kHighestPlainExponent are
// written in plain notation, all others in scientific notation.
constexpr int kLowestPlainExponent = -4;
constexpr int kHighestPlainExponent = kSignificantDigits - 1;
constexpr int kMinimumExponentDigits = 2;

constexpr std::string_view kInfinityWord = "Infinity";
constexpr std::string_view kNaNWord = "NaN";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes "E", the sign and at least two digits.
void AppendExponent(std::string& out, int exponent) {
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(std::abs(exponent));
    const size_t minimumDigits = kMinimumExponentDigits;
    if (digits.size() < minimumDigits) out.append(minimumDigits - digits.size(), '0');
    out += digits;
}

// The text of a number that passed the display grammar; from_chars reads it
// without regard to the locale, rounded to nearest.
struct DecimalShape {
    bool valid = false;
    // Decimal exponent of the first non-zero digit, or nothing when every
    // digit is zero; tells an overflow from an underflow.
    std::optional<long> leadingExponent;
};

// Saturating, so that an exponent with any number of digits stays ordered.
long ReadExponentDigits(std::string_view digits) {
    constexpr long kSaturation = 1000000;
    long value = 0;
    for (char c : digits) value = std::min(kSaturation, value * 10 + (c - '0'));
    return value;
}

// Digits with at most one point (at least one digit), then optionally "E",
// a sign and digits. `text` has no leading "-".
DecimalShape CheckDecimal(std::string_view text) {
    DecimalShape shape;
    size_t i = 0;
    long integerDigits = 0, digits = 0;
    bool seenPoint = false;
    std::optional<long> firstNonZero;  // index among all mantissa digits
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (seenPoint) return shape;
            seenPoint = true;
        } else if (IsDigit(c)) {
            if (c != '0' && !firstNonZero) firstNonZero = digits;
            ++digits;
            if (!seenPoint) ++integerDigits;
        } else {
            break;
        }
    }
    if (digits == 0) return shape;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'E' || i + 1 >= text.size() || (text[i + 1] != '+' && text[i + 1] != '-')) return shape;
        const bool negative = text[i + 1] == '-';
        const std::string_view exponentDigits = text.substr(i + 2);
        if (exponentDigits.empty()) return shape;
        for (char c : exponentDigits)
            if (!IsDigit(c)) return shape;
        exponent = ReadExponentDigits(exponentDigits);
        if (negative) exponent = -exponent;
    }
    shape.valid = true;
    if (firstNonZero) shape.leadingExponent = integerDigits - 1 - *firstNonZero + exponent;
    return shape;
}

}  // namespace

std::string FormatGeneral7(float value) {
    if (std::isnan(value)) return std::string(kNaNWord);
    if (std::isinf(value)) return (value < 0 ? "-" : "") + std::string(kInfinityWord);
    // Negative zero is written "0": the display has no use for the sign.
    if (value == 0) return "0";

    // "d.dddddde±XX": the value rounded to 7 significant digits.
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const size_t mantissaStart = negative ? 1 : 0;
    const size_t exponentMark = scientific.find('e');
    std::string digits;
    for (size_t i = mantissaStart; i < exponentMark; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(exponentMark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string out = negative ? "-" : "";
    if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) {
        out += digits.front();
        if (digits.size() > 1) out += "." + digits.substr(1);
        AppendExponent(out, exponent);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    }
    return out;
}

std::optional<float> ParseDecimal(const std::string& text) {
    const std::string_view whole(text);
    const bool negative = !whole.empty() && whole.front() == '-';
    const std::string_view unsignedText = whole.substr(negative ? 1 : 0);
    if (unsignedText == kInfinityWord)
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    if (whole == kNaNWord) return std::numeric_limits<float>::quiet_NaN();

    const DecimalShape shape = CheckDecimal(unsignedText);
    if (!shape.valid) return std::nullopt;
    float value = 0;
    const auto read = std::from_chars(whole.data(), whole.data() + whole.size(), value, std::chars_format::general);
    if (read.ptr != whole.data() + whole.size()) return std::nullopt;
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for single precision reads as zero; too large, of either
        // sign, cannot be read.
        if (shape.leadingExponent && *shape.leadingExponent >= 0) return std::nullopt;
        return negative ? -0.0f : 0.0f;
    }
    if (read.ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace Platform
