/*
 * Offers a redrawn image only as an exact substitute for the file picture: each function asks one
 * shared renderer for the drawing, checks it and returns a null image when a check fails. Sizes
 * are compared in logical pixels, and an illustration must also agree in its triangles and links.
 */
#include "ui/pictures/sharp_pictures.h"

#include <algorithm>
#include <cmath>

#include "core/pictures/triangle_file.h"
#include "picture_renderer.h"

namespace quendalrix::ui {

namespace {

using pictures::PictureRenderer;
using pictures::RenderMode;

// The sources are a resource of the program (see src/ui/CMakeLists.txt).
PictureRenderer& Renderer() {
  // Created at the first request above ratio 1 and then shared by the three functions until the
  // program ends.
  static PictureRenderer renderer(":/picture_sources/");
  return renderer;
}

bool SameSize(const QImage& image, QSize size) {
  if (image.isNull()) return false;
  const QSizeF logical = image.deviceIndependentSize();
  // An image of 1200 x 900 pixels with a device pixel ratio of 1.5 counts as 800 x 600; rounding
  // absorbs the fractions of uneven ratios.
  return std::lround(logical.width()) == size.width() && std::lround(logical.height()) == size.height();
}

bool SameTriangles(const TriangleFile& a, const TriangleFile& b) {
  auto sameSpot = [](const TriangleSpot& x, const TriangleSpot& y) {
    return x.x == y.x && x.y == y.y && x.direction == y.direction;
  };
  auto sameLink = [](const DimensionLink& x, const DimensionLink& y) {
    return x.first == y.first && x.second == y.second && x.name == y.name;
  };
  // Given both end iterators, std::equal also rejects lists of different lengths; the order counts
  // too.
  return std::equal(a.triangles.begin(), a.triangles.end(), b.triangles.begin(), b.triangles.end(),
                    sameSpot) &&
         std::equal(a.links.begin(), a.links.end(), b.links.begin(), b.links.end(), sameLink);
}

// The margin lets a ratio of 1 with a tiny floating-point error still count as 1.
bool Wanted(double ratio) { return ratio > 1.0 + 1e-6; }

}  // namespace

QImage SharpIllustration(const std::string& name, int illustrationStyle, double ratio, QSize size,
                         const TriangleFile& triangles) {
  if (!Wanted(ratio)) return {};
  const RenderMode mode = illustrationStyle == 1   ? RenderMode::Line
                          : illustrationStyle == 2 ? RenderMode::Male
                                                   : RenderMode::Colour;
  const PictureRenderer::Drawn& drawn = Renderer().Picture(name, mode, ratio);
  if (!SameSize(drawn.image, size) || !SameTriangles(drawn.triangles, triangles)) return {};
  return drawn.image;
}

QImage SharpPicture(const std::string& name, double ratio, QSize size) {
  if (!Wanted(ratio)) return {};
  const QImage& image = Renderer().Picture(name, RenderMode::Colour, ratio).image;
  return SameSize(image, size) ? image : QImage();
}

QImage SharpIconGrid(double ratio, QSize size) {
  if (!Wanted(ratio)) return {};
  const QImage image = Renderer().IconGrid(ratio);
  return SameSize(image, size) ? image : QImage();
}

}  // namespace quendalrix::ui
