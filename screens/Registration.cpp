#include "screens/Registration.h"

#include "screens/CALCULATOR.h"
#include "screens/GALLERY.h"
#include "screens/INTRO.h"

namespace Calculator {

void RegisterScreenTypes() {
    RegisterIntroScreen();
    RegisterCalculatorScreen();
    RegisterGalleryScreen();
}

}  // namespace Calculator
