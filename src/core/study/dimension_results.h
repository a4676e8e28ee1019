#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quendalrix {

class Population;
class Settings;
struct LogData;
struct Measurement;
struct UserSide;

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

// "name age": how a User Group is shown beside the results and in exported records.
std::string GroupText(const Population* group);

// ---- Measurements FROM percentiles ----

// The current dimension for the current Largest (or Smallest) User; nothing when the group has no data.
// The optional text is in the units on display.
std::optional<SideResult> ComputeSide(const Settings& settings, bool largest, std::string_view optionalText);
// The slump row, then the clothing items that apply, at most three rows in all.
AdjustmentRows FillAdjustmentRows(const Settings& settings);
// An optional item's value as it may be typed: signed whole numbers of up to 5 characters in metric units;
// signed numbers with one decimal point of up to 6 characters in imperial units.
bool IsValidOptionalValueText(std::string_view text, bool metric);
// The optional item's typed values (in the units on display) into an exported record, in millimetres or
// kilograms like the adjustments beside them, so that the record shows the figures the window shows.
// The record's isLength must be set.
void SetOptionalValues(LogData& record, std::string_view smallestText, std::string_view largestText,
                       bool metric);
// The optional item's text after the units were switched (metric is the new setting).
std::string ConvertOptionalValueText(std::string_view text, bool isLength, bool metric);

// ---- Measurements TO percentiles ----

struct PercentileAnswer {
  std::string text;                 // empty, "n/a", "<0.01", ">99.99" or a tabulated percentile
  bool success = true;              // false only for "n/a"
  std::optional<float> percentile;  // the group's percentile of the value, before "<0.01" or ">99.99"
};

// The percentile of a typed measurement (in the units on display) in the current Largest User's group.
PercentileAnswer ComputePercentile(const Settings& settings, std::string_view measurementText);

// ---- Connected dimension ----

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
// The slump row and the clothing items that apply to Y, at most three rows in all.
AdjustmentRows ConnectedAdjustmentRows(const Settings& settings, const Measurement& connected);

}  // namespace quendalrix
