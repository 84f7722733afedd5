#pragma once
// Textures: loaded PNGs by resource path, textures made at run time, and the
// plain white texture. A handle is a cheap shared reference; a handle without
// live GPU objects (never made, failed to load, or lost with the GL context)
// tests false, so callers that cache one can simply load it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace Platform {

enum class TextureFormat { ARGB32 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    struct Impl;

    Texture() = default;

    // Loads "Area/Texture/NameTexture" (a PNG under assets) once and caches it.
    // A bad path or file is reported with its path; the handle then tests false.
    static Texture Load(const std::string& resourcePath);
    // A new texture in 32-bit ARGB, without mipmaps, its texels opaque white;
    // nothing, with the error, for a side below 1 or beyond the GL's limit.
    static Texture Create(int width, int height, TextureFormat format = TextureFormat::ARGB32);

    explicit operator bool() const;
    int Width() const;
    int Height() const;
    // The resource path it was loaded from, or "" for a texture made at run time.
    const std::string& Path() const;

    // Replaces the texels row by row from the bottom row up; a shorter list
    // leaves the rest as they were. Takes effect on the GPU at Apply().
    void SetPixels(const std::vector<ColorF>& colors);
    void SetPixels32(const std::vector<uint32_t>& rgba);  // 0xAABBGGRR, as bytes R,G,B,A in memory
    void Apply();
    std::vector<uint32_t> GetPixels32() const;  // the CPU copy, as SetPixels32 takes it

    void SetFilterMode(FilterMode mode);
    void SetWrapMode(WrapMode mode);

    // Frees the GPU objects; the handle then tests false.
    void Destroy();

    const std::shared_ptr<Impl>& impl() const { return impl_; }
    explicit Texture(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<Impl> impl_;
};

inline bool operator==(const Texture& a, const Texture& b) { return a.impl() == b.impl(); }

}  // namespace Platform
