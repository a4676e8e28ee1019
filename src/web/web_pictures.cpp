// quendalrix-web-pictures FOLDER OUT: writes each picture (.bmp) of the data folder as a PNG file of the
// same base name into OUT, for the web page. Runs under node at build time, reading the pictures with
// the engine's own bitmap reader; node's zlib packs the image data.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/base/engine_error.h"
#include "core/pictures/dib_file.h"

namespace {

using quendalrix::DibImage;

// zlib's deflate of `size` bytes at `data`, in a new malloc'ed buffer at *packed; returns its size.
EM_JS(int, Deflate, (const unsigned char* data, int size, unsigned char** packed), {
  const zlib = require('zlib');
  const out = zlib.deflateSync(HEAPU8.subarray(data, data + size), {level : 9});
  const buffer = _malloc(out.length);
  HEAPU8.set(out, buffer);
  HEAPU32[packed >> 2] = buffer;
  return out.length;
});

std::uint32_t Crc(const std::string& bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void AppendBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  AppendBig32(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  AppendBig32(png, Crc(typed));
}

// Palette pictures keep their palette (one byte per pixel); direct colour becomes RGB.
std::string Png(const DibImage& image) {
  const bool palette = image.bitCount <= 8 && !image.palette.empty();
  std::string header;
  AppendBig32(header, static_cast<std::uint32_t>(image.width));
  AppendBig32(header, static_cast<std::uint32_t>(image.height));
  header += {8, static_cast<char>(palette ? 3 : 2), 0, 0, 0};
  std::string raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    const int row = image.bottomUp ? image.height - 1 - y : y;
    const std::uint8_t* bits = image.bits.data() + static_cast<std::size_t>(row) * image.RowBytes();
    for (int x = 0; x < image.width; ++x) {
      if (palette) {
        const int bit = x * image.bitCount;
        const int shift = 8 - image.bitCount - bit % 8;
        raw.push_back(static_cast<char>((bits[bit / 8] >> shift) & ((1 << image.bitCount) - 1)));
      } else {
        const std::uint32_t rgb = image.PixelRgb(x, y);
        raw += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
      }
    }
  }
  unsigned char* packed = nullptr;
  const int size =
      Deflate(reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()), &packed);
  const std::string data(reinterpret_cast<const char*>(packed), static_cast<std::size_t>(size));
  std::free(packed);

  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  if (palette) {
    std::string entries;
    for (std::uint32_t rgb : image.palette) {
      entries += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
    }
    AppendChunk(png, "PLTE", entries);
  }
  AppendChunk(png, "IDAT", data);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quendalrix-web-pictures FOLDER OUT\n";
    return 2;
  }
  namespace fs = std::filesystem;
  fs::create_directories(argv[2]);
  int written = 0;
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    if (!entry.is_regular_file() || entry.path().extension() != ".bmp") continue;
    try {
      const std::string png = Png(quendalrix::ReadDibFile(entry.path().string()));
      const fs::path target = fs::path(argv[2]) / entry.path().filename().replace_extension(".png");
      std::ofstream(target, std::ios::binary) << png;
      ++written;
    } catch (const quendalrix::EngineError& error) {
      std::cerr << entry.path().string() << ": " << error.what() << '\n';
      return 1;
    }
  }
  std::cout << written << " pictures\n";
  return 0;
}
