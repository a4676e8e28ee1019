#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace quendalrix::pictures {

// The bytes of an uncompressed palette .bmp file of the canvas: 8 bits per pixel with the most used
// colours, or 4 bits per pixel in sixteen greys for line drawings.
std::vector<std::uint8_t> EncodePaletteBitmap(const Canvas& canvas);
std::vector<std::uint8_t> EncodeGreyBitmap(const Canvas& canvas);

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteFileText(const std::string& path, const std::string& text);

}  // namespace quendalrix::pictures
