/*
 * Rasterises shapes into a float RGBA buffer and saves it as an 8-bit PNG. Fill turns a shape's
 * signed distance into per-pixel coverage and hands it to Blend, which composites over what is
 * already there, so later fills cover earlier ones. Colours come in straight, are stored
 * multiplied by alpha, and are divided back only in WritePng.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <stb/stb_image_write.h>

namespace Artgen {

Color Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Overwrites every pixel rather than blending, so anything painted earlier is lost.
void Canvas::Clear(Color color) {
    for (size_t i = 0; i < premultiplied_.size(); i += 4) {
        premultiplied_[i + 0] = color.r * color.a;
        premultiplied_[i + 1] = color.g * color.a;
        premultiplied_[i + 2] = color.b * color.a;
        premultiplied_[i + 3] = color.a;
    }
}

void Canvas::Blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) {
        return;
    }
    // Opacity and coverage multiply: 0.5 opacity at 0.5 coverage gives 0.25, which leaves 0.75 of
    // the old pixel.
    const float alpha = color.a * std::min(coverage, 1.0f);
    float* pixel = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
    pixel[0] = color.r * alpha + pixel[0] * (1.0f - alpha);
    pixel[1] = color.g * alpha + pixel[1] * (1.0f - alpha);
    pixel[2] = color.b * alpha + pixel[2] * (1.0f - alpha);
    pixel[3] = alpha + pixel[3] * (1.0f - alpha);
}

void Canvas::Fill(const Shape& shape, Color color) {
    // The extra pixel on each side leaves room for the soft edge; clamping to the canvas makes the
    // loops empty for a shape wholly outside.
    const int left = std::max(0, static_cast<int>(std::floor(shape.bounds.left)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(shape.bounds.top)) - 1);
    const int right = std::min(width_, static_cast<int>(std::ceil(shape.bounds.right)) + 1);
    const int bottom = std::min(height_, static_cast<int>(std::ceil(shape.bounds.bottom)) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Distance at the pixel centre; half a pixel either side of the edge is the ramp.
            const float distance = shape.distance({x + 0.5f, y + 0.5f});
            Blend(x, y, color, std::clamp(0.5f - distance, 0.0f, 1.0f));
        }
    }
}

bool Canvas::WritePng(const std::string& path) const {
    std::vector<uint8_t> straight(premultiplied_.size());
    for (size_t i = 0; i < premultiplied_.size(); i += 4) {
        const float alpha = premultiplied_[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Fully transparent pixels become black here, which avoids dividing by zero.
            const float value = alpha > 0.0f ? premultiplied_[i + c] / alpha : 0.0f;
            straight[i + c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
        straight[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, straight.data(), width_ * 4) != 0;
}

}  // namespace Artgen
