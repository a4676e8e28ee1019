#pragma once

#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/export/export_record.h"
#include "core/study/study_figure.h"

namespace quendalrix {

class Population;
class Settings;
struct Measurement;

// Measurements TO percentiles: the percentile of a measurement in a User Group.
struct ToRequest {
  const Measurement* dimension = nullptr;
  const Population* group = nullptr;
  bool metric = true;
  bool infant = false;      // infant masses may be typed to a tenth
  std::string measurement;  // as typed, in the units on display
  std::string person;       // the person's name, for the record
  std::string systemFolder;
};

struct ToReport {
  std::string dimension;
  std::string group;  // "name age"
  std::string person;
  RecordUnits units;
  Figure measurement;  // as typed
  // The tabulated percentile (0.01 or 99.99 with a bound); stored holds the group's own. Its text is ""
  // when no measurement was typed, "n/a" when the group has no data, else "<0.01", ">99.99" or "80".
  Figure percentile;
  char bound = 0;         // '<' or '>' when the percentile lies beyond its figure
  bool available = true;  // false for "n/a"
  std::vector<std::string> recordNotes;
};

Result<ToReport> RunToStudy(const ToRequest& request);
// The request for the settings' current dimension and the Largest User's group.
ToRequest ToRequestOf(const Settings& settings, std::string measurement, std::string person = {});
ToRecord RecordOf(const ToReport& report);

}  // namespace quendalrix
