#pragma once
// Decimal text <-> single-precision numbers, as a calculator display shows them.
#include <optional>
#include <string>

namespace Platform {

// The general format with 7 significant digits: plain notation for decimal
// exponents -5 < e < 7 ("0.0001", "1234567", "-2"), otherwise scientific
// ("1E+07", "1.234568E+08", "1E-05"); "Infinity", "-Infinity", "NaN".
std::string FormatGeneral7(float value);

// Reads digits with at most one ".", a leading "-", an optional exponent
// ("E", sign, digits) and the words "Infinity", "-Infinity", "NaN", rounded
// to single precision. Anything else, or a positive value beyond the float
// range, gives nothing.
std::optional<float> ParseDecimal(const std::string& text);

}  // namespace Platform
