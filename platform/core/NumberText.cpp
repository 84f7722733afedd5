#include "platform/core/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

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

// Digits with at most one point (at least one digit), then optionally "E",
// a sign and digits. `text` has no leading "-".
bool IsDecimal(std::string_view text) {
    size_t i = 0;
    long digits = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (seenPoint) return false;
            seenPoint = true;
        } else if (IsDigit(c)) {
            ++digits;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != 'E' || i + 1 >= text.size() || (text[i + 1] != '+' && text[i + 1] != '-')) return false;
    const std::string_view exponentDigits = text.substr(i + 2);
    if (exponentDigits.empty()) return false;
    for (char c : exponentDigits)
        if (!IsDigit(c)) return false;
    return true;
}

// The C library's conversions are the one portable float text path (the web
// build's C++ library has no floating-point to_chars/from_chars); they use
// the locale's decimal point, so the text is written and read in its terms.
char LocaleDecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point[0] : '.';
}

}  // namespace

std::string FormatGeneral7(float value) {
    if (std::isnan(value)) return std::string(kNaNWord);
    if (std::isinf(value)) return (value < 0 ? "-" : "") + std::string(kInfinityWord);
    // Negative zero is written "0": the display has no use for the sign.
    if (value == 0) return "0";

    // "d.dddddde±XX": the value rounded to 7 significant digits (the C
    // library rounds the exact binary value, ties to even).
    char buffer[32];
    const int written =
        std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, static_cast<double>(value));
    const std::string_view scientific(buffer, static_cast<size_t>(written));
    const bool negative = scientific.front() == '-';
    const size_t exponentMark = scientific.find('e');
    std::string digits;
    for (size_t i = 0; i < exponentMark; ++i)
        if (IsDigit(scientific[i])) digits += scientific[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(buffer + exponentMark + 1);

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

    if (!IsDecimal(unsignedText)) return std::nullopt;
    std::string localeText(whole);
    const char point = LocaleDecimalPoint();
    for (char& c : localeText)
        if (c == '.') c = point;
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(localeText.c_str(), &end);
    if (end != localeText.c_str() + localeText.size()) return std::nullopt;
    // Too large, of either sign, cannot be read; too small for single
    // precision reads as zero (a subnormal result stands as it is).
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    if (errno == ERANGE && value == 0) return negative ? -0.0f : 0.0f;
    return value;
}

}  // namespace Platform
