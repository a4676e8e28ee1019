#include "core/design/box_accommodation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/engine_error.h"
#include "core/data/percentile_table.h"
#include "core/stats/box_probability.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

using testing::DataFixture;

// P(a1 < X < b1, a2 < Y < b2) for standard normals of correlation r, by Simpson's rule on the density: an
// integration that shares nothing with the engine's box probabilities.
double IntegratedBox(double a1, double b1, double a2, double b2, double r) {
  const int n = 400;
  const double h1 = (b1 - a1) / n;
  const double h2 = (b2 - a2) / n;
  const double c = 1.0 / (2.0 * M_PI * std::sqrt(1 - r * r));
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double x = a1 + i * h1;
    const double wi = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
    for (int j = 0; j <= n; ++j) {
      const double y = a2 + j * h2;
      const double wj = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
      sum += wi * wj * c * std::exp(-(x * x - 2 * r * x * y + y * y) / (2 * (1 - r * r)));
    }
  }
  return sum * h1 * h2 / 9.0;
}

class BoxAccommodationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    adults = data.LoadAdults();
    men = adults->FindPopulation("UK Male", "19-65 years");
    women = adults->FindPopulation("UK Female", "19-65 years");
    stature = &adults->FindDimension("Stature");
    weight = &adults->FindDimension("Weight");
  }
  // The measurement at a normal score of a group whose model is the normal one at tabulated percentiles.
  float At(const Population& group, const Measurement& dimension, double z) const {
    return dimension.MeanAt(group.column) + static_cast<float>(z) * dimension.SdAt(group.column);
  }

  DataFixture data;
  std::unique_ptr<PeopleData> adults;
  Population* men = nullptr;
  Population* women = nullptr;
  Measurement* stature = nullptr;
  Measurement* weight = nullptr;
};

// Limits at the men's tabulated 5th and 95th percentiles (the normal column: the fixture's Stature has no
// skew) give the share of the box of those normal scores.
TEST_F(BoxAccommodationTest, TheShareIsTheIntegralOfTheBox) {
  struct Case {
    double r;
    double zLow1, zHigh1, zLow2, zHigh2;
  };
  for (const Case& c : {Case{0.5, -1.645, 1.645, -1.282, 1.282}, Case{0.9, -1.282, 1.960, -2.326, 1.645},
                        Case{-0.6, -1.645, 1.282, -1.645, 2.326}}) {
    // Stature twice, under the pair's correlation: a two-dimensional box of the men's own model.
    const std::vector<DesignLimit> both = {
        {stature, At(*men, *stature, c.zLow1), At(*men, *stature, c.zHigh1)},
        {stature, At(*men, *stature, c.zLow2), At(*men, *stature, c.zHigh2)}};
    const BoxAccommodation box = ComputeBoxAccommodation(both, {{men, 1.0, {1, c.r, c.r, 1}}});
    // The table's z of a tabulated percentile differs from the exact quantile in its fourth decimal.
    const double expected = 100 * IntegratedBox(c.zLow1, c.zHigh1, c.zLow2, c.zHigh2, c.r);
    ASSERT_EQ(box.groups.size(), 1u);
    EXPECT_NEAR(box.groups[0].share, expected, 0.05) << c.r;
    EXPECT_NEAR(box.mix.share, box.groups[0].share, 1e-12);
  }
}

// With one upper limit on each of two dimensions, two or more limits exclude exactly the people above
// both, which the pair's own share says by another integral.
TEST_F(BoxAccommodationTest, WhoIsLeftOutAddsUp) {
  const std::vector<DesignLimit> limits = {{stature, std::nullopt, At(*men, *stature, 1.282)},
                                           {weight, std::nullopt, At(*men, *weight, 1.645)}};
  const BoxAccommodation box = ComputeBoxAccommodation(limits, {{men, 1.0, {1, 0.6, 0.6, 1}}});
  const GroupAccommodation& men90 = box.groups[0];
  ASSERT_EQ(men90.leftOut.pairs.size(), 1u);
  EXPECT_NEAR(men90.leftOut.byTwoOrMore, men90.leftOut.pairs[0].share, 1e-6);
  EXPECT_NEAR(men90.share + men90.leftOut.byOneLimit + men90.leftOut.byTwoOrMore, 100.0, 1e-6);
  EXPECT_TRUE(men90.leftOut.pairs[0].first.upper);
  EXPECT_EQ(men90.leftOut.pairs[0].second.dimension, 1u);
}

// A mix is the weighted sum of its groups' boxes, each with its own table.
TEST_F(BoxAccommodationTest, AMixIsTheWeightedSumOfItsGroups) {
  const std::vector<DesignLimit> limits = {{stature, At(*women, *stature, -1.645), At(*men, *stature, 1.645)},
                                           {weight, At(*women, *weight, -1.282), At(*men, *weight, 1.282)}};
  const AccommodationGroup m{men, 1.0, {1, 0.4, 0.4, 1}};
  const AccommodationGroup w{women, 3.0, {1, 0.7, 0.7, 1}};
  const double menShare = ComputeBoxAccommodation(limits, {m}).mix.share;
  const double womenShare = ComputeBoxAccommodation(limits, {w}).mix.share;
  const BoxAccommodation mix = ComputeBoxAccommodation(limits, {m, w});
  EXPECT_NEAR(mix.groups[0].share, menShare, 1e-12);
  EXPECT_NEAR(mix.groups[1].share, womenShare, 1e-12);
  EXPECT_NEAR(mix.mix.share, 0.25 * menShare + 0.75 * womenShare, 1e-12);
  EXPECT_LT(std::min(menShare, womenShare), mix.mix.share);
}

TEST_F(BoxAccommodationTest, ARelaxedLimitGainsWhatTheWiderBoxHolds) {
  struct Step {
    double from;
    bool upper;
    std::optional<double> to;
  };
  for (const Step& s :
       {Step{95, true, 97.5}, Step{90, true, 95}, Step{92, true, 95}, Step{99, true, std::nullopt},
        Step{5, false, 2.5}, Step{10, false, 5}, Step{1, false, std::nullopt}, Step{50, false, 25}}) {
    EXPECT_EQ(RelaxedPercentile(s.from, s.upper), s.to) << s.from << (s.upper ? " upper" : " lower");
  }
  const std::vector<DesignLimit> limits = {{stature, At(*men, *stature, -1.645), At(*men, *stature, 1.645)},
                                           {weight, std::nullopt, At(*men, *weight, 1.282)}};
  const std::vector<AccommodationGroup> groups = {{men, 1.0, {1, 0.5, 0.5, 1}}};
  const BoxAccommodation before = ComputeBoxAccommodation(limits, groups);
  const float relaxed = At(*men, *weight, 1.645);
  const RelaxGain gain = ComputeRelaxGain(limits, groups, {1, true}, relaxed, before);
  std::vector<DesignLimit> wider = limits;
  wider[1].upper = relaxed;
  EXPECT_NEAR(gain.gain, ComputeBoxAccommodation(wider, groups).mix.share - before.mix.share, 1e-12);
  EXPECT_GT(gain.gain, 0.0);
  EXPECT_THROW(ComputeRelaxGain(limits, groups, {1, false}, 10.0f, before), EngineError);
}

TEST_F(BoxAccommodationTest, TheSummaryNamesTheGroupsTheLeftOutAndTheBindingLimit) {
  const std::vector<DesignLimit> limits = {{stature, At(*women, *stature, -1.645), At(*men, *stature, 1.645)},
                                           {weight, std::nullopt, At(*men, *weight, 1.282)}};
  const std::vector<AccommodationGroup> groups = {{women, 1.0, {1, 0.7, 0.7, 1}},
                                                  {men, 1.0, {1, 0.4, 0.4, 1}}};
  const BoxAccommodation box = ComputeBoxAccommodation(limits, groups);
  RelaxGain weightGain = ComputeRelaxGain(limits, groups, {1, true}, At(*men, *weight, 1.645), box);
  weightGain.relaxedPercentile = 95;
  RelaxGain statureGain = ComputeRelaxGain(limits, groups, {0, true}, At(*men, *stature, 1.96), box);
  statureGain.relaxedPercentile = 97.5;
  ASSERT_GT(weightGain.gain, statureGain.gain);
  const std::string text = AccommodationSummaryText(
      box, limits, {"UK Female 19-65 years", "UK Male 19-65 years"}, {statureGain, weightGain});
  const auto whole = [](double share) { return std::to_string(static_cast<int>(std::lround(share))) + " %"; };
  EXPECT_EQ(text.find("The design fits about " + whole(box.groups[0].share) +
                      " of UK Female 19-65 years and " + whole(box.groups[1].share) +
                      " of UK Male 19-65 years (" + whole(box.mix.share) + " of the mix). "),
            0u)
      << text;
  EXPECT_NE(text.find("Weight binds; relaxing its Largest User limit to the 95th percentile gains "),
            std::string::npos)
      << text;
}

TEST_F(BoxAccommodationTest, BoxesThatCannotBeCheckedAreRefused) {
  const AccommodationGroup m{men, 1.0, {1, 0.4, 0.4, 1}};
  struct Case {
    const char* what;
    std::vector<DesignLimit> limits;
    std::vector<AccommodationGroup> groups;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no limits", {}, {m}, "the design has no limits"},
      {"no group",
       {{stature, 1500.0f, 1900.0f}, {weight, 50.0f, 90.0f}},
       {},
       "the design box needs a group to check"},
      {"crossed",
       {{stature, 1900.0f, 1500.0f}, {weight, 50.0f, 90.0f}},
       {m},
       "the lower limit of Stature lies above its upper limit"},
      {"matrix", {{stature, 1500.0f, 1900.0f}}, {m}, "a group's correlation matrix does not fit the limits"},
      {"weight",
       {{stature, 1500.0f, 1900.0f}, {weight, 50.0f, 90.0f}},
       {{men, 0.0, {1, 0.4, 0.4, 1}}},
       "a group of the mix has no positive share"},
  };
  for (const Case& c : cases) {
    try {
      ComputeBoxAccommodation(c.limits, c.groups);
      ADD_FAILURE() << c.what << ": computed";
    } catch (const EngineError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.what;
    }
  }
}

// The continuous percentile of a value undoes the interpolated z-score, also between tabulated rows.
TEST_F(BoxAccommodationTest, ContinuousPercentilesInvertTheInterpolation) {
  for (float percentile : {0.5f, 5.0f, 7.5f, 33.0f, 50.0f, 91.25f, 99.0f}) {
    const float value = *ValueAtPercentile(*men, *stature, percentile);
    EXPECT_NEAR(*ContinuousPercentileOfValue(*men, *stature, value), percentile, 1e-3 * percentile)
        << percentile;
  }
  EXPECT_EQ(*ContinuousPercentileOfValue(*men, *stature, 100.0f), static_cast<double>(0.001f));
  EXPECT_EQ(*ContinuousPercentileOfValue(*men, *stature, 5000.0f), static_cast<double>(99.999f));
}

}  // namespace
}  // namespace quendalrix
