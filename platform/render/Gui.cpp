#include "platform/core/Gui.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/Pipeline.h"
#include "platform/render/TextAtlas.h"

namespace Platform {
namespace {

const std::string kGuiShader = "Platform/Shader/GuiShader";
const std::string kGuiFlatShader = "Platform/Shader/GuiFlatShader";
const std::string kFontCaptureName = "builtin:font";

// What the GUI module holds: the tint, the vertices every GUI draw reuses,
// its two shaders and the plain white texture, found or made at first use.
struct State {
    ColorF tint{1, 1, 1, 1};
    std::vector<GpuVertex> vertices;
    Shader shader;
    Shader flatShader;
    Texture white;
};

State& Current() {
    static State state;
    return state;
}

ColorF Multiply(const ColorF& a, const ColorF& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Shader::Impl* FindInto(Shader& slot, const std::string& path) {
    if (!slot) slot = Shader::Find(path);
    return slot ? slot.impl().get() : nullptr;
}

Shader::Impl* GuiShader() { return FindInto(Current().shader, kGuiShader); }

// For the plain white texture, which would only multiply the tint by 1: a
// flat fill costs the software rasteriser about a third of a texture fetch
// per pixel, and full-screen backgrounds are drawn this way.
Shader::Impl* ShaderFor(const Texture& texture) {
    Shader::Impl* flatShader =
        texture.impl() == Gui::WhiteTexture().impl() ? FindInto(Current().flatShader, kGuiFlatShader) : nullptr;
    return flatShader ? flatShader : GuiShader();
}

bool CoversTarget(float left, float top, float right, float bottom) {
    return left <= 0 && top <= 0 && right >= static_cast<float>(Pipeline::TargetWidth()) &&
           bottom >= static_cast<float>(Pipeline::TargetHeight());
}

// Two triangles covering [x0, x1] x [y0, y1] (screen pixels, y down) with
// texture coordinates u0..u1 left to right and vTop..vBottom top to bottom.
void AppendQuad(float x0, float y0, float x1, float y1, float u0, float vTop, float u1, float vBottom,
                const ColorF& color) {
    const GpuVertex topLeft{{x0, y0, 0}, {}, {u0, vTop}, color};
    const GpuVertex topRight{{x1, y0, 0}, {}, {u1, vTop}, color};
    const GpuVertex bottomLeft{{x0, y1, 0}, {}, {u0, vBottom}, color};
    const GpuVertex bottomRight{{x1, y1, 0}, {}, {u1, vBottom}, color};
    for (const GpuVertex* vertex : {&topLeft, &bottomLeft, &bottomRight, &topLeft, &bottomRight, &topRight})
        Current().vertices.push_back(*vertex);
}

// The part [t0, t1] of a quad's side, as fractions from its first corner,
// whose texture coordinate, running from `from` to `to`, can sample a texel
// of [first, end) of a side of `size` texels. Bilinear sampling reaches half
// a texel past a texel; one whole texel is kept on each side. Clamping
// stretches the edge texels without end, and repeating samples every texel:
// those sides are kept whole. False when none of the side can.
bool SampledSpan(float from, float to, int first, int end, int size, bool clamped, float& t0, float& t1) {
    t0 = 0;
    t1 = 1;
    if (!clamped) return true;
    const float infinite = std::numeric_limits<float>::infinity();
    const float low = first == 0 ? -infinite : static_cast<float>(first - 1) / static_cast<float>(size);
    const float high = end == size ? infinite : static_cast<float>(end + 1) / static_cast<float>(size);
    if (from == to) return from > low && from < high;
    float a = (low - from) / (to - from), b = (high - from) / (to - from);
    if (a > b) std::swap(a, b);
    t0 = std::max(0.0f, a);
    t1 = std::min(1.0f, b);
    return t0 < t1;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// One side of a texture quad, from `from` to `to` in screen pixels, kept
// over [t0, t1] of it: a cut end moves out to a whole pixel, where the
// rasteriser places a corner exactly, and its fraction follows, so the
// texture coordinate at every pixel stays what the whole quad gives it.
struct KeptSide {
    float start, end;  // screen pixels
    float t0, t1;      // fractions of the whole side
};
KeptSide KeepSide(float from, float to, float t0, float t1) {
    KeptSide side{from, to, t0, t1};
    const bool rising = to >= from;
    if (t0 > 0) {
        const float cut = Lerp(from, to, t0);
        side.start = rising ? std::floor(cut) : std::ceil(cut);
        side.t0 = std::max(0.0f, (side.start - from) / (to - from));
    }
    if (t1 < 1) {
        const float cut = Lerp(from, to, t1);
        side.end = rising ? std::ceil(cut) : std::floor(cut);
        side.t1 = std::min(1.0f, (side.end - from) / (to - from));
    }
    return side;
}

void RecordTextureDraw(const RectF& screenRect, const Texture& texture, const RectF& uv, bool skipped) {
    DrawRecord record;
    record.kind = DrawKind::GuiTexture;
    record.target = Pipeline::TargetName();
    if (texture.impl()) record.texturePath = texture.impl()->captureName;
    record.screenRect = screenRect;
    record.uv = uv;
    record.tint = Current().tint;
    record.skipped = skipped;
    Capture::Record(std::move(record));
}

// Vertical extent of a text block of `lines` lines.
float BlockHeight(const Text::LineMetrics& metrics, int lines) {
    return metrics.ascent - metrics.descent +
           static_cast<float>(lines - 1) * (metrics.ascent - metrics.descent + metrics.lineGap);
}

// Width of the line of `text` starting at `begin`, up to a newline or the end.
float LineWidth(const Text::Atlas& atlas, const std::string& text, std::size_t begin) {
    float width = 0;
    uint32_t previous = 0;
    for (std::size_t i = begin; i < text.size() && text[i] != '\n';) {
        const uint32_t codepoint = Text::NextCodepoint(text, i);
        if (!atlas.HasGlyph(codepoint)) continue;
        if (previous) width += atlas.Kerning(previous, codepoint);
        width += atlas.Advance(codepoint);
        previous = codepoint;
    }
    return width;
}

enum class Horizontal { Left, Center, Right };
enum class Vertical { Upper, Middle, Lower };

Horizontal HorizontalOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return Horizontal::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return Horizontal::Center;
        default: return Horizontal::Right;
    }
}

Vertical VerticalOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return Vertical::Upper;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return Vertical::Middle;
        default: return Vertical::Lower;
    }
}

// Glyph quads for `text` aligned in `rect`, appended to the GUI's vertices.
void LayOutText(const Text::Atlas& atlas, const RectF& rect, const std::string& text, TextAnchor anchor,
                const ColorF& color) {
    const Text::LineMetrics& metrics = atlas.Metrics();
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const float lineAdvance = metrics.ascent - metrics.descent + metrics.lineGap;
    const float blockHeight = BlockHeight(metrics, lines);
    float top = rect.y;
    switch (VerticalOf(anchor)) {
        case Vertical::Upper: break;
        case Vertical::Middle: top += (rect.height - blockHeight) * 0.5f; break;
        case Vertical::Lower: top += rect.height - blockHeight; break;
    }
    const Horizontal horizontal = HorizontalOf(anchor);
    float baseline = top + metrics.ascent;
    for (std::size_t lineStart = 0; lineStart <= text.size(); baseline += lineAdvance) {
        float pen = rect.x;
        if (horizontal != Horizontal::Left) {
            const float slack = rect.width - LineWidth(atlas, text, lineStart);
            pen += horizontal == Horizontal::Center ? slack * 0.5f : slack;
        }
        uint32_t previous = 0;
        std::size_t i = lineStart;
        while (i < text.size() && text[i] != '\n') {
            const uint32_t codepoint = Text::NextCodepoint(text, i);
            if (!atlas.HasGlyph(codepoint)) continue;
            if (previous) pen += atlas.Kerning(previous, codepoint);
            Text::GlyphQuad quad;
            atlas.Quad(codepoint, pen, baseline, quad);
            if (quad.x1 > quad.x0)
                AppendQuad(quad.x0, quad.y0, quad.x1, quad.y1, quad.u0, quad.v0, quad.u1, quad.v1, color);
            previous = codepoint;
        }
        lineStart = i + 1;
    }
}

int PixelSizeOf(int fontSize) { return fontSize > 0 ? fontSize : TextStyle::kDefaultFontSize; }

}  // namespace

void Gui::SetColor(const ColorF& newTint) { Current().tint = newTint; }

ColorF Gui::GetColor() { return Current().tint; }

void Gui::DrawTexture(const RectF& screenRect, const Texture& texture) {
    DrawTextureWithTexCoords(screenRect, texture, RectF{0, 0, 1, 1});
}

void Gui::DrawTextureWithTexCoords(const RectF& screenRect, const Texture& texture, const RectF& uv) {
    State& state = Current();
    Shader::Impl* shader = ShaderFor(texture);
    const bool drawable = shader && texture;
    if (Capture::Enabled()) RecordTextureDraw(screenRect, texture, uv, !drawable);
    if (!drawable) return;
    const Texture::Impl& texels = *texture.impl();
    // Left to right u0..u1, top to bottom vTop..vBottom; drawn only where a
    // texel that is not fully transparent can be sampled: the rest would be
    // blended at alpha 0, a cost with no pixel to show for it.
    float left = 0, right = 1, top = 0, bottom = 1;
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y + uv.height, vBottom = uv.y;
    if (texels.coverageKnown) {
        const bool clamped = texels.wrap == WrapMode::Clamp;
        const Texture::Impl::TexelBox& box = texels.visible;
        if (box.Empty() || !SampledSpan(u0, u1, box.left, box.right, texels.width, clamped, left, right) ||
            !SampledSpan(vTop, vBottom, box.bottom, box.top, texels.height, clamped, top, bottom))
            return;
    }
    const KeptSide across = KeepSide(screenRect.x, screenRect.x + screenRect.width, left, right);
    const KeptSide down = KeepSide(screenRect.y, screenRect.y + screenRect.height, top, bottom);
    // Opaque texels under an opaque tint give alpha 1 everywhere; a tint
    // alpha above 1 is clamped to 1 like any output.
    const bool opaque = texels.opaque && state.tint.a >= 1.0f;
    // A flat fill writes the tint itself, which the target's clear can set.
    if (opaque && shader == Current().flatShader.impl().get() &&
        CoversTarget(across.start, down.start, across.end, down.end)) {
        Pipeline::FillTarget(state.tint);
        return;
    }
    state.vertices.clear();
    AppendQuad(across.start, down.start, across.end, down.end, Lerp(u0, u1, across.t0), Lerp(vTop, vBottom, down.t0),
               Lerp(u0, u1, across.t1), Lerp(vTop, vBottom, down.t1), state.tint);
    Pipeline::DrawGuiTriangles(*shader, texture.impl()->id, state.vertices.data(),
                               static_cast<int>(state.vertices.size()), nullptr, opaque);
}

float Gui::TextWidth(const std::string& text, int fontSize) {
    const Text::Atlas* atlas = Text::AtlasFor(PixelSizeOf(fontSize));
    if (!atlas) return 0;
    float widest = 0;
    for (std::size_t lineStart = 0; lineStart <= text.size();) {
        widest = std::max(widest, LineWidth(*atlas, text, lineStart));
        const std::size_t newline = text.find('\n', lineStart);
        if (newline == std::string::npos) break;
        lineStart = newline + 1;
    }
    return widest;
}

void Gui::Label(const RectF& screenRect, const std::string& text, const TextStyle& style) {
    State& state = Current();
    const int pixelSize = PixelSizeOf(style.fontSize);
    Shader::Impl* shader = GuiShader();
    const Text::Atlas* atlas = shader ? Text::AtlasFor(pixelSize) : nullptr;
    if (Capture::Enabled()) {
        DrawRecord record;
        record.kind = DrawKind::GuiLabel;
        record.target = Pipeline::TargetName();
        record.texturePath = kFontCaptureName;
        record.screenRect = screenRect;
        record.tint = state.tint;
        record.text = text;
        record.style = style;
        record.skipped = !atlas;
        Capture::Record(std::move(record));
    }
    if (!atlas) return;
    state.vertices.clear();
    LayOutText(*atlas, screenRect, text, style.alignment, Multiply(style.textColor, state.tint));
    const Pipeline::ClipRect clip{screenRect.x, screenRect.y, screenRect.width, screenRect.height};
    Pipeline::DrawGuiTriangles(*shader, atlas->GetTexture().impl()->id, state.vertices.data(),
                               static_cast<int>(state.vertices.size()), style.clipping ? &clip : nullptr, false);
}

Texture Gui::WhiteTexture() {
    Texture& white = Current().white;
    if (white || !Render::Initialized()) return white;
    auto texture = std::make_shared<Texture::Impl>();
    texture->width = texture->height = 1;
    texture->captureName = "builtin:white";
    texture->texels = {0xFFFFFFFFu};
    texture->Upload();
    white = Texture(texture);
    return white;
}

}  // namespace Platform
