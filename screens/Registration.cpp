/*
 * Gathers the screens' separate registration functions behind one call, so that its caller needs
 * none of the screens' own headers.
 */
#include "screens/Registration.h"

#include "screens/CALCULATOR.h"
#include "screens/GALLERY.h"
#include "screens/INTRO.h"
#include "screens/TAPTOSTART.h"
#include "screens/UI_GALLERY.h"

namespace Calculator {

void RegisterScreenTypes() {
    RegisterIntroScreen();
    RegisterCalculatorScreen();
    RegisterGalleryScreen();
    RegisterUIGalleryScreen();
    RegisterTapToStartScreen();
}

}  // namespace Calculator
