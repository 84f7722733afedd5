#pragma once
// An SVG file rendered by librsvg at its own pixel size.
#include <filesystem>
#include <string>

#include <librsvg/rsvg.h>

namespace Artgen {

struct PixelRect {
    double x, y, width, height;
};

class SvgPicture {
public:
    // Exits with a message naming the file if it cannot be read as SVG.
    explicit SvgPicture(const std::filesystem::path& file);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Writes the picture as RGBA PNG; exits with a message on failure.
    void WritePng(const std::filesystem::path& file) const;
    // The bounds of the element with this id, without its stroke, in the
    // picture's pixels; exits with a message if there is no such element.
    PixelRect ElementBounds(const std::string& id) const;

private:
    std::filesystem::path file_;
    RsvgHandle* handle_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Text in the art is set only in the fonts of `folder` (the repository's),
// never in the machine's, so the pictures come out the same everywhere.
// Call before the first picture is loaded.
void UseOnlyFontsIn(const std::filesystem::path& folder);

}  // namespace Artgen
