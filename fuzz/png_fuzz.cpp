// PNG files as textures decode them: header checks, then the decoder, then
// the coverage that draws trim and unblend by, which must lie in the texture.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/render/GpuObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    // No GL here: the side limit of the GLs the app meets.
    constexpr int kMaxSide = 16384;
    const auto texture = Platform::DecodePng(Fuzz::Text(data, size), kMaxSide, error);
    if (!texture) return 0;
    texture->MeasureCoverage();
    const Platform::Texture::Impl::TexelBox& box = texture->visible;
    if (!texture->coverageKnown ||
        (!box.Empty() && (box.left < 0 || box.bottom < 0 || box.right > texture->width || box.top > texture->height)))
        std::abort();
    if (texture->opaque && box.Empty()) std::abort();
    return 0;
}
