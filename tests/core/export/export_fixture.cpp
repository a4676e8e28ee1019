#include "export/export_fixture.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "core/export/metafile.h"
#include "core/study/dimension_results.h"

namespace quendalrix::testing {

ExportTest::ExportTest() {
  data.adults.dimensions.push_back({"Eye height, sitting",
                                    5,
                                    0.0f,
                                    0.0f,
                                    1,
                                    {"", "", "", "", ""},
                                    {790.0f, 740.0f, 600.0f},
                                    {35.0f, 33.0f, 30.0f},
                                    ""});
  data.adults.dimensions.push_back({"Knee height, sitting",
                                    6,
                                    0.0f,
                                    0.0f,
                                    1,
                                    {"n/a", "", "", "", ""},
                                    {545.0f, 500.0f, 420.0f},
                                    {28.0f, 26.0f, 24.0f},
                                    ""});
  data.Write();
  LoadData();
  settings = MakeSettings();
  settings->SelectDimension("Stature");
  settings->CurrentSmallest().adjustments = {25.0f, 30.0f, 0.0f, 0.0f, 3.0f};
  settings->CurrentLargest().adjustments = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

namespace {

RecordUser User(std::string group, float percentile, float total) {
  RecordUser user;
  user.group = std::move(group);
  user.percentile = percentile;
  user.total = total;
  return user;
}

}  // namespace

RecordAssumptions ExportTest::Assumptions(const Measurement& dimension, bool largest) const {
  return AssumptionsOf(settings->CurrentData().AdjustmentCaptions(),
                       largest ? settings->CurrentLargest() : settings->CurrentSmallest(), dimension);
}

FromRecord ExportTest::MakeFromRecord() const {
  FromRecord record;
  record.dimension = "Stature";
  record.units = {settings->metricUnits, true, false};
  record.smallest = User("UK Female 19-65 years", 1.0f, 1466.0f);
  record.largest = User("UK Male 19-65 years", 99.0f, 1903.0f);
  record.largest.optionalValue = 15.0f;
  record.optionalItem = "Helmet";
  if (settings->DimensionName()) {
    record.smallest.assumptions = Assumptions(settings->SelectedDimension(), false);
    record.largest.assumptions = Assumptions(settings->SelectedDimension(), true);
  }
  return record;
}

ToRecord ExportTest::MakeToRecord() const {
  ToRecord record;
  record.dimension = "stature";
  record.person = "about 1 in 2";
  record.measurement = "1740";
  record.percentile = 50.0f;
  record.group = "UK Male 19-65 years";
  record.units = {settings->metricUnits, true, false};
  return record;
}

ConnectedRecord ExportTest::MakeConnectedRecord() const {
  const Measurement& connected = adults->FindDimension("Hand breadth");
  ConnectedRecord record;
  record.dimension = "Stature";
  record.connected = connected.name;
  record.primaryPercentile = 99.0f;
  record.units = {settings->metricUnits, true, false};
  record.smallest = User("UK Female 19-65 years", 5.0f, 1466.0f);
  record.largest = User("UK Male 19-65 years", 95.0f, 1903.0f);
  record.largest.optionalValue = 15.0f;
  record.optionalItem = "Helmet";
  record.smallest.assumptions = Assumptions(connected, false);
  record.largest.assumptions = Assumptions(connected, true);
  return record;
}

DesignRecord ExportTest::MakeDesignRecord() const {
  DesignRecord record;
  record.group = "UK Male 19-65 years";
  record.correlationTable = "adults.cor";
  record.smallDimensions = {{"Stature", 5.0f}, {"Sitting height", 2.5f}};
  record.largeDimensions = {{"Hand breadth", 95.0f}};
  record.lowerPercentile = 3.3;
  record.upperPercentile = 95.0;
  return record;
}

void ExportTest::UseFormat(std::int32_t format) { settings->exportOptions.format = format; }

std::string ExportTest::ReadFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t i = 0;
  bool fieldStarted = false;
  auto endField = [&] {
    record.push_back(field);
    field.clear();
    fieldStarted = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' && !fieldStarted && field.empty()) {
      fieldStarted = true;
      ++i;
      for (;;) {
        if (i >= text.size()) throw std::runtime_error("unterminated quoted field");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        throw std::runtime_error("text after a closing quote");
      }
      continue;
    }
    if (c == '"') throw std::runtime_error("quote inside an unquoted field");
    if (c == ',') {
      endField();
      ++i;
    } else if (c == '\r' || c == '\n') {
      endField();
      records.push_back(record);
      record.clear();
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else {
      field += c;
      fieldStarted = true;
      ++i;
    }
  }
  if (fieldStarted || !field.empty() || !record.empty()) {
    endField();
    records.push_back(record);
  }
  return records;
}

std::string RtfStructureProblem(const std::string& text) {
  int depth = 0;
  bool closedTop = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;  // an escaped brace or backslash is text
      continue;
    }
    if (c == '{') {
      if (closedTop) return "text after the document's last brace at " + std::to_string(i);
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return "unbalanced '}' at " + std::to_string(i);
      if (depth == 0) closedTop = true;
    } else if (closedTop && c != '\r' && c != '\n') {
      return "text after the document's last brace at " + std::to_string(i);
    }
  }
  if (depth != 0) return std::to_string(depth) + " groups left open";
  if (!closedTop) return "no group";
  return "";
}

namespace {

void Put(std::string& s, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
}

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), at_(begin), end_(end) {}
  std::uint16_t U16() {
    Need(2);
    const std::uint16_t value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  int I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    return low | (static_cast<std::uint32_t>(U16()) << 16);
  }
  std::uint32_t Colour() {
    Need(4);
    const std::uint32_t rgb = (bytes_[at_] << 16) | (bytes_[at_ + 1] << 8) | bytes_[at_ + 2];
    if (bytes_[at_ + 3] != 0) throw std::runtime_error("colour reference with a non-zero fourth byte");
    at_ += 4;
    return rgb;
  }
  std::size_t Left() const { return end_ - at_; }
  std::size_t At() const { return at_; }

 private:
  void Need(std::size_t n) const {
    if (at_ + n > end_) throw std::runtime_error("record cut short");
  }
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
  std::size_t end_;
};

}  // namespace

std::string BmpFile(int width, int height, std::uint32_t (*pixel)(int x, int y)) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  std::string s = "BM";
  Put(s, 14 + 40 + rowBytes * height, 4);
  Put(s, 0, 4);
  Put(s, 14 + 40, 4);
  Put(s, 40, 4);
  Put(s, static_cast<std::uint32_t>(width), 4);
  Put(s, static_cast<std::uint32_t>(height), 4);
  Put(s, 1, 2);
  Put(s, 24, 2);
  Put(s, 0, 4);
  Put(s, static_cast<std::uint32_t>(rowBytes * height), 4);
  Put(s, 2835, 4);
  Put(s, 2835, 4);
  Put(s, 0, 4);
  Put(s, 0, 4);
  for (int row = height - 1; row >= 0; --row) {
    std::string line;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixel(x, row);
      line += static_cast<char>(rgb & 0xFF);
      line += static_cast<char>((rgb >> 8) & 0xFF);
      line += static_cast<char>((rgb >> 16) & 0xFF);
    }
    line.resize(static_cast<std::size_t>(rowBytes), '\0');
    s += line;
  }
  return s;
}

PlayedMetafile PlayMetafile(const std::vector<std::uint8_t>& bytes) {
  PlayedMetafile played;
  if (bytes.size() < 18 || bytes.size() % 2 != 0) throw std::runtime_error("too short or odd length");
  Reader header(bytes, 0, 18);
  if (header.U16() != 1) throw std::runtime_error("not a memory metafile");
  if (header.U16() != 9) throw std::runtime_error("header size is not 9 words");
  if (header.U16() != 0x0300) throw std::runtime_error("version is not 0x0300");
  const std::uint32_t sizeWords = header.U32();
  if (sizeWords * 2ull != bytes.size()) throw std::runtime_error("header size does not match the bytes");
  const std::uint16_t objectCount = header.U16();
  const std::uint32_t maxRecord = header.U32();
  if (header.U16() != 0) throw std::runtime_error("number of members is not 0");

  struct Object {
    bool pen = false;
    std::uint32_t colour = 0;
  };
  std::map<int, Object> objects;
  int pen = -1;
  int brush = -1;
  std::pair<int, int> position{0, 0};
  std::uint32_t largest = 0;
  bool ended = false;
  std::size_t at = 18;
  while (at < bytes.size()) {
    if (ended) throw std::runtime_error("records after the end record");
    Reader head(bytes, at, bytes.size());
    const std::uint32_t words = head.U32();
    const std::uint16_t function = head.U16();
    if (words < 3 || at + words * 2ull > bytes.size()) throw std::runtime_error("record size out of range");
    largest = std::max(largest, words);
    Reader r(bytes, head.At(), at + words * 2ull);
    played.functions.push_back(function);
    auto selected = [&](int index, bool wantPen) {
      const auto found = objects.find(index);
      if (found == objects.end() || found->second.pen != wantPen) {
        throw std::runtime_error(std::string("no ") + (wantPen ? "pen" : "brush") + " selected");
      }
      return found->second.colour;
    };
    auto create = [&](Object object) {
      int index = 0;
      while (objects.count(index) != 0) ++index;
      if (index >= objectCount) throw std::runtime_error("more objects than the header allows");
      objects[index] = object;
    };
    switch (function) {
      case kMetaEof:
        ended = true;
        break;
      case kMetaSetMapMode:
        played.mapMode = r.U16();
        break;
      case kMetaSetStretchBltMode:
        played.stretchMode = r.U16();
        break;
      case kMetaSetWindowOrg:
        played.windowOrigin.second = r.I16();
        played.windowOrigin.first = r.I16();
        break;
      case kMetaSetWindowExt:
        played.windowExtent.second = r.I16();
        played.windowExtent.first = r.I16();
        break;
      case kMetaStretchDib: {
        played.rasterOperation = r.U32();
        if (r.U16() != 0) throw std::runtime_error("palette-index colours in the picture");
        const int srcHeight = r.I16(), srcWidth = r.I16(), ySrc = r.I16(), xSrc = r.I16();
        const int destHeight = r.I16(), destWidth = r.I16(), yDest = r.I16(), xDest = r.I16();
        played.stretchSource = {xSrc, ySrc, srcWidth, srcHeight};
        played.stretchDestination = {xDest, yDest, destWidth, destHeight};
        played.dib.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.At()),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + words * 2ull));
        break;
      }
      case kMetaCreatePenIndirect: {
        if (r.U16() != 0) throw std::runtime_error("pen is not solid");
        if (r.I16() != 1) throw std::runtime_error("pen is not 1 pixel wide");
        r.I16();
        create({true, r.Colour()});
        break;
      }
      case kMetaCreateBrushIndirect: {
        if (r.U16() != 0) throw std::runtime_error("brush is not solid");
        const std::uint32_t colour = r.Colour();
        r.U16();
        create({false, colour});
        break;
      }
      case kMetaSelectObject: {
        const int index = r.U16();
        const auto found = objects.find(index);
        if (found == objects.end()) throw std::runtime_error("selects a missing object");
        (found->second.pen ? pen : brush) = index;
        break;
      }
      case kMetaDeleteObject: {
        const int index = r.U16();
        if (objects.erase(index) == 0) throw std::runtime_error("deletes a missing object");
        if (pen == index) pen = -1;
        if (brush == index) brush = -1;
        break;
      }
      case kMetaMoveTo:
        position.second = r.I16();
        position.first = r.I16();
        break;
      case kMetaLineTo: {
        PlayedMetafile::Line line;
        line.pen = selected(pen, true);
        line.from = position;
        line.to.second = r.I16();
        line.to.first = r.I16();
        position = line.to;
        played.lines.push_back(line);
        break;
      }
      case kMetaPolygon: {
        PlayedMetafile::Polygon polygon;
        polygon.pen = selected(pen, true);
        polygon.brush = selected(brush, false);
        const int count = r.I16();
        if (count < 3) throw std::runtime_error("polygon of fewer than 3 points");
        for (int i = 0; i < count; ++i) {
          const int x = r.I16();
          polygon.points.emplace_back(x, r.I16());
        }
        played.polygons.push_back(polygon);
        break;
      }
      default:
        throw std::runtime_error("unknown record function " + std::to_string(function));
    }
    if (function != kMetaStretchDib && r.Left() != 0)
      throw std::runtime_error("record longer than its fields");
    at += words * 2ull;
  }
  if (!ended) throw std::runtime_error("no end record");
  if (largest != maxRecord) throw std::runtime_error("largest record size differs from the header's");
  played.objectsAtEnd = static_cast<int>(objects.size());
  return played;
}

bool WriteRecord(Log& log, FrontEnd& person, const ExportRecord& record) {
  OldEntries oldEntries = OldEntries::Keep;
  if (const std::optional<Question> question = log.OldEntriesQuestion()) {
    const MessageAnswer answer =
        person.Ask(question->notice.text, question->notice.caption, question->notice.icon, question->buttons,
                   question->defaultAnswer);
    if (answer == MessageAnswer::Cancel) return false;
    if (answer == MessageAnswer::Yes) oldEntries = OldEntries::Delete;
  }
  ExportBatch batch;
  log.AddRecord(batch, record);
  const ExportOutcome outcome = log.Write(batch, oldEntries);
  if (!outcome.written) person.Show(outcome.warning);
  return outcome.written;
}

bool WritePicture(Log& log, FrontEnd& person, const DibImage& dib, const TriangleFile* illustration,
                  bool flashing) {
  ExportBatch batch;
  if (!log.AddPicture(batch, dib, illustration, flashing)) return false;
  const ExportOutcome outcome = log.Write(batch);
  if (!outcome.written) person.Show(outcome.warning);
  return outcome.written;
}

}  // namespace quendalrix::testing
