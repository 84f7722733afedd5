// Number text both ways: any text read, any float written, and what is
// written read back.
#include <cstring>

#include "FuzzSupport.h"
#include "platform/core/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    const auto parsed = Platform::ParseDecimal(Fuzz::Text(data, size));
    float raw = 0;
    if (size >= sizeof(raw)) std::memcpy(&raw, data, sizeof(raw));
    for (float value : {parsed.value_or(0.0f), raw}) Platform::ParseDecimal(Platform::FormatGeneral7(value));
    return 0;
}
