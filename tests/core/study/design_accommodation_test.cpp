#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/design/design_results.h"
#include "core/study/design_record.h"
#include "core/study/design_study.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

using testing::DataFixture;

// P(X <= b1, Y <= b2) for standard normals of correlation r, by Simpson's rule on the density from far in
// the lower tail: an integration that shares nothing with the engine's box probabilities.
double LowerOrthant(double b1, double b2, double r) {
  const double a = -9.0;
  const int n = 600;
  const double h1 = (b1 - a) / n;
  const double h2 = (b2 - a) / n;
  const double c = 1.0 / (2.0 * M_PI * std::sqrt(1 - r * r));
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double x = a + i * h1;
    const double wi = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
    for (int j = 0; j <= n; ++j) {
      const double y = a + j * h2;
      const double wj = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
      sum += wi * wj * c * std::exp(-(x * x - 2 * r * x * y + y * y) / (2 * (1 - r * r)));
    }
  }
  return sum * h1 * h2 / 9.0;
}

// The normal score of a probability, by bisection on erfc.
double NormalScore(double p) {
  double lo = -10.0;
  double hi = 10.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

void WriteTable(const std::string& path, double r) {
  std::ofstream(path, std::ios::binary)
      << "\tStature\tWeight\nStature\t1\t" << r << "\nWeight\t" << r << "\t1\n";
}

constexpr double kMenR = 0.3;
constexpr double kWomenR = 0.8;

class DesignAccommodationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTable(data.folder.Path() + "male.cor", kMenR);
    WriteTable(data.folder.Path() + "ukfemale.cor", kWomenR);
    adults = data.LoadAdults();
    men = adults->FindPopulation("UK Male", "19-65 years");
    women = adults->FindPopulation("UK Female", "19-65 years");
    stature = &adults->FindDimension("Stature");
    weight = &adults->FindDimension("Weight");
    request.systemFolder = data.folder.Path();
    request.seed = 3;
  }
  // The side of a group with its own table, as the settings give it.
  DesignSideRequest Side(const Population& group, float percentile) const {
    DesignSideRequest side;
    side.group = &group;
    side.table = DefaultCorrelationFile(group);
    side.dimensions = {{percentile, stature}, {percentile, weight}};
    return side;
  }
  // The group's normal score of a measurement, by its percentile model.
  double Z(const Population& group, const Measurement& dimension, float value) const {
    return NormalScore(*ContinuousPercentileOfValue(group, dimension, value) / 100.0);
  }

  DataFixture data;
  std::unique_ptr<PeopleData> adults;
  Population* men = nullptr;
  Population* women = nullptr;
  Measurement* stature = nullptr;
  Measurement* weight = nullptr;
  DesignRequest request;
};

// The Smallest User's side correlates by its own group's table: the women's Lower Design Percentile is
// 100 less the share above both limits under the women's correlation, not the men's (before, 9.4 here).
TEST_F(DesignAccommodationTest, EachSideCorrelatesByItsOwnGroupsTable) {
  request.smallest = Side(*women, 5.0f);
  request.largest = Side(*men, 95.0f);
  const auto outcome = RunDesignStudy(request, {});
  ASSERT_TRUE(outcome) << outcome.Error().text;
  EXPECT_EQ(outcome->smallest.table, "ukfemale.cor");
  EXPECT_EQ(outcome->largest.table, "male.cor");
  const double z = NormalScore(0.05);
  // Above both lower limits is, by symmetry, below both at -z.
  EXPECT_NEAR(outcome->smallest.percentile, 100.0 * (1.0 - LowerOrthant(-z, -z, kWomenR)), 0.05);
  EXPECT_NEAR(outcome->largest.percentile, 100.0 * LowerOrthant(-z, -z, kMenR), 0.05);
  EXPECT_GT(std::fabs(outcome->smallest.percentile - 100.0 * (1.0 - LowerOrthant(-z, -z, kMenR))), 1.0);
  const std::vector<std::string> notes = outcome->TraceNotes();
  EXPECT_EQ(notes.at(0), "Smallest User: UK Female 19-65 years, correlation table: ukfemale.cor");
  EXPECT_EQ(notes.at(1), "Largest User: UK Male 19-65 years, correlation table: male.cor");
}

// A composite User's figure is the weighted sum of its constituents' box probabilities at its own
// measurements, each in its own model and table, not one normal with one table.
TEST_F(DesignAccommodationTest, ACompositeUserIsTheMixtureOfItsGroups) {
  MultiplePopulation& mix = adults->CreateComposite("Crew");
  mix.AddConstituent("UK Male", "19-65 years", 30);
  mix.AddConstituent("UK Female", "19-65 years", 70);
  for (const bool smallest : {false, true}) {
    const float percentile = smallest ? 10.0f : 95.0f;
    request.largest = Side(mix, 95.0f);
    request.smallest = Side(mix, 10.0f);
    (smallest ? request.largest : request.smallest).calculate = false;
    const auto outcome = RunDesignStudy(request, {});
    ASSERT_TRUE(outcome) << outcome.Error().text;
    const DesignSideReport& side = smallest ? outcome->smallest : outcome->largest;
    ASSERT_TRUE(side.run.has_value());
    EXPECT_EQ(side.run->mixtureGroups, 2);
    EXPECT_EQ(MethodText(*side.run).rfind("exact, mixture of 2 groups, ", 0), 0u) << MethodText(*side.run);

    const float s = *GroupValueAtPercentile(mix, *stature, percentile, ToleranceMode::Graded);
    const float w = *GroupValueAtPercentile(mix, *weight, percentile, ToleranceMode::Graded);
    // Above both limits is below both limits of the mirrored scores.
    const double sign = smallest ? -1.0 : 1.0;
    const double inside =
        0.3 * LowerOrthant(sign * Z(*men, *stature, s), sign * Z(*men, *weight, w), kMenR) +
        0.7 * LowerOrthant(sign * Z(*women, *stature, s), sign * Z(*women, *weight, w), kWomenR);
    EXPECT_NEAR(side.percentile, 100.0 * (smallest ? 1.0 - inside : inside), 0.01) << smallest;
    // What each limit costs comes from the same mixture.
    ASSERT_EQ(side.effects.size(), 2u);
    EXPECT_GT(side.effects.front().gainIfRemoved, 0.0);
  }
}

// The box of a design of mixed Users: both groups in equal shares, the left-out shares adding up with the
// box to 100, and a relaxed limit's gain.
TEST_F(DesignAccommodationTest, TheReportCarriesTheBoxInRealUnits) {
  request.smallest = Side(*women, 5.0f);
  request.largest = Side(*men, 95.0f);
  const auto outcome = RunDesignStudy(request, {});
  ASSERT_TRUE(outcome) << outcome.Error().text;
  ASSERT_TRUE(outcome->box.has_value()) << outcome->boxNote;
  const DesignBoxReport& box = *outcome->box;
  ASSERT_EQ(box.groups.size(), 2u);
  EXPECT_EQ(box.groups[0].group, "UK Female 19-65 years");
  EXPECT_DOUBLE_EQ(box.groups[0].weight, 0.5);
  EXPECT_NEAR(box.mix.share, 0.5 * (box.groups[0].share + box.groups[1].share), 1e-9);
  EXPECT_NEAR(box.mix.share + box.byOneLimit + box.byTwoOrMore, 100.0, 1e-6);
  ASSERT_EQ(box.limits.size(), 4u);
  EXPECT_EQ(box.limits[0].Name(), "Stature (Smallest User)");
  EXPECT_EQ(box.limits[1].Name(), "Stature (Largest User)");
  EXPECT_FLOAT_EQ(box.limits[0].value,
                  *GroupValueAtPercentile(*women, *stature, 5.0f, ToleranceMode::Graded));
  for (const DesignBoxLimit& limit : box.limits) {
    ASSERT_TRUE(limit.relaxedPercentile.has_value());
    EXPECT_EQ(*limit.relaxedPercentile, limit.upper ? 97.5 : 2.5);
    EXPECT_GT(limit.gain, 0.0);
  }
  EXPECT_EQ(box.summaryText.rfind("The design fits about ", 0), 0u);

  // The record keeps the design's own lines and adds the box's after them.
  const DesignRecord record = DesignExportRecord(*outcome);
  const std::vector<std::string> lines = box.Lines();
  ASSERT_GE(record.notes.size(), lines.size() + 1);
  EXPECT_TRUE(std::equal(lines.begin(), lines.end(), record.notes.end() - lines.size()));
  EXPECT_EQ(*(record.notes.end() - lines.size() - 1), "Data set: unknown");
  EXPECT_EQ(lines.front().rfind("Box accommodation: UK Female 19-65 years ", 0), 0u);
}

}  // namespace
}  // namespace quendalrix
