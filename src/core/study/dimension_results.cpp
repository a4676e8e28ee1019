/*
 * Calculates the measurement at a percentile, or the percentile of a typed measurement, for one
 * dimension and group. Typed text is converted on entry, the arithmetic runs in millimetres or
 * kilograms, and display units return only in formatted text. SideValue and ConnectedValue both
 * pass their measurement through AdjustedTotal and then add the optional item. BuildAdjustmentRows
 * and AssumptionsOf describe the same slump and clothing for the window and for records, so a
 * change to what applies has to be made in all three places. Nothing is kept between calls.
 */
#include "core/study/dimension_results.h"

#include <cmath>
#include <cstdio>

#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix {

namespace {

// A typed value in the units on display, in millimetres or kilograms.
float TypedValueInStoredUnits(std::string_view text, bool metric, bool isLength, bool infant = false) {
  const auto value = static_cast<float>(ParseLeadingNumber(text));
  // Tenths of a pound keep their precision; whole pounds round to whole kilograms.
  if (infant && !isLength && !metric) return value * (1.0f / 2.2f);
  // The final false asks ConvertUnits for metric output; ConvertOptionalValueText passes true
  // there to get imperial.
  return metric ? value : ConvertUnits(value, isLength, false);
}

std::string SlumpCell(const UserSide& side, bool metric) {
  // The sign is turned because a slump shortens the total: a slumpValue of 40 is shown as -40, as
  // SlumpChange reports it.
  return side.slumped == 1 ? FormatMeasurement(-static_cast<float>(side.slumpValue), metric, true) : "0";
}

float SlumpChange(const UserSide& side) {
  return side.slumped == 1 ? -static_cast<float>(side.slumpValue) : 0.0f;
}

std::string ClothingCell(float multiplier, float thickness, bool metric) {
  // Clothing thicknesses are always lengths, whatever the dimension.
  return std::to_string(static_cast<int>(multiplier)) + "x" + FormatMeasurement(thickness, metric, true);
}

}  // namespace

// The slump takes the first row, and clothing fills what is left in index order. The three rows
// limit only this listing; AdjustedTotal goes through all the items by itself.
AdjustmentRows BuildAdjustmentRows(const ClothingNames& names, const UserSide& smallest,
                                   const UserSide& largest, bool metric, const Measurement& dimension,
                                   bool showNoAdjustment) {
  AdjustmentRows rows;
  std::size_t used = 0;
  // The row appears whenever the dimension takes a slump, even if neither User is slumped; both
  // cells then read "0".
  if (dimension.slumpApplies != 0) {
    rows[used++] = {"Sitting Slump", SlumpCell(smallest, metric), SlumpCell(largest, metric),
                    SlumpChange(smallest), SlumpChange(largest)};
  }
  if (showNoAdjustment && dimension.noAdjustments) {
    if (used < rows.size()) rows[used++].label = "No adjustment";
  } else {
    for (int i = 0; i < kAdjustmentCount && used < rows.size(); ++i) {
      // The names, the presence flags, the multipliers and each User's thicknesses are parallel
      // arrays, so one index must mean the same item in all of them.
      if (!dimension.adjustmentPresent[i]) continue;
      const float multiplier = dimension.adjustments[i];
      // The cell keeps multiplier and thickness apart while the change is their product: 2 layers
      // of 10 mm read "2x" and the thickness, and add 20.
      rows[used++] = {names[i], ClothingCell(multiplier, smallest.adjustments[i], metric),
                      ClothingCell(multiplier, largest.adjustments[i], metric),
                      multiplier * smallest.adjustments[i], multiplier * largest.adjustments[i]};
    }
  }
  if (used == 0) rows[0].label = " (none)";
  return rows;
}

// Slump is recorded as a positive amount here, unlike the negative change in the rows. It is 0 for
// a User who is not slumped, and is left at its default when the dimension takes no slump.
RecordAssumptions AssumptionsOf(const ClothingNames& names, const UserSide& side,
                                const Measurement& dimension) {
  RecordAssumptions assumptions;
  assumptions.noAdjustments = dimension.noAdjustments;
  for (int i = 0; i < kAdjustmentCount; ++i) {
    if (dimension.adjustmentPresent[i]) {
      assumptions.clothing.push_back({names[i], dimension.adjustments[i], side.adjustments[i]});
    }
  }
  if (dimension.slumpApplies != 0) {
    assumptions.slump = side.slumped == 1 ? static_cast<float>(side.slumpValue) : 0.0f;
  }
  return assumptions;
}

namespace {

// Subtracts the slump and adds the clothing that applies to the dimension.
float AdjustedTotal(float value, const UserSide& side, const Measurement& dimension) {
  // The slumped field works as a factor, so it must be 0 or 1 to agree with the rows, which test
  // for 1. For example, 900 with a slump of 40 and two layers of 10 gives 900 - 40 + 20 = 880.
  float total = value - static_cast<float>(side.slumpValue) * static_cast<float>(side.slumped) *
                            (dimension.slumpApplies != 0 ? 1.0f : 0.0f);
  for (int i = 0; i < kAdjustmentCount; ++i) {
    if (dimension.adjustmentPresent[i]) total += dimension.adjustments[i] * side.adjustments[i];
  }
  return total;
}

}  // namespace

std::string GroupText(const Population* group) {
  if (group == nullptr) return "";
  return group->name + " " + group->age;
}

// Uses the same conversion as SideValue, without the infant rule, so the figure reported for the
// item equals what the total contains.
float OptionalValueInStoredUnits(std::string_view text, bool metric, bool isLength) {
  return TypedValueInStoredUnits(text, metric, isLength);
}

std::optional<SideResult> SideValue(const UserSide& side, const Measurement& dimension, bool metric,
                                    std::string_view optionalText) {
  if (side.population == nullptr || !IsDimensionAvailable(dimension, *side.population)) return std::nullopt;
  const std::optional<float> value =
      GroupValueAtPercentile(*side.population, dimension, side.percentile, ToleranceMode::Graded);
  if (!value) return std::nullopt;
  // The measurement stays as the group gives it; only the total carries the adjustments and, on
  // the next line, the optional item.
  SideResult result{*value, AdjustedTotal(*value, side, dimension)};
  result.total += TypedValueInStoredUnits(optionalText, metric, !dimension.IsMass());
  return result;
}

bool IsValidOptionalValueText(std::string_view text, bool metric) {
  // The sign counts towards the length: "-1234" fits in five characters and "-12345" does not. The
  // imperial limit also counts the sign, which is removed only for the number check.
  if (metric) return text.size() <= 5 && IsSignedInteger(text);
  return text.size() <= 6 && IsPointNumber(WithoutSign(text));
}

std::string ConvertOptionalValueText(std::string_view text, bool isLength, bool metric) {
  // The text is still in the old units here, while metric already names the new ones.
  float value = static_cast<float>(ParseLeadingNumber(text));
  if (value != 0.0f) value = ConvertUnits(value, isLength, !metric);
  char converted[32];
  // Casting and truncating both cut towards zero, so half a unit is added in the direction of the
  // sign first. That rounds -2.6 through -3.1 to -3, and 2.6 to 3.
  const bool nonNegative = value >= 0.0f;
  if (metric || !isLength) {
    std::snprintf(converted, sizeof converted, "%01i",
                  static_cast<int>(std::trunc(nonNegative ? value + 0.5f : value - 0.5f)));
  } else {
    // Inches are rounded in tenths: 1.26 becomes 12.6, then 13.1, is cut to 13 and gives 1.3.
    const float tenths = std::trunc(nonNegative ? value * 10.0f + 0.5f : value * 10.0f - 0.5f);
    return FixedText(tenths / 10.0f, 1);
  }
  return converted;
}

PercentileAnswer PercentileOfValue(const Population* group, const Measurement& dimension, bool metric,
                                   bool infant, std::string_view measurementText) {
  // Nothing typed is no question; a small typed value is one even where it rounds to 0 in storage units.
  if (ParseLeadingNumber(measurementText) == 0.0) return {"", true, std::nullopt};
  const float value = TypedValueInStoredUnits(measurementText, metric, !dimension.IsMass(), infant);
  // Checked after the empty case, so without a group an untouched field still answers with empty
  // text and not "n/a".
  if (group == nullptr || !IsDimensionAvailable(dimension, *group)) return {"n/a", false, std::nullopt};
  const float percentile = GroupPercentileOfValue(*group, dimension, value);
  return {FormatFoundPercentile(percentile), true, percentile};
}

float GroupStandardDeviation(const Measurement& dimension, const Population& group) {
  const MultiplePopulation* composite = AsComposite(group);
  if (composite == nullptr) return dimension.SdAt(group.column);
  float sd = 0.0f;
  for (const MultiPop& c : composite->Constituents()) {
    // Proportions are percentages, hence the 0.01: 60 parts of 50 and 40 parts of 60 give 30 + 24
    // = 54. The call recurses, so a constituent may itself be a composite.
    sd += static_cast<float>(c.proportion) * GroupStandardDeviation(dimension, c.Group()) * 0.01f;
  }
  return sd;
}

std::optional<SideResult> ConnectedValue(const ConnectedInputs& in) {
  if (in.primary == nullptr || in.connected == nullptr || in.side == nullptr ||
      in.side->population == nullptr) {
    return std::nullopt;
  }
  const Population& group = *in.side->population;
  const Measurement& x = *in.primary;
  const Measurement& y = *in.connected;
  if (!IsDimensionAvailable(x, group) || !IsDimensionAvailable(y, group)) return std::nullopt;
  // Written as a negated comparison so that NaN is refused along with zero and negative
  // percentiles.
  if (!(in.primaryPercentile > 0.0f)) return std::nullopt;
  const std::optional<float> xp =
      GroupValueAtPercentile(group, x, in.primaryPercentile, ToleranceMode::Fixed);
  if (!xp) return std::nullopt;
  const float sX = GroupStandardDeviation(x, group);
  const float sY = GroupStandardDeviation(y, group);
  // The 50th percentiles serve as the means of X and Y in the regression below.
  const std::optional<float> mX = GroupValueAtPercentile(group, x, 50.0f, ToleranceMode::Fixed);
  const std::optional<float> mY = GroupValueAtPercentile(group, y, 50.0f, ToleranceMode::Fixed);
  if (!mX || !mY || !in.correlation) return std::nullopt;
  // A group without spread in X says nothing about Y at a percentile of X.
  if (!(sX > 0.0f)) return std::nullopt;
  const double r = *in.correlation;

  const float distance = *xp - *mX;
  // The regression line of Y on X. With X 60 above its median, r 0.5, sX 60, sY 30 and a Y median
  // of 600, m is 60 * 0.5 * 0.5 + 600 = 615.
  const float m = distance * static_cast<float>(r) * (sY / sX) + *mY;
  const auto unexplained = static_cast<float>((1.0 - r * r) * 999.0 * 0.001002004008016032);
  // The spread left in Y once X is known shrinks as r nears 1 or -1 and grows with the distance
  // from the median of X. The figures above give about 26. The max keeps the root real if r lies
  // slightly outside -1 to 1, and the division relies on the earlier check of sX.
  const float s =
      sY * std::sqrt(std::max(0.0f, unexplained) * (1.0f + distance * distance / (999.0f * sX * sX)));
  // A composite draws on its constituents and has no single column to name, so -1 is passed
  // instead.
  const float z = ZAtPercentile(in.sidePercentile, group.sexCode, y, group.MaleShare(),
                                AsComposite(group) == nullptr ? group.column : -1);

  SideResult result;
  if (m != 0.0f) result.measurement = m + s * z;
  // Slump and clothing are those of Y, the dimension being answered, and not those of X.
  result.total = AdjustedTotal(result.measurement, *in.side, y) +
                 TypedValueInStoredUnits(in.optionalText, in.metric, !y.IsMass());
  return result;
}

}  // namespace quendalrix
