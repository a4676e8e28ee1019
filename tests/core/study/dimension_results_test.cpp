/*
 * Checks the figures the dimension studies give for two Users against values worked out by hand
 * from the fixture's means and deviations. Small helpers turn the current settings into a study
 * request, run it and cut the report down to the part under test. Tests therefore change the
 * settings first, select a dimension and only then ask. Changes to the source data need a reload,
 * which also replaces the settings. Text checks and formatting are called directly, and the
 * connected value is computed from a set of inputs that each test alters.
 */
#include "core/study/dimension_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/study/connected_study.h"
#include "core/study/from_study.h"
#include "core/study/to_study.h"
#include "settings/settings_fixture.h"

namespace quendalrix {
namespace {

// Factory defaults of the fixture: the adult Smallest User is "UK Female 19-65 years" at the 1st percentile,
// slumped by 40 mm; the Largest User "UK Male 19-65 years" at the 99th, upright; no clothing.
class DimensionResultsTest : public testing::SettingsTest {
 protected:
  DimensionResultsTest() { settings = MakeSettings(); }
  Settings& Select(const char* dimension) {
    settings->SelectDimension(dimension);
    return *settings;
  }
  // Writes the fixture's changed sources and starts again on them.
  void Reload() {
    // The settings keep population pointers, so they go before the data is loaded again. The new
    // settings start from the defaults: a selection or clothing set before the reload is gone and
    // has to be set again.
    settings.reset();
    data.Write();
    LoadData();
    settings = MakeSettings();
  }
  std::unique_ptr<Settings> settings;
};

// The studies' answers on the settings' current dimension and Users, as the windows ask them.
std::optional<SideResult> ComputeSide(const Settings& settings, bool largest, const char* optional) {
  // The optional text goes to the asked side only; the other side's item stays as constructed.
  OptionalItem item;
  (largest ? item.largest : item.smallest) = optional;
  // The report is read without a check, so a dimension must be selected: without one the study
  // answers with an error instead of a report.
  const Result<FromReport> report = RunFromStudy(FromRequestOf(settings, item));
  const FromUser& user = largest ? report->largest : report->smallest;
  // The total decides for the whole side: without a stored total there is no answer, and with one
  // the measurement is taken to be there too.
  if (!user.total.stored) return std::nullopt;
  return SideResult{*user.measurement.stored, *user.total.stored};
}

AdjustmentRows FillAdjustmentRows(const Settings& settings) {
  return RunFromStudy(FromRequestOf(settings))->adjustments;
}

// Keeps the text and the availability apart, because they differ: an empty entry gives an empty
// text but still counts as available, while a group without data gives "n/a" and does not.
PercentileAnswer ComputePercentile(const Settings& settings, const char* measurement) {
  const Result<ToReport> report = RunToStudy(ToRequestOf(settings, measurement));
  return {report->percentile.text, report->available, report->percentile.stored};
}

// The rows need no coefficient, so none is passed, although a connected value could not be
// computed without one.
AdjustmentRows ConnectedAdjustmentRows(const Settings& settings, const Measurement& connected) {
  return RunConnectedStudy(ConnectedRequestOf(settings, connected, 50.0f, std::nullopt))->adjustments;
}

TEST_F(DimensionResultsTest, FactoryDefaultsGiveTotalsEqualToMeasurementsBarTheSlump) {
  struct Case {
    const char* dimension;
    float smallest, smallestTotal, largest, largestTotal;
  };
  // 2.326 standard deviations lie between the median and the 1st or 99th percentile: 1610 -
  // 144.212 = 1465.788 mm for the women. The float comparison allows only a few units in the last
  // place, so a finer factor such as 2.32635 would already fail, by about 0.02 mm.
  const float women1 = 1610.0f - 62.0f * 2.326f, men99 = 1740.0f + 70.0f * 2.326f;
  const float sittingWomen1 = 850.0f - 35.0f * 2.326f, sittingMen99 = 910.0f + 36.0f * 2.326f;
  const std::vector<Case> cases = {
      {"Stature", women1, women1, men99, men99},
      {"Sitting height", sittingWomen1, sittingWomen1 - 40.0f, sittingMen99, sittingMen99},
  };
  // "-0" and "+0" add nothing, so a difference between measurement and total can only come from
  // the slump. It applies to sitting height (768.59 - 40 = 728.59 mm) and leaves stature alone.
  for (const Case& c : cases) {
    Select(c.dimension);
    const auto smallest = ComputeSide(*settings, false, "-0");
    const auto largest = ComputeSide(*settings, true, "+0");
    ASSERT_TRUE(smallest && largest) << c.dimension;
    EXPECT_FLOAT_EQ(smallest->measurement, c.smallest) << c.dimension;
    EXPECT_FLOAT_EQ(smallest->total, c.smallestTotal) << c.dimension;
    EXPECT_FLOAT_EQ(largest->measurement, c.largest) << c.dimension;
    EXPECT_FLOAT_EQ(largest->total, c.largestTotal) << c.dimension;
  }
}

TEST_F(DimensionResultsTest, ClothingAndTheOptionalItemAddToTheTotal) {
  Select("Hand breadth");  // gloves count twice
  // The fifth figure is the gloves. Headwear (5) and shoes (7) are set as well, to show that a
  // hand dimension leaves them out: clothing adds 2 x 3 = 6 mm, not more.
  settings->CurrentLargest().adjustments = {5.0f, 7.0f, 0.0f, 0.0f, 3.0f};
  const auto metric = ComputeSide(*settings, true, "+12");
  ASSERT_TRUE(metric);
  EXPECT_FLOAT_EQ(metric->total, metric->measurement + 2.0f * 3.0f + 12.0f);

  settings->metricUnits = false;  // one inch is 25 mm, rounded
  // Only the typed item follows the units. The gloves stay in millimetres and still add 6.
  const auto imperial = ComputeSide(*settings, true, "1");
  ASSERT_TRUE(imperial);
  EXPECT_FLOAT_EQ(imperial->total, imperial->measurement + 6.0f + 25.0f);
  // Display divides by 25.4, not by the rounded inch of the optional item: 1234.5 / 25.4 = 48.6,
  // where 25 would show 49.4.
  EXPECT_EQ(FormatMeasurement(1234.5f, false, true), "48.6");
}

TEST_F(DimensionResultsTest, GroupWithoutDataHasNoResult) {
  Select("Sitting height");
  // One side's missing data must not take away the other side's figures. Having no population at
  // all, below, counts the same as a group without data.
  settings->CurrentLargest().population = &Group(false, "UK Boys", "8 years");
  EXPECT_FALSE(ComputeSide(*settings, true, "+0"));
  EXPECT_TRUE(ComputeSide(*settings, false, "-0"));
  settings->CurrentLargest().population = nullptr;
  EXPECT_FALSE(ComputeSide(*settings, true, "+0"));
}

TEST_F(DimensionResultsTest, AdjustmentRows) {
  // The five texts say how often each clothing item counts, in the order of the Users'
  // adjustments; an empty one leaves the item out.
  data.adults.dimensions[1].adjustments = {"1", "1", "2", "3", ""};  // sitting height: slump and four items
  Reload();
  // Set after the reload, which would have dropped it. Headwear at 10 mm counts once, hence "1x10"
  // and a change of 10.
  settings->CurrentSmallest().adjustments = {10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  struct Case {
    const char* dimension;
    AdjustmentRows rows;
  };
  // Each row's figures, and what it adds to each side's total (none on a row without figures).
  const AdjustmentRow none{"", "", "", std::nullopt, std::nullopt};
  // The slump takes the first row where it applies and pushes the clothing down. Unused rows are
  // compared too, so a leftover from another dimension would show.
  const std::vector<Case> cases = {
      {"Stature", {{{"Headwear", "1x10", "1x0", 10.0f, 0.0f}, {"Shoes", "1x0", "1x0", 0.0f, 0.0f}, none}}},
      {"Sitting height",
       {{{"Sitting Slump", "-40", "0", -40.0f, 0.0f},
         {"Headwear", "1x10", "1x0", 10.0f, 0.0f},
         {"Shoes", "1x0", "1x0", 0.0f, 0.0f}}}},
      {"Weight", {{{"No adjustment", "", "", std::nullopt, std::nullopt}, none, none}}},
      {"Hand breadth", {{{"Gloves", "2x0", "2x0", 0.0f, 0.0f}, none, none}}},
  };
  for (const Case& c : cases) {
    Select(c.dimension);
    const AdjustmentRows rows = FillAdjustmentRows(*settings);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].label, c.rows[i].label) << c.dimension << " row " << i;
      EXPECT_EQ(rows[i].smallest, c.rows[i].smallest) << c.dimension << " row " << i;
      EXPECT_EQ(rows[i].largest, c.rows[i].largest) << c.dimension << " row " << i;
      EXPECT_EQ(rows[i].smallestChange, c.rows[i].smallestChange) << c.dimension << " row " << i;
      EXPECT_EQ(rows[i].largestChange, c.rows[i].largestChange) << c.dimension << " row " << i;
    }
  }
  // All four items count in the total, though only two have a row.
  Select("Sitting height");
  // The item counts 1, 1, 2 and 3 times 1 mm each make 7 mm. The Largest User sits upright, so no
  // slump comes off.
  settings->CurrentLargest().adjustments = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
  const auto largest = ComputeSide(*settings, true, "0");
  ASSERT_TRUE(largest);
  EXPECT_FLOAT_EQ(largest->total, largest->measurement + 1.0f + 1.0f + 2.0f + 3.0f);

  // With its counts emptied, hand breadth has no item left to show, and the first row says so.
  data.adults.dimensions[3].adjustments = {"", "", "", "", ""};
  Reload();
  Select("Hand breadth");
  EXPECT_EQ(FillAdjustmentRows(*settings)[0].label, " (none)");
}

TEST_F(DimensionResultsTest, OptionalValueTexts) {
  struct Case {
    const char* text;
    bool metric, valid;
  };
  // Empty text is allowed, and so is one leading sign. Metric entries are whole numbers of up to
  // five digits; imperial ones may have a decimal point and reach six digits.
  const std::vector<Case> cases = {
      {"", true, true},      {"-12", true, true},     {"+0", true, true},      {"12a", true, false},
      {"12345", true, true}, {"123456", true, false}, {"123456", false, true}, {"1234567", false, false},
      {"1.5", true, false},  {"-1.5", false, true},   {"1.5.1", false, false}, {"a.5", false, false},
      {"+-1", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidOptionalValueText(c.text, c.metric), c.valid)
        << c.text << (c.metric ? " metric" : " imperial");
  }
  struct Conversion {
    const char* text;
    bool isLength, metric;
    const char* expected;
  };
  // The last flag is the unit system converted to. 25 mm becomes 1.0 in and 1.0 in becomes 25 mm
  // again, so switching units back and forth keeps the entry. Zero loses its sign.
  const std::vector<Conversion> conversions = {
      {"+0", true, false, "0.0"}, {"-0", true, true, "0"},     {"25", true, false, "1.0"},
      {"1.0", true, true, "25"},  {"70", false, false, "154"}, {"-50", true, false, "-2.0"},
  };
  for (const Conversion& c : conversions) {
    EXPECT_EQ(ConvertOptionalValueText(c.text, c.isLength, c.metric), c.expected) << c.text;
  }
}

TEST_F(DimensionResultsTest, PercentileOfATypedMeasurement) {
  Select("Stature");
  struct Case {
    const char* text;
    const char* expected;
    bool success;
  };
  // 1850 mm is 110 / 70 = 1.57 deviations above the men's mean, near the 94th percentile, yet the
  // answer is 90: the text gives a step below the value and does not interpolate. 100 and 9999 lie
  // beyond the ends of the scale and get a bound instead of a number.
  const std::vector<Case> cases = {
      {"1740", "50", true},   {"0", "", true},          {"", "", true},       {"abc", "", true},
      {"100", "<0.01", true}, {"9999", ">99.99", true}, {"1850", "90", true},
  };
  for (const Case& c : cases) {
    const PercentileAnswer answer = ComputePercentile(*settings, c.text);
    EXPECT_EQ(answer.text, c.expected) << c.text;
    EXPECT_EQ(answer.success, c.success) << c.text;
  }

  // Inches and pounds are converted to whole millimetres and kilograms first.
  Select("Weight");
  const std::string metric70 = ComputePercentile(*settings, "70").text;
  settings->metricUnits = false;
  EXPECT_EQ(ComputePercentile(*settings, "154").text, metric70);
  // 1 lb is less than half a kilogram: a percentile is still asked for, not an empty value.
  EXPECT_EQ(ComputePercentile(*settings, "1").text, "<0.01");
  // A typed zero stays an empty answer, unlike the 1 lb above, which only becomes zero through
  // rounding.
  EXPECT_EQ(ComputePercentile(*settings, "0").text, "");
  Select("Stature");
  // 70 in x 25.4 = 1778 mm, the metric entry compared below.
  const std::string inches70 = ComputePercentile(*settings, "70").text;
  settings->metricUnits = true;
  EXPECT_EQ(ComputePercentile(*settings, "1778").text, inches70);

  // The percentile is that of the Largest User's group, so replacing this group alone makes the
  // answer unavailable.
  settings->CurrentLargest().population = &Group(false, "UK Boys", "8 years");
  Select("Sitting height");
  const PercentileAnswer none = ComputePercentile(*settings, "700");
  EXPECT_EQ(none.text, "n/a");
  EXPECT_FALSE(none.success);
}

TEST_F(DimensionResultsTest, InfantMassesGoToATenth) {
  // The same "5.5" passes for an infant and fails for an adult, whose kilograms are whole.
  const struct {
    const char* text;
    bool metric, infant, valid;
  } texts[] = {
      {"5.5", true, true, true},    {"5.55", true, true, false}, {"12.1", false, true, true},
      {"123.4", false, true, true}, {"5.5", true, false, false}, {"6", true, true, true},
  };
  for (const auto& c : texts) {
    EXPECT_EQ(IsValidMeasurementText(c.text, c.metric, false, c.infant), c.valid)
        << c.text << " " << c.infant;
  }
  const struct {
    float kilograms;
    bool metric, infant;
    const char* shown;
  } shown[] = {
      {3.74f, true, true, "3.7"},
      {6.26f, true, true, "6.3"},
      {5.5f, false, true, "12.1"},
      {3.74f, true, false, "4"},
  };
  for (const auto& c : shown) EXPECT_EQ(FormatMeasurement(c.kilograms, c.metric, false, c.infant), c.shown);
  // Infant lengths stay whole millimetres.
  EXPECT_EQ(FormatMeasurement(612.4f, true, true, true), "612");

  // The fixture's infant Largest User weighs 7.0 kg on average: a tenth below is already below the median.
  settings->infantMode = true;
  Select("Weight");
  // The average itself gives 50. Just below it the answer falls to the next lower step, 10, so a
  // mass rounded to whole kilograms would be noticed.
  EXPECT_EQ(ComputePercentile(*settings, "7").text, "50");
  EXPECT_EQ(ComputePercentile(*settings, "6.9").text, "10");
  settings->metricUnits = false;
  EXPECT_EQ(ComputePercentile(*settings, "15.2").text, "10");  // 6.91 kg, not rounded to 7
}

TEST_F(DimensionResultsTest, MeasurementTexts) {
  struct Case {
    const char* text;
    bool metric, isLength, valid;
  };
  // Adult entries: millimetres are whole numbers of up to four digits, pounds are whole, and only
  // inches take decimals, at most two.
  const std::vector<Case> cases = {
      {"", true, true, true},         {"1778", true, true, true},    {"17780", true, true, false},
      {"12a", true, true, false},     {"12.5", true, true, false},   {"12.5", false, true, true},
      {"12.5", false, false, false},  {"154", false, false, true},   {"70.25", false, true, true},
      {"70.251", false, true, false}, {"1.2.3", false, true, false}, {"7.x", false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidMeasurementText(c.text, c.metric, c.isLength), c.valid) << c.text;
  }
}

class ConnectedValueTest : public DimensionResultsTest {
 protected:
  ConnectedValueTest() {
    Select("Stature");
    // The inputs point into the settings and the loaded data, so a test that reloads has to set
    // them again.
    inputs.primary = &settings->SelectedDimension();
    inputs.connected = &adults->FindDimension("Sitting height");
    inputs.side = &settings->CurrentLargest();  // UK Male: stature 1740 / 70, sitting height 910 / 36
    inputs.primaryPercentile = 97.5f;
    inputs.sidePercentile = 95.0f;
    inputs.optionalText = "+0";
    inputs.correlation = 0.0;
  }
  ConnectedInputs inputs;
};

TEST_F(ConnectedValueTest, UncorrelatedDimensionKeepsItsMedianWithAWiderSpread) {
  // X lies 1.96 x 70 = 137.2 mm from its mean, which widens the spread of Y from 36 to about 36.09
  // mm. At the 95th percentile that gives 969.36 mm instead of 969.22, a difference the tolerance
  // of 0.01 can tell.
  const double distance = 1.96 * 70.0;
  const double spread = 36.0 * std::sqrt(999.0 / 998.0 * (1.0 + distance * distance / (999.0 * 70.0 * 70.0)));
  const auto result = ConnectedValue(inputs);
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->measurement, 910.0 + spread * 1.645, 0.01);
  EXPECT_FLOAT_EQ(result->total, result->measurement);
}

TEST_F(ConnectedValueTest, PerfectCorrelationAtTheMedianHasNoSpread) {
  inputs.correlation = 1.0;
  inputs.primaryPercentile = 50.0f;
  // A copy, so that the settings' own User stays upright. The inputs only point to it, so it must
  // outlive both calls below.
  UserSide slumped = *inputs.side;
  slumped.slumped = 1;
  slumped.slumpValue = 25;
  inputs.side = &slumped;
  const auto result = ConnectedValue(inputs);
  ASSERT_TRUE(result);
  // X at its median predicts the median of Y, and full correlation leaves no spread around it, so
  // the side's 95th percentile has nothing to add.
  EXPECT_FLOAT_EQ(result->measurement, 910.0f);
  EXPECT_FLOAT_EQ(result->total, 910.0f - 25.0f);

  inputs.metric = false;
  inputs.optionalText = "1";
  EXPECT_FLOAT_EQ(ConnectedValue(inputs)->total, 910.0f - 25.0f + 25.0f);
}

TEST_F(ConnectedValueTest, MissingInputsGiveNoResult) {
  // Each case starts from these inputs and spoils one thing. The unchanged inputs are checked at
  // the end, so an empty result can only come from that one change.
  const ConnectedInputs good = inputs;
  std::vector<std::pair<const char*, ConnectedInputs>> cases;
  cases.push_back({"no coefficient", good});
  cases.back().second.correlation.reset();
  cases.push_back({"percentile in X not above 0", good});
  cases.back().second.primaryPercentile = 0.0f;
  // Declared outside the case because the case keeps its address until the loop below.
  UserSide boys = *good.side;
  boys.population = &Group(false, "UK Boys", "8 years");
  cases.push_back({"no data for Y", good});
  cases.back().second.side = &boys;
  cases.push_back({"placeholder dimension", good});
  cases.back().second.connected = &adults->NotFound();
  for (const auto& [name, c] : cases) EXPECT_FALSE(ConnectedValue(c)) << name;
  EXPECT_TRUE(ConnectedValue(good));
}

TEST_F(ConnectedValueTest, CompositeSpreadIsTheWeightedAverage) {
  // Half of 70 and half of 62 make 66. The distance between the two means does not enter; a pooled
  // deviation would be near 93.
  MultiplePopulation& both = AddComposite(false, "Both", {{"UK Male", 50}, {"UK Female", 50}});
  EXPECT_FLOAT_EQ(GroupStandardDeviation(adults->FindDimension("Stature"), both), 66.0f);
  EXPECT_FLOAT_EQ(
      GroupStandardDeviation(adults->FindDimension("Stature"), Group(false, "UK Male", "19-65 years")),
      70.0f);
}

TEST_F(ConnectedValueTest, AdjustmentRowsOfTheConnectedDimension) {
  settings->CurrentLargest().slumped = 1;
  settings->CurrentLargest().slumpValue = 25;
  // The slump comes from each User's own settings: 25 mm as set here for the Largest, the default
  // 40 for the Smallest.
  const AdjustmentRows rows = ConnectedAdjustmentRows(*settings, *inputs.connected);
  EXPECT_EQ(rows[0].label, "Sitting Slump");
  EXPECT_EQ(rows[0].largest, "-25");
  EXPECT_EQ(rows[0].smallest, "-40");
  EXPECT_EQ(rows[1].label, "Headwear");
  // The study of a single dimension labels weight "No adjustment"; the connected study uses the
  // same text as for a length without items.
  EXPECT_EQ(ConnectedAdjustmentRows(*settings, adults->FindDimension("Weight"))[0].label, " (none)");
}

}  // namespace
}  // namespace quendalrix
