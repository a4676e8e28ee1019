#include "core/pictures/triangle_geometry.h"

#include <cmath>

#include "core/base/portable_math.h"
#include "core/pictures/triangle_file.h"

namespace quendalrix {

namespace {

constexpr double kDiagonal = 0.707106781;
constexpr double kRadiansPerDegree = 0.017453292;

// Cosine and sine of a bearing; the right angles and diagonals are exact so that the common directions
// give symmetric triangles.
void DirectionCosSin(int direction, double& c, double& s) {
  switch (direction) {
    case 45:
      c = kDiagonal;
      s = kDiagonal;
      return;
    case 90:
      c = 0;
      s = 1;
      return;
    case 135:
      c = -kDiagonal;
      s = kDiagonal;
      return;
    case 180:
      c = -1;
      s = 0;
      return;
    case 225:
      c = -kDiagonal;
      s = -kDiagonal;
      return;
    case 270:
      c = 0;
      s = -1;
      return;
    case 315:
      c = kDiagonal;
      s = -kDiagonal;
      return;
    default:
      c = portable::Cos(direction * kRadiansPerDegree);
      s = portable::Sin(direction * kRadiansPerDegree);
  }
}

}  // namespace

Triangle TriangleCorners(int x, int y, int direction) {
  double c = 0;
  double s = 0;
  DirectionCosSin(direction, c, s);
  const double k = kTriangleSize;
  Triangle triangle;
  triangle.corners[0] = {x, y};
  // static_cast truncates towards zero, as the drawing has always done.
  triangle.corners[1] = {static_cast<int>(x - k * c - k * s), static_cast<int>(y + k * c - k * s)};
  triangle.corners[2] = {static_cast<int>(x + k * c - k * s), static_cast<int>(y + k * c + k * s)};
  return triangle;
}

int NearestTip(const std::vector<TriangleSpot>& triangles, int x, int y) {
  int best = -1;
  long long bestDistance = kHitDistanceSquared;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const long long dx = static_cast<long long>(triangles[i].x) - x;
    const long long dy = static_cast<long long>(triangles[i].y) - y;
    const long long distance = dx * dx + dy * dy;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace quendalrix
