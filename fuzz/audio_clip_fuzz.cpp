// OGG Vorbis files as audio clips decode them: limits, decoding within the
// fixed decoder memory, and resampling to the mixer's format.
#include "FuzzSupport.h"
#include "platform/audio/ClipData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    Platform::DecodeVorbis("fuzz", Fuzz::Text(data, size), error);
    return 0;
}
