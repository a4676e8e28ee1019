#include <gtest/gtest.h>

#include <cmath>

#include "core/base/engine_error.h"
#include "core/data/percentile_table.h"
#include "core/design/monte_carlo_model.h"
#include "design/design_fixture.h"

namespace quendalrix {
namespace {

using testing::BivariateNormal;
using testing::DesignFixture;
using testing::ScriptedProgress;
using testing::TableZ;

constexpr float kAuto = -1.0f;

class AutoSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture.WriteTable({"A", "B", "C"}, {1, 0.5, 0.3, 0.5, 1, 0.2, 0.3, 0.2, 1}); }

  std::string FailureOf(std::vector<MonteCarloDimension> side, float target, bool smallest,
                        const MonteCarloParameters& parameters = {}) {
    auto model = fixture.Model(parameters);
    try {
      model.AutoSearch(progress, side, target, achieved, result, smallest);
    } catch (const EngineError& error) {
      return error.what();
    }
    return "";
  }

  DesignFixture fixture;
  ScriptedProgress progress;
  MonteCarloResult result;
  float achieved = -5.0f;
};

// One dimension needs no run: the pair it reports is the percentile set and the people percentile it
// reaches, which are the same (before, the figures of the previous search stayed, and the window said
// "Dim percentile = 0.00, People percentile = 0.00").
TEST_F(AutoSearchTest, FewerThanTwoDimensionsNeedNoRunAndReportThePairSet) {
  auto model = fixture.Model();
  struct Case {
    const char* title;
    float percentile;
    bool smallest;
    float expected;
  };
  for (const Case& c : {Case{"Largest, Auto", kAuto, false, 90.0f}, Case{"Smallest, Auto", kAuto, true, 90.0f},
                        Case{"Largest, fixed", 95.0f, false, 95.0f}}) {
    SCOPED_TRACE(c.title);
    auto single = fixture.Side({{"A", c.percentile}});
    result.percentile = 42.0;
    result.autoPercentile = 0.0;
    ASSERT_TRUE(model.AutoSearch(progress, single, 90.0f, achieved, result, c.smallest));
    EXPECT_EQ(single[0].percentile, c.expected);
    EXPECT_EQ(result.autoPercentile, c.expected);
    EXPECT_EQ(result.percentile, c.expected);
    EXPECT_EQ(achieved, c.expected);
    EXPECT_EQ(result.sampleCount, 0);
  }
  std::vector<MonteCarloDimension> none;
  result.percentile = 42.0;
  achieved = -5.0f;
  EXPECT_TRUE(model.AutoSearch(progress, none, 90.0f, achieved, result, false));
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_EQ(result.percentile, 42.0);
  EXPECT_EQ(achieved, -5.0f);
}

// The Auto percentile found is the first tabulated one whose run reaches the target.
TEST_F(AutoSearchTest, FindsTheTabulatedPercentileThatReachesTheTarget) {
  struct Case {
    float fixed;
    float target;
    bool smallest;
  };
  for (const Case& c : {Case{95.0f, 90.0f, false}, Case{99.0f, 80.0f, false}, Case{5.0f, 10.0f, true}}) {
    auto model = fixture.Model({}, 31);
    auto side = fixture.Side({{"A", kAuto}, {"B", c.fixed}});
    ASSERT_TRUE(model.AutoSearch(progress, side, c.target, achieved, result, c.smallest));
    const float found = side[0].percentile;
    ASSERT_GT(found, 0.0f);
    EXPECT_EQ(side[1].percentile, c.fixed);
    // The figures reported are those of the run at the percentile set, on either branch of the search.
    EXPECT_EQ(achieved, static_cast<float>(result.percentile));
    EXPECT_EQ(static_cast<float>(result.autoPercentile), found);
    EXPECT_GE(achieved, c.target);
    // The exact people percentile at the found percentile and at the tabulated one before it.
    const auto share = [&](float percentile) {
      const double z = TableZ(percentile);
      const double other = TableZ(c.fixed);
      return 100.0 * (c.smallest ? 1.0 - BivariateNormal(-z, -other, 0.5f) : BivariateNormal(z, other, 0.5f));
    };
    const int at = CountTabulatedUpTo(found) - 1;
    ASSERT_EQ(TabulatedPercentileAt(at), found);
    const double tolerance = 4.0 * 0.1;
    EXPECT_GE(share(found), c.target - tolerance) << found;
    EXPECT_LE(share(TabulatedPercentileAt(at - 1)), c.target + tolerance) << found;
  }
}

TEST_F(AutoSearchTest, FirstRunMeetingTheTargetOnTheWayDownKeepsItsPercentile) {
  // With a box of 3 standard deviations no point lies below the 0.001st percentile (z -4.26): the first
  // run, at the smallest tabulated percentile, gives exactly 0, which meets a target of 0.
  MonteCarloParameters parameters;
  parameters.method = DesignMethod::MonteCarlo;
  parameters.sampleRange = 3;
  auto model = fixture.Model(parameters);
  auto side = fixture.Side({{"A", kAuto}, {"B", 50.0f}});
  ASSERT_TRUE(model.AutoSearch(progress, side, 0.0f, achieved, result, false));
  EXPECT_EQ(achieved, 0.0f);
  EXPECT_EQ(result.autoPercentile, 0.001f);
  EXPECT_EQ(side[0].percentile, 0.001f);
}

TEST_F(AutoSearchTest, GuessAboveTheTableFailsWithTheGuess) {
  testing::LoadNormalPercentileTable({1.0f, 5.0f, 50.0f, 95.0f, 99.0f});
  const std::string failure = FailureOf(fixture.Side({{"A", kAuto}, {"B", kAuto}}), 99.5f, false);
  EXPECT_EQ(failure, "Search failed, unable to find a solution at 99.50,\r\n ");
  EXPECT_TRUE(progress.calls.empty());
}

TEST_F(AutoSearchTest, RunningOffTheTableFailsWithTheLastPercentileTried) {
  // A negative coefficient makes the guess too hopeful: beside a fixed median no Auto percentile of the
  // table brings the Largest User to 46 (at most about 45 at the 95th).
  fixture.WriteTable({"A", "B"}, {1, -0.9, -0.9, 1});
  testing::LoadNormalPercentileTable({1.0f, 5.0f, 10.0f, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 95.0f});
  EXPECT_EQ(FailureOf(fixture.Side({{"A", kAuto}, {"B", 50.0f}}), 46.0f, false),
            "Search failed, unable to find a solution at 95.00,\r\n ");
  // On the Smallest User side, beside a fixed 40th, no Auto percentile brings the share down to 30.
  fixture.WriteTable({"A", "B", "C"}, {1, 0.5, 0.3, 0.5, 1, 0.2, 0.3, 0.2, 1});
  testing::LoadNormalPercentileTable({1.0f, 5.0f, 40.0f, 50.0f, 95.0f, 99.0f});
  EXPECT_EQ(FailureOf(fixture.Side({{"A", kAuto}, {"B", 40.0f}}), 30.0f, true),
            "Search failed, unable to find a solution at 1.00,\r\n ");
}

TEST_F(AutoSearchTest, ARunThatFailsEndsTheSearchWithItsReason) {
  // Stature and Sitting height 0.5, both against Weight 0.866: nearly singular.
  fixture.WriteTable({"A", "B", "C"}, {1, 0.5, 0.866, 0.5, 1, 0.866, 0.866, 0.866, 1});
  EXPECT_EQ(
      FailureOf(fixture.Side({{"A", kAuto}, {"B", kAuto}, {"C", 95.0f}}), 80.0f, false),
      "The correlations of A, B and C nearly determine one of them from the others (smallest eigenvalue "
      "3.5e-05, below 0.001): leave one of them out");
}

TEST_F(AutoSearchTest, MissingCoefficientFailsTheGuess) {
  EXPECT_EQ(FailureOf(fixture.Side({{"A", kAuto}, {"Z", 95.0f}}), 90.0f, false),
            "Unable to process - can't find a correlation coefficient.");
}

TEST_F(AutoSearchTest, StopLeavesTheAutoMarks) {
  // The exact method reports twice a run, and the answer to a run's last report is not asked for.
  const std::pair<DesignMethod, int> stops[] = {{DesignMethod::MonteCarlo, 0},
                                                {DesignMethod::MonteCarlo, 1},
                                                {DesignMethod::MonteCarlo, 4},
                                                {DesignMethod::Exact, 1},
                                                {DesignMethod::Exact, 3}};
  for (const auto& [method, stopAt] : stops) {
    MonteCarloParameters parameters;
    parameters.method = method;
    auto model = fixture.Model(parameters);
    ScriptedProgress stopping;
    stopping.stopAtReport = stopAt;
    auto side = fixture.Side({{"A", kAuto}, {"B", 95.0f}, {"C", kAuto}});
    EXPECT_FALSE(model.AutoSearch(stopping, side, 90.0f, achieved, result, false)) << stopAt;
    EXPECT_EQ(side[0].percentile, kAuto);
    EXPECT_EQ(side[1].percentile, 95.0f);
    EXPECT_EQ(side[2].percentile, kAuto);
  }
}

TEST_F(AutoSearchTest, ReportsTheStartingPercentileFirst) {
  auto model = fixture.Model();
  auto side = fixture.Side({{"A", kAuto}, {"B", kAuto}});
  progress.stopAtReport = 0;
  EXPECT_FALSE(model.AutoSearch(progress, side, 90.0f, achieved, result, false));
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"report 100"}));
  const float guess = model.InitialGuess(side, 90.0f, false);
  EXPECT_EQ(result.autoPercentile, SnapToTabulated(guess));
}

TEST_F(AutoSearchTest, InitialGuessMirrorsForTheSmallestUser) {
  auto model = fixture.Model();
  const auto side = fixture.Side({{"A", kAuto}, {"B", kAuto}, {"C", kAuto}});
  for (const float target : {80.0f, 90.0f, 95.0f}) {
    const float largest = model.InitialGuess(side, target, false);
    EXPECT_FLOAT_EQ(model.InitialGuess(side, 100.0f - target, true), 100.0f - largest);
    // Between the independent answer and the single-dimension one.
    EXPECT_GT(largest, target - 0.5f);
    EXPECT_LT(largest, 100.0f * std::cbrt(target / 100.0f) + 0.5f);
  }
}

}  // namespace
}  // namespace quendalrix
