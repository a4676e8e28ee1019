#include "core/app/dialog_placement.h"

#include <algorithm>

namespace quendalrix {

PlacementPoint PlaceDialog(int width, int height, const std::optional<PlacementRect>& parentClient,
                           const PlacementRect& screen, std::uint8_t placement) {
  const PlacementRect& area = parentClient ? *parentClient : screen;
  // Integer division truncates towards zero, so a dialog larger than its area starts a little left of it.
  int x = (area.width - width) / 2;
  int y = (area.height - height) / 2;
  // The right and bottom edges win over the left and top ones.
  if (placement & kPlaceLeft) x = 0;
  if (placement & kPlaceRight) x = area.width - width;
  if (placement & kPlaceTop) y = 0;
  if (placement & kPlaceBottom) y = area.height - height;
  x += area.x;
  y += area.y;

  if (x > screen.x + screen.width - width) x = screen.x + screen.width - width;
  if (y > screen.y + screen.height - height) y = screen.y + screen.height - height;
  if (x < screen.x) x = screen.x;
  if (y < screen.y) y = screen.y;
  return {x, y};
}

PlacementPoint PlaceClearOf(int width, int height, const PlacementRect& keepClear,
                            const PlacementRect& screen) {
  const int screenRight = screen.x + screen.width, screenBottom = screen.y + screen.height;
  const int clearRight = keepClear.x + keepClear.width, clearBottom = keepClear.y + keepClear.height;
  // Each candidate moved back inside the screen (its left and top edges win where it is larger).
  const auto inside = [&](int x, int y) {
    return PlacementPoint{std::max(screen.x, std::min(x, screenRight - width)),
                          std::max(screen.y, std::min(y, screenBottom - height))};
  };
  const PlacementPoint candidates[] = {inside(clearRight, keepClear.y), inside(keepClear.x, clearBottom),
                                       inside(keepClear.x - width, keepClear.y)};
  const auto overlap = [&](const PlacementPoint& at) {
    const long across = std::max(0, std::min(at.x + width, clearRight) - std::max(at.x, keepClear.x));
    const long down = std::max(0, std::min(at.y + height, clearBottom) - std::max(at.y, keepClear.y));
    return across * down;
  };
  // The first that leaves keepClear free, else the one that covers the least of it.
  const PlacementPoint* best = &candidates[0];
  for (const PlacementPoint& candidate : candidates) {
    if (overlap(candidate) == 0) return candidate;
    if (overlap(candidate) < overlap(*best)) best = &candidate;
  }
  return *best;
}

}  // namespace quendalrix
