#include "screens/Registration.h"

#include "screens/CALCULATOR.h"

namespace Calculator {

void RegisterScreenTypes() { RegisterCalculatorScreen(); }

}  // namespace Calculator
