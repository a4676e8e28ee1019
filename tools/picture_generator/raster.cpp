#include "raster.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace quendalrix::pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Where fonts-dejavu-core puts its fonts. The text is drawn from the font file's outlines, unhinted,
// so the pictures do not depend on the font configuration, the screen's DPI or the font rasteriser.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// The capital height of DejaVu Sans as a share of its em.
constexpr double kCapitalHeight = 0.729;

QColor Colour(std::uint32_t rgb, double opacity = 1.0) {
  QColor colour(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

QPainterPath PathOf(const Polygon& polygon, bool closed) {
  QPainterPath path;
  if (polygon.empty()) return path;
  path.moveTo(polygon[0].x, polygon[0].y);
  for (std::size_t i = 1; i < polygon.size(); ++i) path.lineTo(polygon[i].x, polygon[i].y);
  if (closed) path.closeSubpath();
  return path;
}

void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Fonts need the Qt GUI layer; the generator runs without a display, so it starts one offscreen.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "picture_generator";
  static char* argv[] = {name, nullptr};
  // Kept for the life of the process: the fonts loaded through it are used until the end.
  new QGuiApplication(argc, argv);
}

const QRawFont& Font(bool bold, double pixelSize) {
  // Kept to the end of the process, like the application they need.
  static auto& fonts = *new std::map<std::pair<bool, double>, QRawFont>;
  const auto key = std::make_pair(bold, pixelSize);
  const auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  EnsureGuiApplication();
  const std::string file = std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  if (!std::filesystem::exists(file)) throw std::runtime_error("the font " + file + " is not installed");
  QRawFont font(QString::fromStdString(file), pixelSize, QFont::PreferNoHinting);
  if (!font.isValid()) throw std::runtime_error("cannot read the font " + file);
  return fonts.emplace(key, font).first->second;
}

}  // namespace

Canvas::Canvas(int width, int height, std::uint32_t background, double scale)
    : width_(width),
      height_(height),
      scale_(scale),
      image_(static_cast<int>(std::ceil(width * scale - 1e-9)),
             static_cast<int>(std::ceil(height * scale - 1e-9)), QImage::Format_RGB32) {
  image_.fill(Colour(background));
  // Pinned so that a build on another screen configuration writes the same files.
  image_.setDotsPerMeterX(3780);
  image_.setDotsPerMeterY(3780);
  if (scale_ != 1) image_.setDevicePixelRatio(scale_);
}

void Canvas::Begin(QPainter& painter) {
  painter.begin(&image_);
  Prepare(painter);
  // The image's own pixel ratio already scales the painter to picture pixels; the full-size files are
  // drawn without any transformation, pixel for pixel as always.
}

void Canvas::Fill(const std::vector<Polygon>& polygons, std::uint32_t rgb, double opacity) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  for (const Polygon& polygon : polygons) {
    if (polygon.size() >= 3) path.addPath(PathOf(polygon, true));
  }
  QPainter painter;
  Begin(painter);
  painter.fillPath(path, Colour(rgb, opacity));
}

void Canvas::Stroke(const Polygon& line, bool closed, double width, std::uint32_t rgb, double dash,
                    double opacity) {
  if (line.size() < 2) return;
  QPen pen(Colour(rgb, opacity), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (dash > 0) {
    // Dashes and gaps of `dash` pixels; Qt counts them in pen widths.
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({dash / width, dash / width});
  }
  QPainter painter;
  Begin(painter);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(PathOf(line, closed));
}

void Canvas::Text(const std::string& text, double x, double y, double height, bool bold, std::uint32_t rgb,
                  int align) {
  const QPainterPath path = TextPath(text, height, bold);
  const double width = TextWidth(text, height, bold);
  const double left = align == 0 ? x : align == 1 ? x - width / 2 : x - width;
  QPainter painter;
  Begin(painter);
  painter.translate(left, y);
  painter.fillPath(path, Colour(rgb));
}

void Canvas::Image(const QImage& image, const QRectF& target) {
  QPainter painter;
  Begin(painter);
  painter.drawImage(target, image);
}

QPainterPath TextPath(const std::string& text, double height, bool bold) {
  const QRawFont& font = Font(bold, height / kCapitalHeight);
  const QString string = QString::fromStdString(text);
  const QList<quint32> glyphs = font.glyphIndexesForString(string);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
  QPainterPath path;
  QPointF at(0, 0);
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    path.addPath(font.pathForGlyph(glyphs[i]).translated(at));
    at += advances[i];
  }
  return path;
}

double TextWidth(const std::string& text, double height, bool bold) {
  const QRawFont& font = Font(bold, height / kCapitalHeight);
  const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromStdString(text));
  double width = 0;
  for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances))
    width += advance.x();
  return width;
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
