#pragma once
// Plain value types shared by the platform, the drawing library and the screens.
#include <array>
#include <cmath>

namespace Platform {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// x, y is the top-left corner in screen pixels and canvas units (y down), the
// corner with the smallest coordinates in the drawing space (y up).
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
};

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;
};

inline bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator==(const Vec4& a, const Vec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator==(const RectF& a, const RectF& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator==(const ColorF& a, const ColorF& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Column-major 4x4 matrix: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return Mat4{}; }
    static Mat4 Translation(float x, float y, float z) {
        Mat4 t;
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = z;
        return t;
    }
    static Mat4 Scale(float x, float y, float z) {
        Mat4 s;
        s.m[0] = x;
        s.m[5] = y;
        s.m[10] = z;
        return s;
    }
    // Rotation about +z by `radians`, counter-clockwise with y up.
    static Mat4 RotationZ(float radians) {
        Mat4 r;
        const float c = std::cos(radians), s = std::sin(radians);
        r.m[0] = c;
        r.m[1] = s;
        r.m[4] = -s;
        r.m[5] = c;
        return r;
    }
    // Orthographic projection mapping x in [left, right], y in [bottom, top] to -1..1.
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Mat4 o;
        o.m[0] = 2.0f / (right - left);
        o.m[5] = 2.0f / (top - bottom);
        o.m[10] = -2.0f / (zFar - zNear);
        o.m[12] = -(right + left) / (right - left);
        o.m[13] = -(top + bottom) / (top - bottom);
        o.m[14] = -(zFar + zNear) / (zFar - zNear);
        return o;
    }

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, c);
                r(row, c) = sum;
            }
        return r;
    }
    friend bool operator==(const Mat4& a, const Mat4& b) { return a.m == b.m; }
};

}  // namespace Platform
