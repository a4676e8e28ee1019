#pragma once

#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/export/export_record.h"
#include "core/settings/user_side.h"
#include "core/study/dimension_results.h"
#include "core/study/study_figure.h"

namespace quendalrix {

class Settings;
struct Measurement;

// Measurements FROM percentiles: what the Smallest and the Largest User measure in a dimension at their
// percentiles, and their totals after slump, clothing and the optional item.
struct FromRequest {
  const Measurement* dimension = nullptr;
  ClothingNames clothingNames;
  // Group, percentile, clothing and slump of each User.
  UserSide smallest;
  UserSide largest;
  bool metric = true;
  bool infant = false;  // infant masses are shown to a tenth
  OptionalItem optional;
  std::string systemFolder;  // the data folder, whose version the record names
};

// One User's figures.
struct FromUser {
  std::string user;   // "Smallest User"
  std::string group;  // "name age"
  Figure percentile;  // "97th"
  Figure measurement;
  Figure optionalValue;  // the optional item as typed; its value is what the total adds
  Figure total;
  RecordAssumptions assumptions;  // the clothing and slump that the total includes
  SampleFigures sample;           // the people behind the figures; empty where the group has no data
};

struct FromReport {
  std::string dimension;
  RecordUnits units;
  std::string unit;  // "mm", "Kg", "in" or "lbs"
  FromUser smallest;
  FromUser largest;
  AdjustmentRows adjustments;  // the rows under the results
  std::string optionalName;
  std::string notes;  // the dimension's notes and the sample notes, as the window shows them
  std::vector<std::string> recordNotes;  // the data set line and the sample lines
};

Result<FromReport> RunFromStudy(const FromRequest& request);
// The request for the settings' current dimension and Users.
FromRequest FromRequestOf(const Settings& settings, OptionalItem optional = {});
FromRecord RecordOf(const FromReport& report);

}  // namespace quendalrix
