#include "core/pictures/dib_file.h"

#include <fstream>
#include <istream>
#include <iterator>

#include "core/base/engine_error.h"

namespace quendalrix {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 16384;

std::uint32_t Read32(const std::vector<std::uint8_t>& data, std::size_t at) {
  return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
         (static_cast<std::uint32_t>(data[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

[[noreturn]] void Fail(const std::string& what) { throw EngineError("Bitmap file: " + what); }

}  // namespace

std::uint32_t DibImage::PixelRgb(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const int row = bottomUp ? height - 1 - y : y;
  const std::uint8_t* line = bits.data() + static_cast<std::size_t>(row) * RowBytes();
  if (bitCount == 24 || bitCount == 32) {
    const std::uint8_t* pixel = line + static_cast<std::size_t>(x) * (bitCount / 8);
    return (pixel[2] << 16) | (pixel[1] << 8) | pixel[0];
  }
  const int bitOffset = x * bitCount;
  const int shift = 8 - bitCount - bitOffset % 8;
  const unsigned index = (line[bitOffset / 8] >> shift) & ((1u << bitCount) - 1);
  return index < palette.size() ? palette[index] : 0;
}

DibImage ParseDibFile(std::istream& in) {
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (data.size() < kFileHeaderSize + kInfoHeaderSize) Fail("too short for its headers");
  if (data[0] != 'B' || data[1] != 'M') Fail("no \"BM\" signature");
  const std::uint32_t pixelOffset = Read32(data, 10);
  const std::uint32_t headerSize = Read32(data, 14);
  if (headerSize < kInfoHeaderSize || kFileHeaderSize + headerSize > data.size()) Fail("unknown header size");
  DibImage image;
  const auto width = static_cast<std::int32_t>(Read32(data, 18));
  const auto height = static_cast<std::int32_t>(Read32(data, 22));
  if (Read16(data, 26) != 1) Fail("plane count is not 1");
  image.bitCount = Read16(data, 28);
  const std::uint32_t compression = Read32(data, 30);
  std::uint32_t colorsUsed = Read32(data, 46);
  if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) {
    Fail("size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
  }
  image.width = width;
  image.height = height < 0 ? -height : height;
  image.bottomUp = height > 0;
  if (compression != 0) Fail("compressed bitmaps are not read");
  const int bits = image.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    Fail(std::to_string(bits) + " bits per pixel is not supported");
  }
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    if (colorsUsed == 0) colorsUsed = most;
    if (colorsUsed > most) Fail("more palette entries than the pixel size allows");
    const std::size_t paletteAt = kFileHeaderSize + headerSize;
    if (paletteAt + colorsUsed * 4 > data.size()) Fail("palette cut short");
    for (std::uint32_t i = 0; i < colorsUsed; ++i)
      image.palette.push_back(Read32(data, paletteAt + i * 4) & 0xFFFFFF);
  }
  const std::size_t size = static_cast<std::size_t>(image.RowBytes()) * image.height;
  if (pixelOffset < kFileHeaderSize + headerSize || pixelOffset > data.size() ||
      data.size() - pixelOffset < size) {
    Fail("pixel data cut short");
  }
  image.bits.assign(data.begin() + pixelOffset, data.begin() + pixelOffset + size);
  return image;
}

DibImage ReadDibFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EngineError("Unable to open the bitmap file " + path);
  try {
    return ParseDibFile(in);
  } catch (const EngineError& error) {
    throw EngineError(path + ": " + error.what());
  }
}

}  // namespace quendalrix
