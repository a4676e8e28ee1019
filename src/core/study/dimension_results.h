#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/measurement.h"
#include "core/export/export_record.h"
#include "core/settings/user_side.h"

namespace quendalrix {

class Population;

// One side's answer in millimetres or kilograms: the measurement at the percentile, and the total after
// slump, clothing and the optional item.
struct SideResult {
  float measurement = 0.0f;
  float total = 0.0f;
};

// One of the three adjustment rows under the results.
struct AdjustmentRow {
  std::string label;
  std::string smallest;
  std::string largest;
  // What the row adds to each side's total, in millimetres; none on a row without figures.
  std::optional<float> smallestChange;
  std::optional<float> largestChange;
};
using AdjustmentRows = std::array<AdjustmentRow, 3>;

// The clothing items' captions of a data set.
using ClothingNames = std::array<std::string, kAdjustmentCount>;

// "name age": how a User Group is shown beside the results and in exported records.
std::string GroupText(const Population* group);

// What the studies below are made of; the studies (from_study.h, to_study.h, connected_study.h) put them
// together for a question.

// One User's measurement of the dimension at the User's percentile, and the total after slump, clothing
// and the optional item; nothing when the group has no data. The optional text is in the units on display.
std::optional<SideResult> SideValue(const UserSide& side, const Measurement& dimension, bool metric,
                                    std::string_view optionalText);
// The rows under the results: the slump row, then the clothing items that apply, at most three rows in all;
// `showNoAdjustment` puts "No adjustment" in place of the items of a dimension that takes none.
AdjustmentRows BuildAdjustmentRows(const ClothingNames& names, const UserSide& smallest,
                                   const UserSide& largest, bool metric, const Measurement& dimension,
                                   bool showNoAdjustment);
// The clothing and slump that one User's total of the dimension includes, as records list them.
RecordAssumptions AssumptionsOf(const ClothingNames& names, const UserSide& side,
                                const Measurement& dimension);
// An optional item's value as it may be typed: signed whole numbers of up to 5 characters in metric units;
// signed numbers with one decimal point of up to 6 characters in imperial units.
bool IsValidOptionalValueText(std::string_view text, bool metric);
// An optional item's typed value (in the units on display) in millimetres or kilograms.
float OptionalValueInStoredUnits(std::string_view text, bool metric, bool isLength);
// The optional item's text after the units were switched (metric is the new setting).
std::string ConvertOptionalValueText(std::string_view text, bool isLength, bool metric);

struct PercentileAnswer {
  std::string text;                 // empty, "n/a", "<0.01", ">99.99" or a tabulated percentile
  bool success = true;              // false only for "n/a"
  std::optional<float> percentile;  // the group's percentile of the value, before "<0.01" or ">99.99"
};

// The percentile of a typed measurement (in the units on display) in a group.
PercentileAnswer PercentileOfValue(const Population* group, const Measurement& dimension, bool metric,
                                   bool infant, std::string_view measurementText);

// A proportion-weighted average of the constituents' standard deviations for a composite.
float GroupStandardDeviation(const Measurement& dimension, const Population& group);

struct ConnectedInputs {
  const Measurement* primary = nullptr;    // X, the current dimension
  const Measurement* connected = nullptr;  // Y
  const UserSide* side = nullptr;
  float primaryPercentile = 0.0f;  // p1, the percentile in X
  float sidePercentile = 0.0f;     // p2, the side's percentile in Y given X
  std::string_view optionalText;   // in the units on display
  bool metric = true;
  std::optional<double> correlation;  // r of X and Y; none when the table has no coefficient
};

// Y's value among the people at X's percentile, and its total; nothing when an input is missing.
std::optional<SideResult> ConnectedValue(const ConnectedInputs& inputs);

}  // namespace quendalrix
