#pragma once
// Text: the default GUI font baked into one glyph atlas texture per pixel
// size, on first use of that size, and the glyph metrics that lay text out.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Texture.h"

namespace Platform {
namespace Text {

// The font's vertical metrics at one size, in pixels; descent is negative.
struct LineMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
};

// A glyph's quad for a pen at (penX, baselineY), y down, and where it lies in
// the atlas texture.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Atlas {
public:
    struct Impl;
    explicit Atlas(std::unique_ptr<Impl> impl);
    ~Atlas();

    int PixelSize() const;
    const LineMetrics& Metrics() const;
    const Texture& GetTexture() const;
    bool HasGlyph(uint32_t codepoint) const;
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    // Advances the pen; false (and no quad) for a glyph the atlas lacks.
    bool Quad(uint32_t codepoint, float& penX, float baselineY, GlyphQuad& out) const;

private:
    std::unique_ptr<Impl> impl_;
};

// The atlas for `pixelSize` (the em size in pixels), or null when the font
// cannot be read (reported once). Lost contexts are noticed and re-baked.
const Atlas* AtlasFor(int pixelSize);

// The next codepoint of UTF-8 `text` from `index`, which it moves past it;
// a malformed sequence gives U+FFFD and skips one byte.
uint32_t NextCodepoint(const std::string& text, std::size_t& index);

}  // namespace Text
}  // namespace Platform
