#pragma once
// An RGBA picture that shapes are painted into with anti-aliased coverage.
#include <functional>
#include <string>
#include <vector>

namespace Artgen {

struct Point {
    float x, y;
};

struct Box {
    float left, top, right, bottom;
};

struct Color {
    float r, g, b, a;
};

// 0xRRGGBB with an optional opacity.
Color Hex(unsigned rgb, float alpha = 1.0f);

// A shape is its signed distance in pixels (negative inside) and a box that
// holds every pixel it can touch.
struct Shape {
    Box bounds;
    std::function<float(Point)> distance;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(Color color);
    void Fill(const Shape& shape, Color color);
    // Paints `color` over pixel (x, y) with the given coverage, source-over.
    void Blend(int x, int y, Color color, float coverage);
    bool WritePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<float> premultiplied_;  // r, g, b, a per pixel, alpha-premultiplied
};

}  // namespace Artgen
