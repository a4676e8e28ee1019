#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quendalrix {

struct DibImage;

// Capacities of the record texts, terminator included, as the calculation windows fill them.
inline constexpr std::size_t kLogNameSize = 255;
inline constexpr std::size_t kLogFigureSize = 10;

// A clothing item that a User's total includes: its caption, the layers the dimension takes and the
// thickness of one, in millimetres.
struct RecordClothing {
  std::string name;
  float factor = 0.0f;
  float thickness = 0.0f;
};

// What one User's total assumes besides the optional item, for the record's assumptions block.
struct RecordAssumptions {
  bool noAdjustments = false;            // the dimension takes no clothing
  std::vector<RecordClothing> clothing;  // the items the dimension takes
  std::optional<float> slump;            // millimetres, when the dimension slumps (0 for an upright User)
};

// One User of a FROM or Connected record.
struct RecordUser {
  std::string group;  // "name age"
  // FROM: the dimension percentile; Connected: the percentile in the connected dimension.
  float percentile = 0.0f;
  std::optional<float> total;  // millimetres or kilograms; none where the window shows "n/a"
  float optionalValue = 0.0f;  // the optional item, in millimetres or kilograms
  RecordAssumptions assumptions;
};

// The units a record's figures are written in.
struct RecordUnits {
  bool metric = true;
  bool isLength = true;  // false for "Weight"
  bool infant = false;   // infant masses are written to a tenth
};

// Measurements FROM percentiles.
struct FromRecord {
  std::string dimension;
  RecordUnits units;
  RecordUser smallest;
  RecordUser largest;
  std::string optionalItem;  // caption of the optional item
  // Lines that follow the record's own: how its figures were made.
  std::vector<std::string> notes;
};

// Measurements TO percentiles.
struct ToRecord {
  std::string dimension;
  std::string group;
  std::string person;       // the person's name; may be empty
  std::string measurement;  // as given, in the units on display
  // The group's percentile of the measurement; none when no measurement was given.
  std::optional<float> percentile;
  RecordUnits units;
  std::vector<std::string> notes;
};

// Connected dimension: the range of a second dimension among the people at a percentile of the first.
struct ConnectedRecord {
  std::string dimension;  // the first dimension
  std::string connected;  // the second, whose figures these are
  float primaryPercentile = 0.0f;
  RecordUnits units;  // of the connected dimension
  RecordUser smallest;
  RecordUser largest;
  std::string optionalItem;
  std::vector<std::string> notes;
};

// One dimension of a design and the percentile chosen or found for it.
struct ExportDimension {
  std::string name;
  float percentile = 0.0f;
};

// Design percentiles.
struct DesignRecord {
  std::string group;
  std::string correlationTable;  // its description
  std::vector<ExportDimension> smallDimensions;
  std::vector<ExportDimension> largeDimensions;
  // The Lower and Upper Design Percentiles, in percent; none for a side not calculated.
  std::optional<double> lowerPercentile;
  std::optional<double> upperPercentile;
  // Limit effects, method, trace.
  std::vector<std::string> notes;
  // The design plotted over its two most binding dimensions, for the export file; may be null.
  std::shared_ptr<const DibImage> picture;
};

// One exported result; the writer lays it out by its question.
using ExportRecord = std::variant<FromRecord, ToRecord, ConnectedRecord, DesignRecord>;

}  // namespace quendalrix
