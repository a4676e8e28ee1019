#pragma once

#include <cstdint>
#include <vector>

namespace quendalrix::pictures {

struct Vec2 {
  double x = 0;
  double y = 0;
};
using Polygon = std::vector<Vec2>;

// An RGB picture that shapes are painted on with anti-aliased edges.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, std::uint32_t rgb) { pixels_[static_cast<std::size_t>(y) * width_ + x] = rgb; }

  // Fills the union of the polygons (non-zero winding within each polygon) with a colour.
  void Fill(const std::vector<Polygon>& polygons, std::uint32_t rgb, double opacity = 1.0);
  // Strokes a polyline with round joins and caps; dash > 0 draws dashes of that length and gap.
  void Stroke(const Polygon& line, bool closed, double width, std::uint32_t rgb, double dash = 0,
              double opacity = 1.0);

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

// A smooth curve through the points (Catmull-Rom), flattened; corner points keep a sharp angle.
Polygon SmoothCurve(const std::vector<Vec2>& points, const std::vector<bool>& corners, bool closed);
Polygon EllipsePolygon(Vec2 centre, double rx, double ry, double rotationDegrees, double from = 0,
                       double to = 360);

}  // namespace quendalrix::pictures
