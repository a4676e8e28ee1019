#include "data_compiler/bootstrap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quendalrix::data_compiler {
namespace {

// n persons (units 0..n-1 of one stratum) whose values, rounded to whole millimetres, follow the given
// repeating pattern.
std::vector<DesignValue> Persons(const std::vector<double>& pattern, int n) {
  std::vector<DesignValue> values;
  for (int i = 0; i < n; ++i)
    values.push_back({pattern[static_cast<std::size_t>(i) % pattern.size()], 1.0, 0, i});
  return values;
}

TEST(Bootstrap, RecordingStepIsTheCoarsestGridOfTheValues) {
  const struct {
    std::vector<double> values;
    double step;
  } cases[] = {{{18, 19, 886}, 1.0}, {{18, 19.5}, 0.1}, {{60.12, 61}, 0.01}, {{1.0 / 3.0}, 0.0}, {{}, 0.0}};
  for (const auto& c : cases)
    EXPECT_EQ(RecordingStep(Persons(c.values, static_cast<int>(c.values.size()))), c.step);
}

TEST(Bootstrap, RoundedValuesSpreadOverTheirStep) {
  // Half the people at 19 mm and half at 20: 19 stands for 18.5 to 19.5.
  const auto values = Persons({19, 20}, 100);
  const RoundedDistribution rounded(values, 1.0);
  const auto percentiles = rounded.Percentiles({5, 25, 50, 75});
  EXPECT_NEAR(percentiles[0], 18.6, 1e-9);
  EXPECT_NEAR(percentiles[1], 19.0, 1e-9);
  EXPECT_NEAR(percentiles[2], 19.5, 1e-9);
  EXPECT_NEAR(percentiles[3], 20.0, 1e-9);
  // Without a step the values stand at the middle of their shares: ties give the value itself.
  EXPECT_NEAR(RoundedDistribution(values, 0.0).Percentiles({25})[0], 19.0, 1e-9);
}

TEST(Bootstrap, TiedWholeMillimetresStillHaveAnError) {
  // Thumb breadths: the 5th percentile of every resample stands on the tie at 18 mm, so read at the tie it
  // has no spread; spread over the step, it has the spread of the share below it.
  std::vector<double> pattern;
  for (int i = 0; i < 20; ++i) pattern.push_back(i < 2 ? 18 : i < 9 ? 19 : i < 16 ? 20 : 21);
  const auto values = Persons(pattern, 2000);
  EXPECT_NEAR(RoundedDistribution(values, 1.0).Percentiles({5})[0], 18.0, 1e-9);
  const auto errors = BootstrapStandardErrors(values, {5, 50}, false, 400, 7);
  // P5 = 17.5 + 0.05 / s, s the share at 18 mm: 0.1 with a spread of sqrt(0.1 x 0.9 / 2000) = 0.0067, so
  // P5 spreads by 0.05 / 0.1^2 x 0.0067 = 0.034 mm.
  EXPECT_NEAR(errors[0], 0.034, 0.004);
  EXPECT_GT(errors[1], 0.0);
  // The same seed draws the same replicates.
  EXPECT_EQ(BootstrapStandardErrors(values, {5, 50}, false, 400, 7), errors);
}

TEST(Bootstrap, ClusteredUnitsCarryTheirOwnSpread) {
  // Ten strata of two PSUs, each PSU 50 people of one value: the PSUs differ, so persons drawn one by one
  // understate the error that drawing PSUs shows.
  std::vector<DesignValue> values;
  for (int stratum = 0; stratum < 10; ++stratum) {
    for (int unit = 1; unit <= 2; ++unit) {
      for (int person = 0; person < 50; ++person)
        values.push_back(
            {1000.0 + 10.0 * (stratum % 5) + (unit == 1 ? -20.0 : 20.0) + person % 3, 1.0, stratum, unit});
    }
  }
  const double design = BootstrapStandardErrors(values, {50}, true, 400, 3)[0];
  std::vector<DesignValue> persons = values;
  for (std::size_t i = 0; i < persons.size(); ++i)
    persons[i].stratum = 0, persons[i].unit = static_cast<int>(i);
  const double simple = BootstrapStandardErrors(persons, {50}, false, 400, 3)[0];
  EXPECT_GT(design, 2.0 * simple);
}

}  // namespace
}  // namespace quendalrix::data_compiler
