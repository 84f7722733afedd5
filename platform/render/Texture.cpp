#include "platform/core/Texture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include <stb/stb_image.h>

#include "platform/core/Capture.h"
#include "platform/core/Log.h"
#include "platform/core/PngCheck.h"
#include "platform/core/Resources.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/PlatformAssets.h"

namespace Platform {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// A decoded picture takes four bytes a texel on the processor (kept for a
// lost context) and on the GPU: outside pictures are held to 64 MB of texels,
// whatever the GL's largest side.
constexpr long long kMaxPictureTexels = 4096LL * 4096LL;
// Even an uncompressed picture of that many texels is smaller.
constexpr std::size_t kMaxPngBytes = 80u << 20;
// All pictures loaded at once: a small file can hold a large plain picture,
// so a scene naming many would otherwise fill the memory. The shipped ones
// hold 3.3 million texels; with this, the largest clip and the longest event
// script a run stays under 512 MB.
constexpr long long kMaxLoadedPictureTexels = kMaxPictureTexels;

using TextureCacheEntry = CachedLoad<Texture::Impl>;

// What the texture module holds: one texture per resource path (or the load
// that failed), and the number that names the next texture made at run time.
struct State {
    std::map<std::string, TextureCacheEntry> cache;
    int nextRuntimeId = 1;
};

State& Current() {
    static State state;
    return state;
}

std::map<std::string, TextureCacheEntry>& TextureCache() { return Current().cache; }
const std::string kNoPath;

uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint32_t Pack(const ColorF& color) {
    return static_cast<uint32_t>(ToByte(color.r)) | static_cast<uint32_t>(ToByte(color.g)) << 8 |
           static_cast<uint32_t>(ToByte(color.b)) << 16 | static_cast<uint32_t>(ToByte(color.a)) << 24;
}

// Decodes the PNG into texels, bottom row first; null after reporting why not.
std::shared_ptr<Texture::Impl> LoadTexture(const std::string& resourcePath) {
    const std::string label = "Texture \"" + Log::Excerpt(resourcePath) + "\"";
    if (!Render::Initialized()) {
        Log::Error(label + ": cannot be loaded before the renderer has a GL context");
        return nullptr;
    }
    Stats::CountTextureLoad(resourcePath);
    std::string error;
    const auto file = Resources::Read(resourcePath, ".png", kMaxPngBytes, error);
    if (!file) {
        Log::Error(label + ": " + error);
        return nullptr;
    }
    auto texture = DecodePng(file->bytes, Render::MaxTextureSize(), error);
    if (!texture) {
        Log::Error(label + " (" + Log::Excerpt(file->path, Log::kPathExcerptLength) + "): " + error);
        return nullptr;
    }
    long long loadedTexels = 0;
    for (const auto& [path, entry] : TextureCache())
        if (entry.object && entry.object->Alive()) loadedTexels += 1LL * entry.object->width * entry.object->height;
    const long long texels = 1LL * texture->width * texture->height;
    if (loadedTexels + texels > kMaxLoadedPictureTexels) {
        Log::Error(label + ": its " + std::to_string(texture->width) + "x" + std::to_string(texture->height) +
                   " texels would bring the pictures loaded to " + std::to_string(loadedTexels + texels) +
                   " texels, more than the " + std::to_string(kMaxLoadedPictureTexels) + " a run may hold");
        return nullptr;
    }
    texture->path = resourcePath;
    texture->captureName = resourcePath;
    texture->Upload();
    return texture;
}

}  // namespace

std::shared_ptr<Texture::Impl> DecodePng(const std::string& bytes, int maxSide, std::string& error) {
    // The decoder reads many formats and trusts sizes; it only gets PNGs whose
    // size and image data were checked first.
    PngHeader header;
    if (!CheckPng(bytes, maxSide, kMaxPictureTexels, header, error)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!decoded) {
        error = std::string("not a readable PNG: ") + stbi_failure_reason();
        return nullptr;
    }
    if (width != header.width || height != header.height) {
        stbi_image_free(decoded);
        error = "not a readable PNG (the decoder disagrees with the header on its size)";
        return nullptr;
    }
    auto texture = std::make_shared<Texture::Impl>();
    texture->width = width;
    texture->height = height;
    texture->texels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto rowTexels = static_cast<std::size_t>(width);
    for (int row = 0; row < height; ++row) {
        const stbi_uc* source = decoded + static_cast<std::size_t>(height - 1 - row) * rowTexels * 4;
        std::memcpy(texture->texels.data() + static_cast<std::size_t>(row) * rowTexels, source, rowTexels * 4);
    }
    stbi_image_free(decoded);
    return texture;
}

Texture::Impl::~Impl() { Release(); }

bool Texture::Impl::RemakeGpuObjects(std::string& error) {
    if (texels.empty() || generation != Render::Generation()) return true;
    Upload();
    if (id != 0) return true;
    error = "texture \"" + captureName + "\" could not be made again";
    return false;
}

Texture Texture::Load(const std::string& resourcePath) {
    // While the context is lost a cached texture is still the one to use: it is sent again with the context.
    return Texture(TextureCache()[resourcePath].Get(Resources::Root(), [&] { return LoadTexture(resourcePath); }));
}

Texture Texture::Create(int width, int height, TextureFormat) {
    // The limit is the GL's, so it is known only once there is a context.
    if (!Render::Initialized()) {
        Log::Error("Texture::Create: no GL context yet");
        return Texture();
    }
    const int largest = Render::MaxTextureSize();
    if (width <= 0 || height <= 0 || width > largest || height > largest) {
        Log::Error("Texture::Create: size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                   std::to_string(largest) + ", what this GL can make");
        return Texture();
    }
    auto texture = std::make_shared<Impl>();
    texture->width = width;
    texture->height = height;
    texture->captureName = "runtime:" + std::to_string(Current().nextRuntimeId++);
    texture->texels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOpaqueWhite);
    texture->Upload();
    return Texture(texture);
}

Texture::operator bool() const { return impl_ && impl_->Alive(); }

int Texture::Width() const { return impl_ ? impl_->width : 0; }

int Texture::Height() const { return impl_ ? impl_->height : 0; }

const std::string& Texture::Path() const { return impl_ ? impl_->path : kNoPath; }

void Texture::SetPixels(const std::vector<ColorF>& colors) {
    if (!impl_) return;
    const std::size_t count = std::min(colors.size(), impl_->texels.size());
    for (std::size_t i = 0; i < count; ++i) impl_->texels[i] = Pack(colors[i]);
}

void Texture::SetPixels32(const std::vector<uint32_t>& rgba) {
    if (!impl_) return;
    const std::size_t count = std::min(rgba.size(), impl_->texels.size());
    std::copy(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(count), impl_->texels.begin());
}

void Texture::Apply() {
    if (impl_ && impl_->Alive() && !impl_->texels.empty()) impl_->Upload();
}

std::vector<uint32_t> Texture::GetPixels32() const { return impl_ ? impl_->texels : std::vector<uint32_t>(); }

void Texture::SetFilterMode(FilterMode mode) {
    if (!impl_) return;
    impl_->filter = mode;
    impl_->ApplySampling();
}

void Texture::SetWrapMode(WrapMode mode) {
    if (!impl_) return;
    impl_->wrap = mode;
    impl_->ApplySampling();
}

void Texture::Destroy() {
    if (!impl_) return;
    impl_->Release();
    impl_->texels.clear();
}

}  // namespace Platform
