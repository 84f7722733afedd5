#pragma once
// An SVG file rendered by librsvg at its own pixel size.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace Artgen {

struct PixelRect {
    double x, y, width, height;
};

class SvgPicture {
public:
    // Exits with a message naming the file if it cannot be read as SVG.
    explicit SvgPicture(const std::filesystem::path& file);
    // A square picture drawn scaled to `side` pixels (icons at each launcher
    // size); exits with a message if the source is not square.
    SvgPicture(const std::filesystem::path& file, int side);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Writes the picture as RGBA PNG; exits with a message on failure.
    void WritePng(const std::filesystem::path& file) const;
    // How many pixels of the PNG differ from the picture by more than
    // `tolerance` in a channel; nothing if it cannot be read or differs in size.
    std::optional<long> PixelsUnlike(const std::filesystem::path& png, int tolerance) const;
    // The bounds of the element with this id, without its stroke, in the
    // picture's pixels; exits with a message if there is no such element.
    PixelRect ElementBounds(const std::string& id) const;

private:
    using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
    Surface Render() const;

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
