#pragma once

#include <string>

#include "raster.h"

namespace quendalrix::pictures {

// Draws capital letters, digits and a little punctuation as strokes. (x, y) is the left end of the
// baseline in pixels; `height` the capital height. align: 0 left, 1 centre, 2 right.
void DrawText(Canvas& canvas, const std::string& text, double x, double y, double height, double weight,
              std::uint32_t rgb, int align = 0);
double TextWidth(const std::string& text, double height);

}  // namespace quendalrix::pictures
