#pragma once
// Pi, defined once for the whole program. Angles are in radians; a turn is
// two pi of them.
namespace Platform {

constexpr double kPi = 3.14159265358979323846;
// The nearest floats, for the code that works out angles in single precision.
constexpr float kPiFloat = static_cast<float>(kPi);
constexpr float kTurnFloat = static_cast<float>(2 * kPi);

static_assert(kTurnFloat == 2 * kPiFloat, "doubling a float is exact, so both ways give the same turn");

}  // namespace Platform
