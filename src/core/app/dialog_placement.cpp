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

std::optional<PlacementPoint> PlaceClearOf(int width, int height, const PlacementRect& keepClear,
                                           const PlacementRect& screen) {
  const int screenRight = screen.x + screen.width, screenBottom = screen.y + screen.height;
  const int clearRight = keepClear.x + keepClear.width, clearBottom = keepClear.y + keepClear.height;
  if (width > screen.width || height > screen.height) return std::nullopt;
  // Along the other axis the window starts level with keepClear, moved back inside the screen.
  const int level = std::clamp(keepClear.y, screen.y, screenBottom - height);
  if (clearRight + width <= screenRight) return PlacementPoint{clearRight, level};
  if (clearBottom + height <= screenBottom) {
    return PlacementPoint{std::clamp(keepClear.x, screen.x, screenRight - width), clearBottom};
  }
  if (keepClear.x - width >= screen.x) return PlacementPoint{keepClear.x - width, level};
  return std::nullopt;
}

}  // namespace quendalrix
