#pragma once
// Decimal text <-> single-precision numbers, as a calculator display shows them.
// Neither depends on the locale.
#include <optional>
#include <string>

namespace Platform {

// The general format with 7 significant digits (rounded to nearest, ties to
// even on the exact binary value): plain notation for decimal exponents
// -5 < e < 7 of the rounded value ("0.0001", "1234567", "-2"), otherwise
// scientific ("1E+07", "1.234568E+08", "1E-05"), trailing zeros dropped;
// "Infinity", "-Infinity", "NaN". Negative zero is written "0".
std::string FormatGeneral7(float value);

// Reads digits with at most one "." (at least one digit, "12." and ".5"
// included), a leading "-", an optional exponent ("E", a sign, digits) and
// the words "Infinity", "-Infinity", "NaN", rounded to single precision.
// Anything else gives nothing, as does a value beyond the float range of
// either sign; a value too small for single precision reads as zero.
std::optional<float> ParseDecimal(const std::string& text);

}  // namespace Platform
