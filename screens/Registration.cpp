#include "screens/Registration.h"

#include "screens/CALCULATOR.h"
#include "screens/GALLERY.h"
#include "screens/INTRO.h"
#include "screens/TAPTOSTART.h"

namespace Calculator {

void RegisterScreenTypes() {
    RegisterIntroScreen();
    RegisterCalculatorScreen();
    RegisterGalleryScreen();
    RegisterTapToStartScreen();
}

}  // namespace Calculator
