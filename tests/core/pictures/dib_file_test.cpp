#include "core/pictures/dib_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/base/engine_error.h"

namespace quendalrix {
namespace {

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// A 3 x 2 bitmap of 4 bits per pixel with a 2-entry palette, bottom row first.
std::string SmallBitmap() {
  std::string s(14 + 40 + 8 + 8, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<std::uint32_t>(s.size()));
  Put32(s, 10, 14 + 40 + 8);
  Put32(s, 14, 40);
  Put32(s, 18, 3);
  Put32(s, 22, 2);
  Put16(s, 26, 1);
  Put16(s, 28, 4);
  Put32(s, 46, 2);
  Put32(s, 54, 0x00FFFFFF);  // white
  Put32(s, 58, 0x00FF0000);  // red
  s[62] = 0x10;              // bottom row: red, white, white
  s[66] = 0x01;              // top row: white, red, white
  return s;
}

DibImage Parse(const std::string& bytes) {
  std::istringstream in(bytes);
  return ParseDibFile(in);
}

TEST(DibFile, ReadsPalettePixelsTopDown) {
  const DibImage image = Parse(SmallBitmap());
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.bitCount, 4);
  EXPECT_EQ(image.PixelRgb(0, 0), 0xFFFFFFu);
  EXPECT_EQ(image.PixelRgb(1, 0), 0xFF0000u);
  EXPECT_EQ(image.PixelRgb(0, 1), 0xFF0000u);
  EXPECT_EQ(image.PixelRgb(2, 1), 0xFFFFFFu);
  EXPECT_EQ(image.PixelRgb(3, 0), 0u);
  EXPECT_EQ(image.PixelRgb(0, -1), 0u);
}

TEST(DibFile, RejectsDamagedFiles) {
  struct BadCase {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;  // 2 or 4 bytes written
    const char* message;
  };
  const BadCase cases[] = {
      {"signature", 0, 'X', 2, "signature"},          {"compressed", 30, 2, 4, "compressed"},
      {"bit count", 28, 5, 2, "bits per pixel"},      {"zero width", 18, 0, 4, "out of range"},
      {"huge height", 22, 100000, 4, "out of range"}, {"palette too big", 46, 17, 4, "palette"},
      {"pixels beyond end", 10, 68, 4, "pixel data"}, {"header size", 14, 4000, 4, "header size"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = SmallBitmap();
    if (c.width == 2) {
      Put16(bytes, c.at, static_cast<std::uint16_t>(c.value));
    } else {
      Put32(bytes, c.at, c.value);
    }
    try {
      Parse(bytes);
      ADD_FAILURE() << "accepted";
    } catch (const EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(Parse(SmallBitmap().substr(0, 65)), EngineError);
  EXPECT_THROW(Parse("BM"), EngineError);
}

}  // namespace
}  // namespace quendalrix
