// PNG files as textures decode them: header checks, then the decoder.
#include "FuzzSupport.h"
#include "platform/render/GpuObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    // No GL here: the side limit of the GLs the app meets.
    constexpr int kMaxSide = 16384;
    Platform::DecodePng(Fuzz::Text(data, size), kMaxSide, error);
    return 0;
}
