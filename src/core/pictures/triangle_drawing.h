#pragma once

#include <cstdint>

namespace quendalrix {

// An exact RGB colour of the illustration's drawing tools.
struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

inline constexpr RgbColour kWhite{255, 255, 255};
inline constexpr RgbColour kBlack{0, 0, 0};
inline constexpr RgbColour kRed{255, 0, 0};
inline constexpr RgbColour kLightGrey{192, 192, 192};
inline constexpr RgbColour kLightGreen{0, 255, 0};

// The outline (a solid pen one pixel wide) and the fill of a drawn triangle.
struct TriangleTools {
  RgbColour pen;
  RgbColour brush;
  friend bool operator==(const TriangleTools&, const TriangleTools&) = default;
};

// The tools for a triangle in a picking state. `flashing`: a first pick is pending and the flash phase is
// on, which turns the triangles that may be picked next light green.
TriangleTools TriangleToolsFor(int state, bool flashing);
// The highlight of the triangle under the pointer and of its partners.
inline constexpr TriangleTools kHoverTools{kBlack, kLightGreen};
// The pen of a pair's line, chosen by the state of its first triangle.
RgbColour PairPenFor(int firstState, bool flashing);
// The pictures for the clipboard and the export file show only the triangles that may be picked.
bool DrawnInExportPicture(int state);

}  // namespace quendalrix
