#include "core/export/metafile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/base/engine_error.h"
#include "core/pictures/dib_file.h"
#include "core/pictures/triangle_drawing.h"
#include "core/pictures/triangle_file.h"
#include "core/pictures/triangle_geometry.h"
#include "export/export_fixture.h"

namespace quendalrix::testing {
namespace {

constexpr std::uint32_t kRgbRed = 0xFF0000, kRgbWhite = 0xFFFFFF, kRgbBlack = 0, kRgbGrey = 0xC0C0C0,
                        kRgbGreen = 0x00FF00;

std::uint32_t Stripes(int x, int y) { return x % 3 == 0 ? 0x102030u : (y % 2 ? 0xA0B0C0u : 0x0000FFu); }

DibImage FromBmp(const std::string& bytes) {
  std::istringstream in(bytes);
  return ParseDibFile(in);
}

// An 8-bit palette image stored top row first.
DibImage TopDownPaletteImage() {
  DibImage image;
  image.width = 5;
  image.height = 3;
  image.bitCount = 8;
  image.palette = {0x000000, 0xFF8000, 0x00FF00};
  image.bottomUp = false;
  image.bits.assign(static_cast<std::size_t>(image.RowBytes() * image.height), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) image.bits[y * image.RowBytes() + x] = static_cast<std::uint8_t>((x + y) % 3);
  }
  return image;
}

// The embedded bitmap read back as a .bmp file.
DibImage EmbeddedPicture(const PlayedMetafile& played) {
  std::string file = "BM";
  auto put32 = [&file](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::uint32_t colours = played.dib[32] | (played.dib[33] << 8);
  put32(static_cast<std::uint32_t>(14 + played.dib.size()));
  put32(0);
  put32(14 + 40 + 4 * colours);
  file.append(played.dib.begin(), played.dib.end());
  return FromBmp(file);
}

TEST(Metafile, PictureIsStretchedOverTheWindowExtent) {
  for (const DibImage& picture : {FromBmp(BmpFile(7, 5, Stripes)), TopDownPaletteImage()}) {
    SCOPED_TRACE(picture.bitCount);
    const PlayedMetafile played = PlayMetafile(MakeMetafile(picture, nullptr));
    EXPECT_EQ(played.mapMode, kAnisotropicMapMode);
    EXPECT_EQ(played.windowOrigin, std::make_pair(0, 0));
    EXPECT_EQ(played.windowExtent, std::make_pair(picture.width, picture.height));
    EXPECT_EQ(played.stretchMode, kColourOnColourStretch);
    EXPECT_EQ(played.rasterOperation, kSourceCopy);
    EXPECT_EQ(played.stretchDestination, (std::vector<int>{0, 0, picture.width, picture.height}));
    EXPECT_EQ(played.stretchSource, (std::vector<int>{0, 0, picture.width, picture.height}));
    EXPECT_TRUE(played.polygons.empty());
    EXPECT_EQ(played.objectsAtEnd, 0);

    const DibImage embedded = EmbeddedPicture(played);
    ASSERT_EQ(embedded.width, picture.width);
    ASSERT_EQ(embedded.height, picture.height);
    EXPECT_TRUE(embedded.bottomUp);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        ASSERT_EQ(embedded.PixelRgb(x, y), picture.PixelRgb(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(Metafile, ExportPictureShowsOnlyThePickableTrianglesWithTheirTools) {
  const DibImage picture = FromBmp(BmpFile(120, 100, Stripes));
  TriangleFile illustration;
  illustration.triangles = {{100, 50, 45, kStatePickable},
                            {20, 30, 0, kStateIdle},
                            {40, 60, 200, kStateChosen},
                            {60, 80, 270, kStateCandidate}};
  illustration.pairs = {{0, 1}, {1, 0}, {2, 0}, {3, 2}, {0, 7}};

  struct Case {
    bool flashing;
    std::uint32_t pickablePen, pickableBrush, candidatePen, candidateBrush, pickableLine;
  };
  for (const Case& c : {Case{false, kRgbWhite, kRgbRed, kRgbWhite, kRgbGrey, kRgbRed},
                        Case{true, kRgbBlack, kRgbGreen, kRgbBlack, kRgbGreen, kRgbBlack}}) {
    SCOPED_TRACE(c.flashing);
    const PlayedMetafile played = PlayMetafile(MakeMetafile(picture, &illustration, c.flashing));
    // Pairs first, each from its first triangle's tip; a pair naming a missing triangle is left out.
    ASSERT_EQ(played.lines.size(), 2u);
    EXPECT_EQ(played.lines[0].from, std::make_pair(100, 50));
    EXPECT_EQ(played.lines[0].to, std::make_pair(20, 30));
    EXPECT_EQ(played.lines[0].pen, c.pickableLine);
    EXPECT_EQ(played.lines[1].from, std::make_pair(60, 80));
    EXPECT_EQ(played.lines[1].pen, kRgbRed);

    ASSERT_EQ(played.polygons.size(), 2u);
    const PlayedMetafile::Polygon& pickable = played.polygons[0];
    EXPECT_EQ(pickable.pen, c.pickablePen);
    EXPECT_EQ(pickable.brush, c.pickableBrush);
    EXPECT_EQ(pickable.points, (std::vector<std::pair<int, int>>{{100, 50}, {90, 50}, {100, 59}}));
    const PlayedMetafile::Polygon& candidate = played.polygons[1];
    EXPECT_EQ(candidate.pen, c.candidatePen);
    EXPECT_EQ(candidate.brush, c.candidateBrush);
    const Triangle corners = TriangleCorners(60, 80, 270);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(candidate.points[i], std::make_pair(corners.corners[i].x, corners.corners[i].y));
    }
    EXPECT_EQ(played.objectsAtEnd, 0);
  }
}

TEST(Metafile, PictureTooLargeForSixteenBitCoordinatesIsRefused) {
  DibImage huge;
  huge.width = kMaxMetafileSide + 1;
  huge.height = 1;
  huge.bitCount = 1;
  huge.palette = {0, 0xFFFFFF};
  huge.bits.assign(static_cast<std::size_t>(huge.RowBytes()), 0);
  EXPECT_THROW(MakeMetafile(huge, nullptr), EngineError);
  DibImage cut = TopDownPaletteImage();
  cut.bits.resize(cut.bits.size() - 1);
  EXPECT_THROW(MakeMetafile(cut, nullptr), EngineError);
}

TEST(Metafile, PlaceableHeaderCarriesTheBoundsAndItsChecksum) {
  const std::vector<std::uint8_t> metafile = MakeMetafile(TopDownPaletteImage(), nullptr);
  const std::vector<std::uint8_t> file = WithPlaceableHeader(metafile, 5, 3, 96);
  ASSERT_EQ(file.size(), metafile.size() + 22);
  auto word = [&file](std::size_t at) { return static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8)); };
  EXPECT_EQ(word(0) | (word(2) << 16), 0x9AC6CDD7u);
  EXPECT_EQ(word(10), 5);
  EXPECT_EQ(word(12), 3);
  EXPECT_EQ(word(14), 96);
  std::uint16_t checksum = 0;
  for (std::size_t at = 0; at < 20; at += 2) checksum ^= word(at);
  EXPECT_EQ(word(20), checksum);
  EXPECT_TRUE(std::equal(metafile.begin(), metafile.end(), file.begin() + 22));
}

TEST(TriangleDrawing, ToolsFollowTheTrianglesState) {
  struct Case {
    int state;
    bool flashing;
    TriangleTools tools;
    RgbColour pairPen;
    bool exported;
  };
  for (const Case& c : {Case{kStatePickable, false, {kWhite, kRed}, kRed, true},
                        Case{kStatePickable, true, {kBlack, kLightGreen}, kBlack, true},
                        Case{kStateIdle, false, {kWhite, kLightGrey}, kLightGrey, false},
                        Case{kStateIdle, true, {kWhite, kLightGrey}, kLightGrey, false},
                        Case{kStateChosen, true, {kWhite, kRed}, kRed, false},
                        Case{kStateCandidate, false, {kWhite, kLightGrey}, kRed, true},
                        Case{kStateCandidate, true, {kBlack, kLightGreen}, kRed, true}}) {
    SCOPED_TRACE(std::to_string(c.state) + (c.flashing ? " flashing" : ""));
    EXPECT_EQ(TriangleToolsFor(c.state, c.flashing), c.tools);
    EXPECT_EQ(PairPenFor(c.state, c.flashing), c.pairPen);
    EXPECT_EQ(DrawnInExportPicture(c.state), c.exported);
  }
}

}  // namespace
}  // namespace quendalrix::testing
