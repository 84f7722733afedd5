/*
 * Loads an SVG, fixes the pixel size it is drawn at, and renders it afresh whenever it is written
 * or compared. Writing and comparing both go through Render, so they see the same drawing, and
 * ElementBounds measures in the same viewport. Errors from the libraries end the program through
 * Fail, except that a stored PNG which can't be compared is reported as an empty result. The font
 * setup is process-wide and has to precede the rendering of text.
 */
#include "SvgPicture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fontconfig/fontconfig.h>

namespace Artgen {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    std::fprintf(stderr, "artgen: %s: %s\n", file.c_str(), what.c_str());
    std::exit(EXIT_FAILURE);
}

std::string TakeMessage(GError* error) {
    // The message is copied before the error that owns it is freed. A null error still gives a
    // usable text.
    const std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

}  // namespace

SvgPicture::SvgPicture(const std::filesystem::path& file) : file_(file) {
    GError* error = nullptr;
    // Loading from the file (not its bytes) lets the picture use parts of others beside it.
    handle_ = rsvg_handle_new_from_file(file.c_str(), &error);
    if (handle_ == nullptr) {
        Fail(file, TakeMessage(error));
    }
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width, &height) || width < 1 || height < 1) {
        Fail(file, "the svg element needs a width and height in pixels");
    }
    width_ = static_cast<int>(std::lround(width));
    height_ = static_cast<int>(std::lround(height));
    // Rounding must have changed nothing: 24.5 rounds to 25 and is refused, while 24 passes.
    if (width_ != width || height_ != height) {
        Fail(file, "width and height must be whole pixels");
    }
}

SvgPicture::SvgPicture(const std::filesystem::path& file, int side) : SvgPicture(file) {
    if (width_ != height_) {
        Fail(file, "an icon's source must be square");
    }
    // Only the drawing size changes. The vector source is later rendered straight into a viewport
    // of this size, so no finished bitmap is resampled.
    width_ = height_ = side;
}

SvgPicture::~SvgPicture() { g_object_unref(handle_); }

SvgPicture::Surface SvgPicture::Render() const {
    // A new image surface starts fully transparent, so areas the SVG leaves unpainted keep zero
    // alpha.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_), cairo_surface_destroy);
    cairo_t* cairo = cairo_create(surface.get());
    const RsvgRectangle viewport{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    GError* error = nullptr;
    const bool rendered = rsvg_handle_render_document(handle_, cairo, &viewport, &error);
    // The context goes before the result is checked, as it is no longer needed either way; the
    // surface has its own owner.
    cairo_destroy(cairo);
    if (!rendered) {
        Fail(file_, TakeMessage(error));
    }
    // Pending drawing must reach the pixel memory before PixelsUnlike reads it directly.
    cairo_surface_flush(surface.get());
    return surface;
}

void SvgPicture::WritePng(const std::filesystem::path& file) const {
    // The temporary surface lives until the whole call has finished, so the raw pointer stays
    // valid during the write.
    if (cairo_surface_write_to_png(Render().get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
        Fail(file, "cannot write");
    }
    std::printf("wrote %s\n", file.c_str());
}

std::optional<long> SvgPicture::PixelsUnlike(const std::filesystem::path& png, int tolerance) const {
    const Surface drawn = Render();
    const Surface stored(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
    // cairo reports an unreadable file through the surface's status, so that is tested before the
    // size or pixels are used.
    if (cairo_surface_status(stored.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(stored.get()) != width_ ||
        cairo_image_surface_get_height(stored.get()) != height_) {
        return std::nullopt;
    }
    // Both surfaces hold premultiplied 8-bit channels; an opaque PNG loads as
    // RGB24, whose padding byte is compared as opaque.
    const bool storedOpaque = cairo_image_surface_get_format(stored.get()) == CAIRO_FORMAT_RGB24;
    const unsigned char* a = cairo_image_surface_get_data(drawn.get());
    const unsigned char* b = cairo_image_surface_get_data(stored.get());
    // Rows may be padded, and the two surfaces need not agree on it, so each is stepped by its own
    // stride.
    const int strideA = cairo_image_surface_get_stride(drawn.get()),
              strideB = cairo_image_surface_get_stride(stored.get());
    long unlike = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const unsigned char* pa = a + y * strideA + x * 4;
            const unsigned char* pb = b + y * strideB + x * 4;
            bool same = true;
            for (int c = 0; c < 4; ++c) {
                const int storedValue = storedOpaque && c == 3 ? 255 : pb[c];
                // With tolerance 8, stored 128 matches drawn 120 but 129 does not. A pixel counts
                // once however many of its channels differ.
                same = same && std::abs(pa[c] - storedValue) <= tolerance;
            }
            unlike += !same;
        }
    }
    return unlike;
}

PixelRect SvgPicture::ElementBounds(const std::string& id) const {
    // The same viewport as in Render, so the bounds line up with the drawn pixels, also when the
    // picture is scaled to an icon size.
    const RsvgRectangle viewport{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    const std::string element = "#" + id;
    if (!rsvg_handle_get_geometry_for_layer(handle_, element.c_str(), &viewport, &ink, &logical, &error)) {
        Fail(file_, "element \"" + id + "\": " + TakeMessage(error));
    }
    // The ink rectangle would include the stroke, so only the logical one is returned.
    return {logical.x, logical.y, logical.width, logical.height};
}

void UseOnlyFontsIn(const std::filesystem::path& folder) {
    // No system configuration is read; unhinted outlines keep glyph shapes
    // independent of the machine's font settings. The cache only saves rescans.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "artgen-fontconfig";
    const std::string configuration =
        "<?xml version=\"1.0\"?><fontconfig><dir>" + std::filesystem::absolute(folder).string() + "</dir><cachedir>" +
        cache.string() +
        "</cachedir><match target=\"font\"><edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
        "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit></match></fontconfig>";
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(configuration.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        Fail(folder, "cannot set up the fonts");
    }
    // Checked separately so that a folder without fonts stops the run here instead of leaving text
    // to be drawn without them.
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    if (fonts == nullptr || fonts->nfont == 0) {
        Fail(folder, "no fonts found");
    }
    // Made current last, once the configuration has loaded and is known to hold a font.
    FcConfigSetCurrent(config);
}

}  // namespace Artgen
