#include "SvgPicture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace Artgen {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    std::fprintf(stderr, "artgen: %s: %s\n", file.c_str(), what.c_str());
    std::exit(EXIT_FAILURE);
}

std::string TakeMessage(GError* error) {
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
    if (width_ != width || height_ != height) {
        Fail(file, "width and height must be whole pixels");
    }
}

SvgPicture::~SvgPicture() { g_object_unref(handle_); }

void SvgPicture::WritePng(const std::filesystem::path& file) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    GError* error = nullptr;
    const bool rendered = rsvg_handle_render_document(handle_, cairo, &viewport, &error);
    cairo_destroy(cairo);
    const std::string message = rendered ? "" : TakeMessage(error);
    const bool written = rendered && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!rendered) {
        Fail(file_, message);
    }
    if (!written) {
        Fail(file, "cannot write");
    }
    std::printf("wrote %s\n", file.c_str());
}

PixelRect SvgPicture::ElementBounds(const std::string& id) const {
    const RsvgRectangle viewport{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    const std::string element = "#" + id;
    if (!rsvg_handle_get_geometry_for_layer(handle_, element.c_str(), &viewport, &ink, &logical, &error)) {
        Fail(file_, "element \"" + id + "\": " + TakeMessage(error));
    }
    return {logical.x, logical.y, logical.width, logical.height};
}

void UseOnlyFontsIn(const std::filesystem::path& folder) {
    // No system configuration is read; unhinted outlines keep glyph shapes
    // independent of the machine's font settings. The cache only saves rescans.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "artgen-fontconfig";
    const std::string configuration =
        "<?xml version=\"1.0\"?><fontconfig><dir>" + std::filesystem::absolute(folder).string() +
        "</dir><cachedir>" + cache.string() + "</cachedir><match target=\"font\"><edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
        "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit></match></fontconfig>";
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(configuration.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        Fail(folder, "cannot set up the fonts");
    }
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    if (fonts == nullptr || fonts->nfont == 0) {
        Fail(folder, "no fonts found");
    }
    FcConfigSetCurrent(config);
}

}  // namespace Artgen
