#include "core/pictures/triangle_geometry.h"

#include <gtest/gtest.h>

#include "core/pictures/triangle_file.h"

namespace quendalrix {
namespace {

struct CornerCase {
  int direction;
  PicturePoint second;
  PicturePoint third;
};

TEST(TriangleGeometry, CornersForEachDirection) {
  // The tip stays at (100, 100); the base lies behind it, opposite to the direction.
  const CornerCase cases[] = {
      {0, {93, 107}, {107, 107}},    {45, {90, 100}, {100, 109}}, {90, {93, 93}, {93, 107}},
      {135, {100, 90}, {90, 100}},   {180, {107, 93}, {93, 93}},  {270, {107, 107}, {107, 93}},
      {315, {100, 109}, {109, 100}}, {30, {90, 102}, {102, 109}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.direction);
    const Triangle triangle = TriangleCorners(100, 100, c.direction);
    EXPECT_EQ(triangle.corners[0], (PicturePoint{100, 100}));
    EXPECT_EQ(triangle.corners[1], c.second);
    EXPECT_EQ(triangle.corners[2], c.third);
  }
}

TEST(TriangleGeometry, CoordinatesTruncateTowardsZero) {
  // Near the left edge the second corner lies at a negative x that must not round down.
  const Triangle triangle = TriangleCorners(2, 50, 45);
  EXPECT_EQ(triangle.corners[1].x, -7);  // 2 - 9.899 = -7.899
}

TEST(TriangleGeometry, NearestTipWithinHitRadius) {
  std::vector<TriangleSpot> spots(3);
  spots[0].x = 100;
  spots[0].y = 100;
  spots[1].x = 140;
  spots[1].y = 100;
  spots[2].x = 100;
  spots[2].y = 200;
  struct HitCase {
    int x, y, expected;
  };
  const HitCase cases[] = {
      {100, 128, 0},   // 28 pixels: 784 < 800
      {100, 129, -1},  // 29 pixels: 841
      {120, 100, 0},   // equal distance to 0 and 1: the earlier one
      {138, 101, 1},  {100, 190, 2}, {500, 500, -1},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(NearestTip(spots, c.x, c.y), c.expected);
  }
  EXPECT_EQ(NearestTip({}, 0, 0), -1);
}

}  // namespace
}  // namespace quendalrix
