// The --events file of scripted pointer events.
#include "FuzzSupport.h"
#include "platform/runtime/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    Platform::ParseEventScript(Fuzz::Text(data, size), "fuzz.events", error);
    return 0;
}
