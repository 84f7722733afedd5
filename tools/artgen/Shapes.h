#pragma once
// Signed-distance shapes in pixel coordinates (y down).
#include <vector>

#include "Canvas.h"

namespace Artgen {

Shape RoundedRect(Box box, float cornerRadius);
Shape Circle(Point centre, float radius);
// A band of the given half width centred on the shape's edge.
Shape Outline(const Shape& shape, float halfWidth);
// Segments through the points with round caps and joins.
Shape Polyline(std::vector<Point> points, float halfWidth);
Shape Polygon(std::vector<Point> corners);
// The shape drawn inside `from`, stretched to fill `to`. Distances stay in the
// unstretched shape's pixels, which blurs a stretched edge as a texture
// stretched by the same amount would be blurred.
Shape Stretched(const Shape& shape, Box from, Box to);

}  // namespace Artgen
