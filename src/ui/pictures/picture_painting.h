#pragma once

#include <QImage>

class QPainter;

namespace quendalrix {
struct DibImage;
struct TriangleFile;
}  // namespace quendalrix

namespace quendalrix::ui {

// The bitmap as a Qt image of the same size, pixel for pixel.
QImage DibToImage(const DibImage& dib);

// Draws the pair lines and then the triangles of an illustration in picture pixel coordinates, with the
// exact pens and brushes of the triangle states. onlyRed: only what the export pictures show (pickable
// and candidate triangles); withIdle: also the idle grey triangles. `flashing`: a first pick is pending
// and the flash phase is on.
void DrawTriangles(QPainter& painter, const TriangleFile& illustration, bool onlyRed, bool flashing,
                   bool withIdle = true);
// Draws one triangle with a pen and brush of 0x00RRGGBB colours.
void DrawTriangle(QPainter& painter, int x, int y, int direction, QRgb pen, QRgb brush);

// The picture with the illustration's red triangles drawn on it, as the clipboard and the export get it.
QImage IllustrationImage(const DibImage& picture, const TriangleFile* illustration);

}  // namespace quendalrix::ui
