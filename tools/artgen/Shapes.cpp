/*
 * Builds shapes as a bounding box paired with a function giving the signed distance from a point
 * to the edge: negative inside, zero on the edge, positive outside. The functions capture their
 * data by value, so a shape doesn't depend on the arguments it was made from. Outline and
 * Stretched wrap another shape's distance function, which lets shapes be nested.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Artgen {

namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float SegmentDistance(Point p, Point a, Point b) {
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float apx = p.x - a.x, apy = p.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    // Clamping t keeps the nearest point between the ends, which also makes the caps round. A
    // segment of zero length would divide by zero, so it is measured as the single point a.
    const float t = lengthSquared > 0.0f ? std::clamp((apx * abx + apy * aby) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(apx - t * abx, apy - t * aby);
}

Box BoundsOf(const std::vector<Point>& points, float margin) {
    // Starts inside out so that the first point sets all four edges; with no points it stays
    // inside out.
    Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Point& p : points) {
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

}  // namespace

Shape RoundedRect(Box box, float cornerRadius) {
    const float centreX = (box.left + box.right) * 0.5f, centreY = (box.top + box.bottom) * 0.5f;
    const float halfWidth = (box.right - box.left) * 0.5f, halfHeight = (box.bottom - box.top) * 0.5f;
    return {box, [=](Point p) {
                // Distances are taken from an inner box shrunk by the radius, with symmetry
                // folding four corners into one. For a 100 by 60 box with radius 10, the middle of
                // the right edge has qx 10 and qy -20, giving 10 + 0 - 10 = 0; the centre gives 0
                // - 20 - 10 = -30.
                const float qx = std::fabs(p.x - centreX) - halfWidth + cornerRadius;
                const float qy = std::fabs(p.y - centreY) - halfHeight + cornerRadius;
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                       cornerRadius;
            }};
}

Shape Circle(Point centre, float radius) {
    return {{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
            [=](Point p) { return Length(p.x - centre.x, p.y - centre.y) - radius; }};
}

Shape Outline(const Shape& shape, float halfWidth) {
    const Box& b = shape.bounds;
    return {{b.left - halfWidth, b.top - halfWidth, b.right + halfWidth, b.bottom + halfWidth},
            [inner = shape.distance, halfWidth](Point p) { return std::fabs(inner(p)) - halfWidth; }};
}

Shape Polyline(std::vector<Point> points, float halfWidth) {
    // The bounds must be taken before the points are moved into the function below.
    const Box bounds = BoundsOf(points, halfWidth);
    return {bounds, [points = std::move(points), halfWidth](Point p) {
                float nearest = std::numeric_limits<float>::max();
                // Fewer than two points make no segment, so the distance stays huge and nothing is
                // inside. A dot needs its point given twice.
                for (size_t i = 0; i + 1 < points.size(); ++i) {
                    nearest = std::min(nearest, SegmentDistance(p, points[i], points[i + 1]));
                }
                return nearest - halfWidth;
            }};
}

Shape Polygon(std::vector<Point> corners) {
    const Box bounds = BoundsOf(corners, 0.0f);
    return {bounds, [corners = std::move(corners)](Point p) {
                // Distance to the nearest edge, negative where a crossing count says inside.
                float nearest = std::numeric_limits<float>::max();
                bool inside = false;
                for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                    const Point a = corners[j], b = corners[i];
                    nearest = std::min(nearest, SegmentDistance(p, a, b));
                    // Counts edges crossed by a ray going right from p. An end level with p counts
                    // as below the ray's upper side only, so a shared corner isn't counted twice,
                    // and level edges are skipped before the division by b.y - a.y.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
                        inside = !inside;
                    }
                }
                return inside ? -nearest : nearest;
            }};
}

Shape Stretched(const Shape& shape, Box from, Box to) {
    // Source pixels per target pixel: stretching 100 to 200 gives 0.5, so a point 50 into `to` is
    // looked up 25 into `from`. `to` must have a width and height.
    const float scaleX = (from.right - from.left) / (to.right - to.left);
    const float scaleY = (from.bottom - from.top) / (to.bottom - to.top);
    return {to, [inner = shape.distance, from, to, scaleX, scaleY](Point p) {
                return inner({from.left + (p.x - to.left) * scaleX, from.top + (p.y - to.top) * scaleY});
            }};
}

}  // namespace Artgen
