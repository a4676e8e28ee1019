#pragma once

#include <array>
#include <vector>

namespace quendalrix {

struct TriangleSpot;

// Half the base width and the height of a drawn triangle, in pixels.
inline constexpr int kTriangleSize = 7;
// A click picks the nearest tip only below this squared distance (a radius of about 28 pixels).
inline constexpr int kHitDistanceSquared = 800;

struct PicturePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// The three corners of a drawn triangle; the first is the tip.
struct Triangle {
  std::array<PicturePoint, 3> corners;
};

// The triangle whose tip is (x, y) and which points along the compass bearing `direction` in degrees
// (0 up, 90 right, 180 down, 270 left).
Triangle TriangleCorners(int x, int y, int direction);

// The number of the triangle whose tip is nearest to (x, y), counting only squared distances below
// kHitDistanceSquared; on equal distances the earlier triangle wins. -1 when none is that near.
int NearestTip(const std::vector<TriangleSpot>& triangles, int x, int y);

}  // namespace quendalrix
