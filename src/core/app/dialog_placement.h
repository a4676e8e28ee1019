#pragma once

#include <cstdint>
#include <optional>

namespace quendalrix {

// Where a self-placing dialog goes inside its reference area: the flags name the edges it sticks to; an
// axis without a flag is centred.
enum DialogPlacement : std::uint8_t {
  kPlaceCentred = 0x00,
  kPlaceTop = 0x01,
  kPlaceBottom = 0x02,
  kPlaceLeft = 0x04,
  kPlaceRight = 0x08,
};

struct PlacementRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct PlacementPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PlacementPoint&) const = default;
};

// The screen position of a dialog of the given size. parentClient is the parent's client area in screen
// coordinates, or nothing when the dialog has no parent; then the whole screen is the reference. The
// result is pulled back inside the screen and never starts left of or above it.
PlacementPoint PlaceDialog(int width, int height, const std::optional<PlacementRect>& parentClient,
                           const PlacementRect& screen, std::uint8_t placement);

// Where a window of the given size goes so that it leaves keepClear (a window the user clicks in, such as
// the icon chooser) free: to its right, else below it, else to its left, each inside the screen. Where
// the screen has no such room, the one of the three that covers the least of keepClear.
PlacementPoint PlaceClearOf(int width, int height, const PlacementRect& keepClear,
                            const PlacementRect& screen);

}  // namespace quendalrix
