#include "core/export/metafile.h"

#include <map>
#include <string>
#include <utility>

#include "core/base/engine_error.h"
#include "core/pictures/dib_file.h"
#include "core/pictures/triangle_drawing.h"
#include "core/pictures/triangle_file.h"
#include "core/pictures/triangle_geometry.h"

namespace quendalrix {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::uint16_t kMetafileVersion = 0x0300;
constexpr std::uint16_t kMemoryMetafile = 1;

class Bytes {
 public:
  void U8(std::uint8_t value) { data_.push_back(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value & 0xFF));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void I16(int value) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value & 0xFFFF));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void Colour(const RgbColour& colour) {
    U8(colour.red);
    U8(colour.green);
    U8(colour.blue);
    U8(0);
  }
  void Append(const std::vector<std::uint8_t>& more) { data_.insert(data_.end(), more.begin(), more.end()); }
  std::vector<std::uint8_t>& Data() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// Writes the records and keeps the figures that the header needs.
class MetafileWriter {
 public:
  // One record: its size in 16-bit words (with the size and function fields), its function, its fields.
  void Record(std::uint16_t function, const std::vector<std::uint8_t>& fields) {
    const std::uint32_t words = 3 + static_cast<std::uint32_t>(fields.size() / 2);
    records_.U32(words);
    records_.U16(function);
    records_.Append(fields);
    if (words > maxRecord_) maxRecord_ = words;
  }
  void Record(std::uint16_t function, Bytes fields) { Record(function, fields.Data()); }

  void Word(std::uint16_t function, std::uint16_t value) {
    Bytes fields;
    fields.U16(value);
    Record(function, std::move(fields));
  }
  // Points are stored y first.
  void Point(std::uint16_t function, int x, int y) {
    Bytes fields;
    fields.I16(y);
    fields.I16(x);
    Record(function, std::move(fields));
  }

  void SelectPen(const RgbColour& colour) {
    auto found = pens_.find(Key(colour));
    if (found == pens_.end()) {
      Bytes fields;
      fields.U16(0);  // solid
      fields.I16(1);  // one pixel wide
      fields.I16(0);
      fields.Colour(colour);
      Record(kMetaCreatePenIndirect, std::move(fields));
      found = pens_.emplace(Key(colour), objectCount_++).first;
    }
    Select(found->second, selectedPen_);
  }
  void SelectBrush(const RgbColour& colour) {
    auto found = brushes_.find(Key(colour));
    if (found == brushes_.end()) {
      Bytes fields;
      fields.U16(0);  // solid
      fields.Colour(colour);
      fields.U16(0);  // hatch, unused for solid brushes
      Record(kMetaCreateBrushIndirect, std::move(fields));
      found = brushes_.emplace(Key(colour), objectCount_++).first;
    }
    Select(found->second, selectedBrush_);
  }

  // Deletes the objects, adds the end record and puts the header in front.
  std::vector<std::uint8_t> Finish() {
    for (std::uint16_t object = 0; object < objectCount_; ++object) Word(kMetaDeleteObject, object);
    Record(kMetaEof, std::vector<std::uint8_t>{});
    Bytes file;
    file.U16(kMemoryMetafile);
    file.U16(kHeaderWords);
    file.U16(kMetafileVersion);
    file.U32(kHeaderWords + static_cast<std::uint32_t>(records_.Data().size() / 2));
    file.U16(objectCount_);
    file.U32(maxRecord_);
    file.U16(0);  // no parameters
    file.Append(records_.Data());
    return std::move(file.Data());
  }

 private:
  static std::uint32_t Key(const RgbColour& colour) {
    return (colour.red << 16) | (colour.green << 8) | colour.blue;
  }
  void Select(std::uint16_t object, int& selected) {
    if (selected == object) return;
    Word(kMetaSelectObject, object);
    selected = object;
  }

  Bytes records_;
  std::uint32_t maxRecord_ = 0;
  std::uint16_t objectCount_ = 0;
  std::map<std::uint32_t, std::uint16_t> pens_;
  std::map<std::uint32_t, std::uint16_t> brushes_;
  int selectedPen_ = -1;
  int selectedBrush_ = -1;
};

// The picture as a packed bitmap (info header, colour table, rows from the bottom up).
std::vector<std::uint8_t> PackedDib(const DibImage& picture) {
  const std::size_t rowBytes = static_cast<std::size_t>(picture.RowBytes());
  const std::size_t height = static_cast<std::size_t>(picture.height);
  if (picture.bits.size() < rowBytes * height) throw EngineError("Picture: its pixel rows are incomplete");
  Bytes dib;
  dib.U32(kInfoHeaderSize);
  dib.U32(static_cast<std::uint32_t>(picture.width));
  dib.U32(static_cast<std::uint32_t>(picture.height));
  dib.U16(1);
  dib.U16(static_cast<std::uint16_t>(picture.bitCount));
  dib.U32(0);  // uncompressed
  dib.U32(static_cast<std::uint32_t>(rowBytes * height));
  dib.U32(0);
  dib.U32(0);
  dib.U32(static_cast<std::uint32_t>(picture.palette.size()));
  dib.U32(0);
  for (std::uint32_t entry : picture.palette) {
    dib.U8(static_cast<std::uint8_t>(entry & 0xFF));
    dib.U8(static_cast<std::uint8_t>((entry >> 8) & 0xFF));
    dib.U8(static_cast<std::uint8_t>((entry >> 16) & 0xFF));
    dib.U8(0);
  }
  std::vector<std::uint8_t>& data = dib.Data();
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t stored = picture.bottomUp ? row : height - 1 - row;
    const auto begin = picture.bits.begin() + static_cast<std::ptrdiff_t>(stored * rowBytes);
    data.insert(data.end(), begin, begin + static_cast<std::ptrdiff_t>(rowBytes));
  }
  return std::move(data);
}

bool ValidTriangle(const TriangleFile& illustration, int number) {
  return number >= 0 && static_cast<std::size_t>(number) < illustration.triangles.size();
}

void DrawIllustration(MetafileWriter& writer, const TriangleFile& illustration, bool flashing) {
  for (const TrianglePair& pair : illustration.pairs) {
    if (!ValidTriangle(illustration, pair.a) || !ValidTriangle(illustration, pair.b)) continue;
    const TriangleSpot& a = illustration.triangles[pair.a];
    const TriangleSpot& b = illustration.triangles[pair.b];
    if (!DrawnInExportPicture(a.state)) continue;
    writer.SelectPen(PairPenFor(a.state, flashing));
    writer.Point(kMetaMoveTo, a.x, a.y);
    writer.Point(kMetaLineTo, b.x, b.y);
  }
  for (const TriangleSpot& spot : illustration.triangles) {
    if (!DrawnInExportPicture(spot.state)) continue;
    const TriangleTools tools = TriangleToolsFor(spot.state, flashing);
    writer.SelectPen(tools.pen);
    writer.SelectBrush(tools.brush);
    const Triangle triangle = TriangleCorners(spot.x, spot.y, spot.direction);
    Bytes fields;
    fields.I16(static_cast<int>(triangle.corners.size()));
    for (const PicturePoint& corner : triangle.corners) {
      fields.I16(corner.x);
      fields.I16(corner.y);
    }
    writer.Record(kMetaPolygon, std::move(fields));
  }
}

}  // namespace

std::vector<std::uint8_t> MakeMetafile(const DibImage& picture, const TriangleFile* illustration,
                                       bool flashing) {
  if (picture.width < 1 || picture.height < 1 || picture.width > kMaxMetafileSide ||
      picture.height > kMaxMetafileSide) {
    throw EngineError("Picture: a size of " + std::to_string(picture.width) + " x " +
                      std::to_string(picture.height) + " pixels cannot be exported");
  }
  MetafileWriter writer;
  writer.Word(kMetaSetMapMode, kAnisotropicMapMode);
  writer.Point(kMetaSetWindowOrg, 0, 0);
  // One window unit per picture pixel, so that the triangles are drawn in picture coordinates.
  writer.Point(kMetaSetWindowExt, picture.width, picture.height);
  writer.Word(kMetaSetStretchBltMode, kColourOnColourStretch);

  Bytes stretch;
  stretch.U32(kSourceCopy);
  stretch.U16(0);  // colours are RGB values
  stretch.I16(picture.height);
  stretch.I16(picture.width);
  stretch.I16(0);
  stretch.I16(0);
  stretch.I16(picture.height);
  stretch.I16(picture.width);
  stretch.I16(0);
  stretch.I16(0);
  stretch.Append(PackedDib(picture));
  writer.Record(kMetaStretchDib, std::move(stretch));

  if (illustration != nullptr) DrawIllustration(writer, *illustration, flashing);
  return writer.Finish();
}

std::vector<std::uint8_t> WithPlaceableHeader(const std::vector<std::uint8_t>& metafile, int width,
                                              int height, int unitsPerInch) {
  Bytes header;
  header.U32(0x9AC6CDD7);
  header.U16(0);
  header.I16(0);
  header.I16(0);
  header.I16(width);
  header.I16(height);
  header.U16(static_cast<std::uint16_t>(unitsPerInch));
  header.U32(0);
  std::uint16_t checksum = 0;
  const std::vector<std::uint8_t>& words = header.Data();
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    checksum ^= static_cast<std::uint16_t>(words[i] | (words[i + 1] << 8));
  }
  header.U16(checksum);
  header.Append(metafile);
  return std::move(header.Data());
}

}  // namespace quendalrix
