// Scene files and the scene list, read as the runtime reads them, with the
// app's screen types registered so every field setter is reached.
#include "FuzzSupport.h"
#include "platform/core/SceneRegistry.h"
#include "platform/runtime/SceneLoader.h"
#include "screens/Registration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = (Calculator::RegisterScreenTypes(), true);
    (void)registered;
    Fuzz::SilenceLog();
    const std::string text = Fuzz::Text(data, size);
    std::vector<std::string> errors;
    Platform::LoadSceneText(text, "fuzz.json", errors);
    std::string error;
    Platform::SceneList::Parse(text, "SceneList.json", error);
    return 0;
}
