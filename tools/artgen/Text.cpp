/*
 * Measures and draws text with stb_truetype, one codepoint at a time. Layout alone decides where
 * each glyph's pen goes, and both InkBounds and Draw pass it a visitor, so measured and drawn
 * positions agree. PenForCentredInk uses the measurement to find the pen position that Draw then
 * needs. Sizes and tracking must match between measuring and drawing.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace Artgen {

Font::Font(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // info_ keeps pointing into data_, so the bytes must stay unchanged as long as the font is
    // used. Index 0 picks the first font if the file is a collection.
    if (data_.empty() || !stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        std::fprintf(stderr, "artgen: cannot read the font %s\n", path.c_str());
        std::exit(EXIT_FAILURE);
    }
}

// Calls visit(codepoint, scale, penX) for every glyph, penX relative to the start.
template <class Visit>
void Font::Layout(const std::u32string& text, float size, float tracking, Visit visit) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_, size);
    float penX = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const int codepoint = static_cast<int>(text[i]);
        visit(codepoint, scale, penX);
        int advance = 0, leftBearing = 0;
        stbtt_GetCodepointHMetrics(&info_, codepoint, &advance, &leftBearing);
        // Advances are in font units. With 2000 units per em and size 100 the scale is 0.05, so an
        // advance of 1200 moves the pen 60 pixels, plus tracking.
        penX += advance * scale + tracking;
        // Kerning belongs to a pair, so the last glyph has none.
        if (i + 1 < text.size()) {
            penX += stbtt_GetCodepointKernAdvance(&info_, codepoint, static_cast<int>(text[i + 1])) * scale;
        }
    }
}

Box Font::InkBounds(const std::u32string& text, float size, float tracking) const {
    // Starts inside out, and stays so if no glyph has ink.
    Box ink{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    Layout(text, size, tracking, [&](int codepoint, float scale, float penX) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBox(&info_, codepoint, &x0, &y0, &x1, &y1);
        if (x1 <= x0) {
            return;  // a space has no ink
        }
        ink.left = std::min(ink.left, penX + x0 * scale);
        ink.right = std::max(ink.right, penX + x1 * scale);
        // Font units run upwards from the baseline but pixels run down, so y1 becomes the top:
        // 1400 units at scale 0.05 give -70.
        ink.top = std::min(ink.top, -y1 * scale);
        ink.bottom = std::max(ink.bottom, -y0 * scale);
    });
    return ink;
}

void Font::Draw(Canvas& canvas, const std::u32string& text, Point pen, float size, Color color,
                float tracking) const {
    // The baseline is split once into a whole pixel and a fraction, so all glyphs share the same
    // vertical placement.
    const float baselineY = std::floor(pen.y);
    const float shiftY = pen.y - baselineY;
    Layout(text, size, tracking, [&](int codepoint, float scale, float penX) {
        // The fraction goes to the rasteriser: a pen at 15.8 gives origin 15 and shift 0.8.
        // Flooring rather than truncating keeps the shift from going negative left of zero.
        const float originX = std::floor(pen.x + penX);
        const float shiftX = pen.x + penX - originX;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&info_, codepoint, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
        const int width = x1 - x0, height = y1 - y0;
        if (width <= 0 || height <= 0) {
            return;
        }
        std::vector<unsigned char> coverage(static_cast<size_t>(width) * height);
        stbtt_MakeCodepointBitmapSubpixel(&info_, coverage.data(), width, height, width, scale, scale, shiftX,
                                          shiftY, codepoint);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // x0 and y0 are the bitmap's offset from the glyph origin; y0 is usually negative,
                // as the ink rises above the baseline.
                canvas.Blend(static_cast<int>(originX) + x0 + x, static_cast<int>(baselineY) + y0 + y, color,
                             coverage[static_cast<size_t>(y) * width + x] / 255.0f);
            }
        }
    });
}

Point PenForCentredInk(const Font& font, const std::u32string& text, float size, Point centre) {
    const Box ink = font.InkBounds(text, size);
    // Ink from 4 to 64 has its middle at 34, so centring on 100 puts the pen at 66 and the ink
    // from 70 to 130. For text without ink the extreme bounds cancel out, and the pen is the
    // centre itself.
    return {centre.x - (ink.left + ink.right) * 0.5f, centre.y - (ink.top + ink.bottom) * 0.5f};
}

}  // namespace Artgen
