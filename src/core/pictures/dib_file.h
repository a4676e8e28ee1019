#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace quendalrix {

// An uncompressed device-independent bitmap as read from a .bmp file: palette images of 1, 4 or 8 bits
// per pixel and direct-colour images of 24 or 32 bits.
struct DibImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  // 0x00RRGGBB per palette entry; empty for direct colour.
  std::vector<std::uint32_t> palette;
  // The pixel rows as stored, each padded to four bytes.
  std::vector<std::uint8_t> bits;
  bool bottomUp = true;

  int RowBytes() const { return ((width * bitCount + 31) / 32) * 4; }
  // The colour of a pixel as 0x00RRGGBB; (0, 0) is the top left corner. Black outside the picture.
  std::uint32_t PixelRgb(int x, int y) const;
};

// Reads a .bmp file. Anything but a complete, uncompressed bitmap with a sane size throws EngineError
// saying what is wrong.
DibImage ParseDibFile(std::istream& in);
DibImage ReadDibFile(const std::string& path);

}  // namespace quendalrix
