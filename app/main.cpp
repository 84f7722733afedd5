// The calculator app: registers its screen types with the platform and runs.
#include "platform/runtime/App.h"
#include "screens/Registration.h"

int main(int argc, char** argv) {
    Calculator::RegisterScreenTypes();
    return Platform::RunApp(argc, argv);
}
