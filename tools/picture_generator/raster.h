#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

namespace quendalrix::pictures {

struct Vec2 {
  double x = 0;
  double y = 0;
};
using Polygon = std::vector<Vec2>;

// An RGB picture painted with antialiased edges (QPainter on a QImage). Drawing is in the picture's
// pixels; a canvas of scale 2 holds twice as many pixels each way (for a screen of that pixel ratio), and
// its image carries that ratio.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t background, double scale = 1);

  // The size in picture pixels, whatever the scale.
  int Width() const { return width_; }
  int Height() const { return height_; }
  double Scale() const { return scale_; }
  // The pixels of the image itself: Width() and Height() times the scale, rounded up.
  int DeviceWidth() const { return image_.width(); }
  int DeviceHeight() const { return image_.height(); }
  std::uint32_t Pixel(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFFu; }
  void SetPixel(int x, int y, std::uint32_t rgb) { image_.setPixel(x, y, 0xFF000000u | rgb); }
  const QImage& Image() const { return image_; }

  // Fills the union of the polygons (non-zero winding) with a colour.
  void Fill(const std::vector<Polygon>& polygons, std::uint32_t rgb, double opacity = 1.0);
  // Strokes a polyline with round joins and caps; dash > 0 draws dashes of that length and gap.
  void Stroke(const Polygon& line, bool closed, double width, std::uint32_t rgb, double dash = 0,
              double opacity = 1.0);
  // Writes a line of text in DejaVu Sans. (x, y) is on the baseline; `height` the capital height;
  // align: 0 left, 1 centre, 2 right.
  void Text(const std::string& text, double x, double y, double height, bool bold, std::uint32_t rgb,
            int align = 0);
  // Draws an image scaled into the target rectangle, smoothly.
  void Image(const QImage& image, const QRectF& target);

 private:
  // A painter on the image, in picture pixels.
  void Begin(QPainter& painter);

  int width_;
  int height_;
  double scale_;
  QImage image_;
};

// The outline of a line of text from its left baseline end, and its advance width.
QPainterPath TextPath(const std::string& text, double height, bool bold);
double TextWidth(const std::string& text, double height, bool bold);

// A smooth curve through the points (Catmull-Rom), flattened; corner points keep a sharp angle.
Polygon SmoothCurve(const std::vector<Vec2>& points, const std::vector<bool>& corners, bool closed);
Polygon EllipsePolygon(Vec2 centre, double rx, double ry, double rotationDegrees, double from = 0,
                       double to = 360);

}  // namespace quendalrix::pictures
