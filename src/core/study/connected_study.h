#pragma once

#include <optional>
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

// Connected dimension: the range of a second dimension Y among the people who are a given percentile in a
// first dimension X, for the Smallest and the Largest User.
struct ConnectedRequest {
  const Measurement* primary = nullptr;    // X
  const Measurement* connected = nullptr;  // Y
  ClothingNames clothingNames;
  // Group, clothing and slump of each User; their percentile is the one in Y.
  UserSide smallest;
  UserSide largest;
  float primaryPercentile = 0.0f;  // in X
  // r of X and Y in the Largest User's correlation table; none when the table has no coefficient.
  std::optional<double> correlation;
  bool metric = true;
  bool infant = false;
  OptionalItem optional;
  std::string systemFolder;
};

struct ConnectedUser {
  std::string user;   // "Smallest User"
  Figure percentile;  // in Y, without suffix: "95"
  Figure value;       // Y among the people at X's percentile
  Figure optionalValue;
  Figure total;
  RecordAssumptions assumptions;
};

struct ConnectedReport {
  std::string dimension;     // X
  std::string connected;     // Y
  std::string group;         // the Largest User's, "name age"
  Figure primaryPercentile;  // "97th"
  RecordUnits units;         // of Y
  std::string unit;
  ConnectedUser smallest;
  ConnectedUser largest;
  AdjustmentRows adjustments;  // the slump row and the clothing items that apply to Y
  std::string optionalName;
  std::optional<double> correlation;
  std::vector<std::string> recordNotes;
};

Result<ConnectedReport> RunConnectedStudy(const ConnectedRequest& request);
// The request on the settings: X is the current dimension; the Users' percentiles in Y are theirs in the
// settings until the caller sets them.
ConnectedRequest ConnectedRequestOf(const Settings& settings, const Measurement& connected,
                                    float primaryPercentile, std::optional<double> correlation,
                                    OptionalItem optional = {});
ConnectedRecord RecordOf(const ConnectedReport& report);

}  // namespace quendalrix
