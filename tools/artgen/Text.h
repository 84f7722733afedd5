#pragma once
// TrueType text, rasterised by codepoint with sub-pixel placement.
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "Canvas.h"

namespace Artgen {

class Font {
public:
    // Exits with a message if the file cannot be read as a font.
    explicit Font(const std::string& path);

    // Ink bounds of the text drawn at pen position (0, 0) on the baseline, with
    // `size` in pixels per em and `tracking` extra pixels after every glyph.
    Box InkBounds(const std::u32string& text, float size, float tracking = 0.0f) const;
    void Draw(Canvas& canvas, const std::u32string& text, Point pen, float size, Color color,
              float tracking = 0.0f) const;

private:
    template <class Visit>
    void Layout(const std::u32string& text, float size, float tracking, Visit visit) const;

    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
};

// Where to put the pen so that the text's ink is centred on `centre`.
Point PenForCentredInk(const Font& font, const std::u32string& text, float size, Point centre);

}  // namespace Artgen
