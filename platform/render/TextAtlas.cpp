/*
 * Bakes the built-in font into one glyph texture per pixel size and answers layout questions from
 * the result. AtlasFor is the way in: it looks the size up in a shared map, sets up the font when
 * first needed, bakes on a miss and remembers a failed bake. The Atlas it returns serves advances
 * and quads from the baked glyph table, and kerning from the font itself. Callers decode UTF-8
 * with NextCodepoint and pass the pen from one Quad call to the next.
 */
#include "platform/render/TextAtlas.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/render/EmbeddedFont.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/PlatformAssets.h"

namespace Platform {
namespace Text {
namespace {

constexpr int kSmallestAtlasSide = 256;
constexpr int kLargestAtlasSide = 4096;
// Keeps an empty texel between neighbouring glyphs, so that filtering at a quad's edge does not
// pick up the next glyph.
constexpr int kGlyphPadding = 1;
// This codepoint lies in none of kRanges, so malformed text has no glyph: Quad refuses it and
// Advance gives 0.
constexpr uint32_t kReplacement = 0xFFFD;

// Printable ASCII and the few signs a calculator shows beyond it.
struct CodepointRange {
    uint32_t first;
    int count;
};
// The first range runs from 32 to 126; the others are the multiplication, division and minus
// signs. A range's position here is also its position in Impl::glyphs.
constexpr std::array<CodepointRange, 4> kRanges{{{32, 95}, {0x00D7, 1}, {0x00F7, 1}, {0x2212, 1}}};

// `info` keeps pointing into `data`, so the bytes must outlive it.
struct Font {
    const unsigned char* data = nullptr;
    stbtt_fontinfo info{};
};

}  // namespace

// `glyphs[r]` holds one record per codepoint of kRanges[r], in order. `font` is borrowed and is
// read again for kerning, so it has to outlive the atlas.
struct Atlas::Impl {
    const Font* font = nullptr;
    int pixelSize = 0;
    float scale = 0;
    LineMetrics metrics;
    Texture texture;
    int width = 0;
    int height = 0;
    std::array<std::vector<stbtt_packedchar>, kRanges.size()> glyphs;

    // For 'A' (65) the first range matches and `index` becomes 65 - 32 = 33. When no range
    // matches, the result is null and `index` is left as it was.
    const stbtt_packedchar* Find(uint32_t codepoint, int& index) const {
        for (std::size_t r = 0; r < kRanges.size(); ++r) {
            const CodepointRange& range = kRanges[r];
            if (codepoint >= range.first && codepoint < range.first + static_cast<uint32_t>(range.count)) {
                index = static_cast<int>(codepoint - range.first);
                return &glyphs[r][static_cast<std::size_t>(index)];
            }
        }
        return nullptr;
    }
};

namespace {

// Packs every glyph into the smallest atlas that holds them all; the
// coverage becomes the alpha of white texels.
std::unique_ptr<Atlas::Impl> Bake(const Font& font, int pixelSize) {
    auto atlas = std::make_unique<Atlas::Impl>();
    atlas->font = &font;
    atlas->pixelSize = pixelSize;
    // This scale makes the em square, not the ascent-to-descent height, `pixelSize` pixels.
    // STBTT_POINT_SIZE below asks the packer for the same mapping, so line metrics and kerning
    // agree with the baked glyphs.
    atlas->scale = stbtt_ScaleForMappingEmToPixels(&font.info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
    atlas->metrics = {ascent * atlas->scale, descent * atlas->scale, lineGap * atlas->scale};

    const unsigned char* bytes = font.data;
    std::vector<unsigned char> coverage;
    // A failed try doubles the width when the sides are equal and the height otherwise: 256x256,
    // 512x256, 512x512, 1024x512 and so on.
    for (int width = kSmallestAtlasSide, height = kSmallestAtlasSide; height <= kLargestAtlasSide;) {
        coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        std::array<stbtt_pack_range, kRanges.size()> ranges{};
        for (std::size_t r = 0; r < kRanges.size(); ++r) {
            // A failed try can leave some records filled, so each try starts with fresh ones, as
            // it does with a cleared bitmap. The packer writes through the pointer taken below, so
            // these vectors must not be resized until it is done.
            atlas->glyphs[r].assign(static_cast<std::size_t>(kRanges[r].count), stbtt_packedchar{});
            ranges[r].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
            ranges[r].num_chars = kRanges[r].count;
            ranges[r].chardata_for_range = atlas->glyphs[r].data();
        }
        stbtt_pack_context context;
        bool packed = false;
        // If the packer cannot start, that counts as a failed try. stbtt_PackEnd pairs only with a
        // start that succeeded.
        if (stbtt_PackBegin(&context, coverage.data(), width, height, 0, kGlyphPadding, nullptr)) {
            packed = stbtt_PackFontRanges(&context, bytes, 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
            stbtt_PackEnd(&context);
        }
        if (packed) {
            atlas->width = width;
            atlas->height = height;
            break;
        }
        (width == height ? width : height) *= 2;
    }
    // The width stays 0 until a try packs every glyph, so it doubles as the sign of failure.
    if (atlas->width == 0) {
        Log::Error(std::string("Font \"") + kEmbeddedFontSource + "\": " + std::to_string(pixelSize) +
                   " px glyphs do not fit a " + std::to_string(kLargestAtlasSide) +
                   " px atlas; such labels are not drawn");
        return nullptr;
    }

    // Texel rows follow the bitmap's rows, so the packer's t coordinate is v.
    auto texture = std::make_shared<Texture::Impl>();
    texture->width = atlas->width;
    texture->height = atlas->height;
    texture->captureName = "builtin:font:" + std::to_string(pixelSize);
    texture->texels.resize(coverage.size());
    // Coverage goes in the top byte: 128 gives 0x80FFFFFF. Empty texels are white too, so
    // filtering at a glyph's edge changes the alpha and not the colour.
    for (std::size_t i = 0; i < coverage.size(); ++i) texture->texels[i] = 0x00FFFFFFu | uint32_t(coverage[i]) << 24;
    texture->Upload();
    atlas->texture = Texture(texture);
    return atlas;
}

}  // namespace

Atlas::Atlas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Atlas::~Atlas() = default;

int Atlas::PixelSize() const { return impl_->pixelSize; }

const LineMetrics& Atlas::Metrics() const { return impl_->metrics; }

const Texture& Atlas::GetTexture() const { return impl_->texture; }

bool Atlas::HasGlyph(uint32_t codepoint) const {
    int index = 0;
    return impl_->Find(codepoint, index) != nullptr;
}

// The packer's advance is already in pixels at this size; a missing glyph takes no room.
float Atlas::Advance(uint32_t codepoint) const {
    int index = 0;
    const stbtt_packedchar* glyph = impl_->Find(codepoint, index);
    return glyph ? glyph->xadvance : 0.0f;
}

// The font gives kerning in its own units, hence the scale. The lookup bypasses the glyph table,
// so it does not depend on which codepoints were baked.
float Atlas::Kerning(uint32_t left, uint32_t right) const {
    return impl_->scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->font->info, static_cast<int>(left),
                                                                           static_cast<int>(right)));
}

bool Atlas::Quad(uint32_t codepoint, float& penX, float baselineY, GlyphQuad& out) const {
    int index = 0;
    const stbtt_packedchar* glyph = impl_->Find(codepoint, index);
    // The pen stays where it was, so the caller can draw a substitute at the same place.
    if (!glyph) return false;
    stbtt_aligned_quad quad;
    // stb takes both coordinates by pointer, so the baseline goes in as a copy. The pen itself
    // grows by the unrounded advance; only the quad is snapped, and rounding errors do not add up
    // along a line.
    float y = baselineY;
    // Whole-pixel placement keeps small text crisp.
    stbtt_GetPackedQuad(glyph, impl_->width, impl_->height, 0, &penX, &y, &quad, 1);
    out = {quad.x0, quad.y0, quad.x1, quad.y1, quad.s0, quad.t0, quad.s1, quad.t1};
    return true;
}

namespace {

// A new entry has neither an atlas nor a failure, which means that no bake has been tried for its
// size.
struct AtlasEntry {
    std::unique_ptr<Atlas> atlas;
    LoadFailure failure;
};

// What the module holds: the built-in font, set up at first use, and the
// atlas baked for each pixel size (or the bake that failed).
struct State {
    Font font;
    bool fontTried = false;
    bool fontReady = false;
    std::map<int, AtlasEntry> atlases;
};

// The one State is built on the first call and stays at the same address, so atlases can keep
// pointers to its font.
State& Current() {
    static State state;
    return state;
}

// The built-in font, set up once; null, reported once, if it cannot be.
const Font* DefaultFont() {
    State& state = Current();
    if (state.fontTried) return state.fontReady ? &state.font : nullptr;
    // Set before the work, so that a font that fails is neither tried nor reported again.
    state.fontTried = true;
    state.font.data = kEmbeddedFont;
    const int offset = stbtt_GetFontOffsetForIndex(state.font.data, 0);
    state.fontReady = offset >= 0 && stbtt_InitFont(&state.font.info, state.font.data, offset);
    if (!state.fontReady)
        Log::Error(std::string("Font \"") + kEmbeddedFontSource +
                   "\" built into the platform is not a TrueType font; "
                   "labels are not drawn");
    return state.fontReady ? &state.font : nullptr;
}

}  // namespace

const Atlas* AtlasFor(int pixelSize) {
    // The font is built into the library: no assets root can mend a failed bake.
    static const std::string kNoRoot;
    // Indexing adds an empty entry for a new size. Map entries do not move when others are added,
    // so atlases handed out for other sizes stay valid.
    AtlasEntry& entry = Current().atlases[pixelSize];
    // An atlas whose texture no longer tests true falls through to a new bake, which replaces it;
    // pointers handed out earlier for this size then dangle.
    if (entry.atlas && entry.atlas->GetTexture()) return entry.atlas.get();
    // A call before rendering is initialized returns null without recording a failure, so a later
    // call can still bake.
    if (entry.failure.Applies(kNoRoot) || !Render::Initialized()) return nullptr;
    const Font* font = DefaultFont();
    auto baked = font ? Bake(*font, pixelSize) : nullptr;
    if (!baked) {
        entry.failure.Remember(kNoRoot);
        entry.atlas.reset();
        return nullptr;
    }
    entry.atlas = std::make_unique<Atlas>(std::move(baked));
    return entry.atlas.get();
}

// `index` must be less than the text's size on entry. It moves by at least one byte on each path,
// so a loop over the text ends.
uint32_t NextCodepoint(const std::string& text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    // The lead byte's high bits give the sequence's length. 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || index + static_cast<std::size_t>(length) > text.size()) {
        ++index;
        return kReplacement;
    }
    // The mask keeps the lead byte's payload bits, and each further byte adds six. For E2 88 92
    // the lead gives 2, then 0x88, then 0x2212, the minus sign.
    uint32_t codepoint = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so what follows is decoded afresh: E2 41 42 gives
            // U+FFFD, then 'A', then 'B'.
            ++index;
            return kReplacement;
        }
        codepoint = codepoint << 6 | (next & 0x3Fu);
    }
    index += static_cast<std::size_t>(length);
    return codepoint;
}

}  // namespace Text
}  // namespace Platform
