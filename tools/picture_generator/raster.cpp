#include "raster.h"

#include <algorithm>
#include <cmath>

namespace quendalrix::pictures {

namespace {

constexpr int kSub = 4;  // subsamples per pixel along each axis
constexpr double kPi = 3.14159265358979323846;

// Coverage of a region at kSub x kSub subsamples per pixel, limited to a bounding box.
class Mask {
 public:
  Mask(int width, int height) : width_(width * kSub), height_(height * kSub), cells_(width_ * height_, 0) {}

  void AddPolygon(const Polygon& polygon) {
    if (polygon.size() < 3) return;
    double top = 1e300;
    double bottom = -1e300;
    for (const Vec2& p : polygon) {
      top = std::min(top, p.y * kSub);
      bottom = std::max(bottom, p.y * kSub);
    }
    const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    const int lastRow = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<std::pair<double, int>> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
      const double y = row + 0.5;
      crossings.clear();
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a{polygon[i].x * kSub, polygon[i].y * kSub};
        const Vec2& nb = polygon[(i + 1) % polygon.size()];
        const Vec2 b{nb.x * kSub, nb.y * kSub};
        if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
          const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
          crossings.emplace_back(x, a.y < b.y ? 1 : -1);
        }
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0) continue;
        const int from = std::max(0, static_cast<int>(std::ceil(crossings[i].first - 0.5)));
        const int to = std::min(width_ - 1, static_cast<int>(std::ceil(crossings[i + 1].first - 0.5)) - 1);
        for (int column = from; column <= to; ++column)
          cells_[static_cast<std::size_t>(row) * width_ + column] = 1;
      }
      minRow_ = std::min(minRow_, row);
      maxRow_ = std::max(maxRow_, row);
    }
  }

  void PaintOnto(Canvas& canvas, std::uint32_t rgb, double opacity) const {
    if (minRow_ > maxRow_) return;
    const int r = (rgb >> 16) & 0xFF;
    const int g = (rgb >> 8) & 0xFF;
    const int b = rgb & 0xFF;
    for (int py = minRow_ / kSub; py <= maxRow_ / kSub && py < canvas.Height(); ++py) {
      for (int px = 0; px < canvas.Width(); ++px) {
        int covered = 0;
        for (int sy = 0; sy < kSub; ++sy) {
          const std::uint8_t* cell = &cells_[static_cast<std::size_t>(py * kSub + sy) * width_ + px * kSub];
          for (int sx = 0; sx < kSub; ++sx) covered += cell[sx];
        }
        if (covered == 0) continue;
        const double alpha = opacity * covered / (kSub * kSub);
        const std::uint32_t old = canvas.Pixel(px, py);
        auto mix = [alpha](int over, int under) {
          return static_cast<std::uint32_t>(std::lround(under + (over - under) * alpha));
        };
        canvas.SetPixel(
            px, py,
            (mix(r, (old >> 16) & 0xFF) << 16) | (mix(g, (old >> 8) & 0xFF) << 8) | mix(b, old & 0xFF));
      }
    }
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> cells_;
  int minRow_ = 1 << 30;
  int maxRow_ = -1;
};

void AddSegment(Mask& mask, Vec2 a, Vec2 b, double half) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length < 1e-9) return;
  const double nx = -dy / length * half;
  const double ny = dx / length * half;
  mask.AddPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

void AddDot(Mask& mask, Vec2 centre, double half) { mask.AddPolygon(EllipsePolygon(centre, half, half, 0)); }

}  // namespace

Canvas::Canvas(int width, int height, std::uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

void Canvas::Fill(const std::vector<Polygon>& polygons, std::uint32_t rgb, double opacity) {
  Mask mask(width_, height_);
  for (const Polygon& polygon : polygons) mask.AddPolygon(polygon);
  mask.PaintOnto(*this, rgb, opacity);
}

void Canvas::Stroke(const Polygon& line, bool closed, double width, std::uint32_t rgb, double dash,
                    double opacity) {
  if (line.empty()) return;
  Mask mask(width_, height_);
  const double half = width / 2;
  std::vector<Vec2> points = line;
  if (closed) points.push_back(line.front());
  if (dash <= 0) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      AddSegment(mask, points[i], points[i + 1], half);
      if (width > 1.2) AddDot(mask, points[i], half);
    }
    if (width > 1.2) AddDot(mask, points.back(), half);
  } else {
    // Walk along the line, drawing every other stretch of `dash` length.
    double along = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec2 a = points[i];
      const Vec2 b = points[i + 1];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      double start = 0;
      while (start < length) {
        const double phase = std::fmod(along + start, 2 * dash);
        const double stretch = std::min(length - start, phase < dash ? dash - phase : 2 * dash - phase);
        if (phase < dash) {
          const Vec2 p{a.x + (b.x - a.x) * start / length, a.y + (b.y - a.y) * start / length};
          const Vec2 q{a.x + (b.x - a.x) * (start + stretch) / length,
                       a.y + (b.y - a.y) * (start + stretch) / length};
          AddSegment(mask, p, q, half);
        }
        start += stretch;
      }
      along += length;
    }
  }
  mask.PaintOnto(*this, rgb, opacity);
}

Polygon SmoothCurve(const std::vector<Vec2>& points, const std::vector<bool>& corners, bool closed) {
  const std::size_t n = points.size();
  if (n < 3) return points;
  auto at = [&](long i) -> const Vec2& {
    if (closed) return points[static_cast<std::size_t>((i % static_cast<long>(n) + n) % n)];
    return points[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  auto corner = [&](long i) {
    const std::size_t k = closed ? static_cast<std::size_t>((i % static_cast<long>(n) + n) % n)
                                 : static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1));
    return k < corners.size() && corners[k];
  };
  // Tangent at a point: half the chord of its neighbours, or nothing at a corner.
  auto tangent = [&](long i) -> Vec2 {
    if (corner(i)) return {0, 0};
    const Vec2& before = at(i - 1);
    const Vec2& after = at(i + 1);
    return {(after.x - before.x) / 2, (after.y - before.y) / 2};
  };
  Polygon curve;
  const long spans = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
  for (long i = 0; i < spans; ++i) {
    const Vec2 p0 = at(i);
    const Vec2 p1 = at(i + 1);
    const Vec2 m0 = tangent(i);
    const Vec2 m1 = tangent(i + 1);
    const int steps = std::clamp(static_cast<int>(std::hypot(p1.x - p0.x, p1.y - p0.y) / 2), 4, 40);
    for (int s = 0; s < steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      const double t2 = t * t;
      const double t3 = t2 * t;
      const double h00 = 2 * t3 - 3 * t2 + 1;
      const double h10 = t3 - 2 * t2 + t;
      const double h01 = -2 * t3 + 3 * t2;
      const double h11 = t3 - t2;
      curve.push_back({h00 * p0.x + h10 * m0.x + h01 * p1.x + h11 * m1.x,
                       h00 * p0.y + h10 * m0.y + h01 * p1.y + h11 * m1.y});
    }
  }
  if (!closed) curve.push_back(points.back());
  return curve;
}

Polygon EllipsePolygon(Vec2 centre, double rx, double ry, double rotationDegrees, double from, double to) {
  Polygon polygon;
  const double rotation = rotationDegrees * kPi / 180;
  const int steps =
      std::clamp(static_cast<int>((std::abs(rx) + std::abs(ry)) * std::abs(to - from) / 180), 12, 720);
  for (int i = 0; i <= steps; ++i) {
    if (i == steps && to - from >= 360) break;
    const double angle = (from + (to - from) * i / steps) * kPi / 180;
    const double x = rx * std::cos(angle);
    const double y = ry * std::sin(angle);
    polygon.push_back({centre.x + x * std::cos(rotation) - y * std::sin(rotation),
                       centre.y + x * std::sin(rotation) + y * std::cos(rotation)});
  }
  return polygon;
}

}  // namespace quendalrix::pictures
