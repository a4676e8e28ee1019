#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/front_end.h"
#include "core/export/export_record.h"
#include "core/export/log.h"
#include "core/pictures/dib_file.h"
#include "settings/settings_fixture.h"

namespace quendalrix::testing {

// Settings on the small data sets (with two sitting dimensions added, one without clothing and one that
// takes none), Stature selected, clothing and slump on both adult sides, and records to export.
class ExportTest : public SettingsTest {
 protected:
  ExportTest();

  // A Measurements FROM percentiles record of Stature, with the assumptions of the current dimension.
  FromRecord MakeFromRecord() const;
  ToRecord MakeToRecord() const;
  // Hand breadth among the people at the 99th percentile of Stature.
  ConnectedRecord MakeConnectedRecord() const;
  DesignRecord MakeDesignRecord() const;
  // The clothing and slump of the settings' Smallest or Largest User for a dimension.
  RecordAssumptions Assumptions(const Measurement& dimension, bool largest) const;
  // The settings' export format and the defaults of the other options.
  void UseFormat(std::int32_t format);
  std::string ReadFile(const std::string& path) const;

  std::unique_ptr<Settings> settings;
};

// Fields of a comma-separated file as a standard reader sees them: quoted fields may hold commas, quotes
// (doubled) and line ends; records end in CRLF or LF. Throws std::runtime_error on malformed quoting.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

// Checks that an RTF text is one balanced group (escaped braces aside); returns what is wrong, or "".
std::string RtfStructureProblem(const std::string& text);

// A 24-bit bottom-up .bmp file of `width` x `height` whose pixel (x, y) has the colour pixel(x, y).
std::string BmpFile(int width, int height, std::uint32_t (*pixel)(int x, int y));

// What a metafile draws, as a player sees it: every record checked, objects tracked in the handle table.
struct PlayedMetafile {
  struct Polygon {
    std::uint32_t pen = 0;  // 0x00RRGGBB
    std::uint32_t brush = 0;
    std::vector<std::pair<int, int>> points;
  };
  struct Line {
    std::uint32_t pen = 0;
    std::pair<int, int> from, to;
  };
  std::vector<std::uint16_t> functions;
  int mapMode = -1;
  std::pair<int, int> windowOrigin{-1, -1};
  std::pair<int, int> windowExtent{-1, -1};
  int stretchMode = -1;
  // The stretched picture: destination and source rectangles (x, y, width, height) and its DIB bytes.
  std::vector<int> stretchDestination;
  std::vector<int> stretchSource;
  std::uint32_t rasterOperation = 0;
  std::vector<std::uint8_t> dib;
  std::vector<Polygon> polygons;
  std::vector<Line> lines;
  int objectsAtEnd = 0;
};
// Plays a standard metafile (no placeable header); throws std::runtime_error naming the first fault
// (sizes that do not add up, a record cut short, an unknown record, a bad object index).
PlayedMetafile PlayMetafile(const std::vector<std::uint8_t>& bytes);

// A window's export, with `person` answering the question about old entries and shown the warning of a
// failure: the record (or the picture) written all or nothing. False when nothing was written.
bool WriteRecord(Log& log, FrontEnd& person, const ExportRecord& record);
bool WritePicture(Log& log, FrontEnd& person, const DibImage& dib, const TriangleFile* illustration,
                  bool flashing = false);

}  // namespace quendalrix::testing
