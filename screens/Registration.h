#pragma once

namespace Calculator {
// Registers every screen type and its scene fields with the platform.
void RegisterScreenTypes();
}  // namespace Calculator
