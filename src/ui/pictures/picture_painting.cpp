#include "ui/pictures/picture_painting.h"

#include <QPainter>
#include <QPolygon>

#include "core/pictures/dib_file.h"
#include "core/pictures/triangle_drawing.h"
#include "core/pictures/triangle_file.h"
#include "core/pictures/triangle_geometry.h"

namespace quendalrix::ui {

namespace {

QColor ColourOf(const RgbColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

bool ValidTriangle(const TriangleFile& file, int number) {
  return number >= 0 && number < static_cast<int>(file.triangles.size());
}

}  // namespace

QImage DibToImage(const DibImage& dib) {
  QImage image(dib.width, dib.height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < dib.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < dib.width; ++x) line[x] = 0xFF000000u | dib.PixelRgb(x, y);
  }
  return image;
}

void DrawTriangle(QPainter& painter, int x, int y, int direction, QRgb pen, QRgb brush) {
  const Triangle triangle = TriangleCorners(x, y, direction);
  QPolygon polygon;
  for (const PicturePoint& corner : triangle.corners) polygon << QPoint(corner.x, corner.y);
  painter.setPen(QPen(QColor(pen), 1, Qt::SolidLine));
  painter.setBrush(QColor(brush));
  painter.drawPolygon(polygon);
}

void DrawTriangles(QPainter& painter, const TriangleFile& illustration, bool onlyRed, bool flashing,
                   bool withIdle) {
  painter.save();
  // Exact colours and crisp one-pixel outlines, as the picture's own pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TrianglePair& pair : illustration.pairs) {
    if (!ValidTriangle(illustration, pair.a) || !ValidTriangle(illustration, pair.b)) continue;
    const TriangleSpot& a = illustration.triangles[static_cast<std::size_t>(pair.a)];
    const TriangleSpot& b = illustration.triangles[static_cast<std::size_t>(pair.b)];
    if (onlyRed && !DrawnInExportPicture(a.state)) continue;
    if (!withIdle && a.state == kStateIdle) continue;
    painter.setPen(QPen(ColourOf(PairPenFor(a.state, flashing)), 1, Qt::SolidLine));
    painter.drawLine(a.x, a.y, b.x, b.y);
  }
  for (const TriangleSpot& spot : illustration.triangles) {
    if (onlyRed && !DrawnInExportPicture(spot.state)) continue;
    if (!withIdle && spot.state == kStateIdle) continue;
    const TriangleTools tools = TriangleToolsFor(spot.state, flashing);
    DrawTriangle(painter, spot.x, spot.y, spot.direction, ColourOf(tools.pen).rgb(),
                 ColourOf(tools.brush).rgb());
  }
  painter.restore();
}

QImage IllustrationImage(const DibImage& picture, const TriangleFile* illustration) {
  QImage image = DibToImage(picture);
  if (image.isNull() || illustration == nullptr) return image;
  QPainter painter(&image);
  DrawTriangles(painter, *illustration, true, false);
  return image;
}

}  // namespace quendalrix::ui
