#include "core/design/monte_carlo_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/base/engine_error.h"
#include "core/data/percentile_table.h"
#include "design/design_fixture.h"

namespace quendalrix {
namespace {

using testing::BivariateNormal;
using testing::DesignFixture;
using testing::OneFactorNormal;
using testing::ProgramEnded;
using testing::ScriptedProgress;
using testing::TableZ;

// The Monte Carlo method with its default parameters.
MonteCarloParameters Sampling() {
  MonteCarloParameters parameters;
  parameters.method = DesignMethod::MonteCarlo;
  return parameters;
}

MonteCarloParameters Quick(std::uint32_t points = 1000, std::int16_t samples = kLeastMonteCarloSamples) {
  MonteCarloParameters parameters = Sampling();
  parameters.dataPointsPerSample = points;
  parameters.numberOfSamples = samples;
  parameters.consistency = 5.0f;  // met at once: exactly `samples` samples
  return parameters;
}

std::vector<double> Pair(double rho) { return {1.0, rho, rho, 1.0}; }

TEST(RandomTest, ModelIsSeededAndEachSampleDrawsFromItsOwnStream) {
  DesignFixture fixture;
  fixture.WriteTable({"A", "B"}, Pair(0.5));
  auto model = fixture.Model(Quick(), 7);
  EXPECT_EQ(model.Random(), Xoshiro256(7));
  ScriptedProgress progress;
  MonteCarloResult result;
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  // Sample k of a run starts 2^192 draws after sample k - 1, so no run can reach a point twice.
  Xoshiro256 expected(7);
  for (int k = 0; k < result.sampleCount; ++k) expected.LongJump();
  EXPECT_EQ(model.Random(), expected);
  // Two models with the same seed give the same figures.
  auto again = fixture.Model(Quick(), 7);
  MonteCarloResult second;
  ASSERT_TRUE(again.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), second, false));
  EXPECT_EQ(second.percentile, result.percentile);
  EXPECT_EQ(second.standardError, result.standardError);
}

TEST(ProgressValueTest, FollowsSamplesThenStandardError) {
  struct Case {
    int i, m;
    double standardError;
    float consistency;
    int expected;
  };
  const std::vector<Case> cases = {
      {1, 5, 1.0, 0.1f, 13},     // first two thirds: ((1 x 100 / 5) x 2) / 3
      {3, 5, 0.5, 0.1f, 40},     // past half the minimum, error still far from the target
      {4, 5, 0.1, 0.1f, 79},     // target met before the minimum: 53 + 33 x 53 / 66
      {6, 5, 0.1, 0.1f, 99},     // minimum reached, target met
      {6, 5, 0.2, 0.1f, 66},     // minimum reached, error twice the target
      {10, 5, 0.125, 0.1f, 82},  // 66 + (1 - sqrt(0.25)) x 33
      {6, 5, 0.0, 0.0f, 66},     // a zero consistency gives no bonus, not a NaN
      {1, 0, 1.0, 0.1f, 66},     // no minimum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressValue(c.i, c.m, c.standardError, c.consistency), c.expected)
        << c.i << " of " << c.m << ", error " << c.standardError;
  }
}

class MonteCarloModelTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture.WriteTable({"A", "B"}, Pair(0.5)); }

  DesignFixture fixture;
  ScriptedProgress progress;
  MonteCarloResult result;
};

TEST_F(MonteCarloModelTest, ReportsProgressAndFinishes) {
  auto model = fixture.Model(Quick());
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  ASSERT_GE(progress.calls.size(), 3u);
  EXPECT_EQ(progress.calls.front(), "report 0");
  // One report per sample, after the start.
  EXPECT_EQ(progress.reports.size(), static_cast<std::size_t>(result.sampleCount) + 2);
  EXPECT_EQ(progress.calls.back(), "report 100");
  EXPECT_EQ(result.sampleCount, 100);
  EXPECT_EQ(model.PointsDrawn(), 100000u);
  EXPECT_EQ(result.method, DesignMethod::MonteCarlo);
  EXPECT_TRUE(result.settled);
  EXPECT_GT(result.percentile, 80.0);
  EXPECT_LT(result.percentile, 100.0);
}

TEST_F(MonteCarloModelTest, StopAnswerEndsTheRunKeepingTheLastFigures) {
  auto model = fixture.Model(Quick());
  progress.stopAtReport = 0;
  EXPECT_FALSE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  EXPECT_EQ(result.percentile, 0.0);
  EXPECT_EQ(result.standardError, 1.0);
  EXPECT_EQ(result.sampleCount, 1000);  // the start figures carry the points per sample

  ScriptedProgress later;
  later.stopAtReport = 2;
  EXPECT_FALSE(model.Run(later, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  EXPECT_EQ(result.sampleCount, 2);
}

// The exact method's long integrations (five strongly correlated dimensions) report their progress, and
// a stop answered to one ends the run at once, as a stop, not a failure.
TEST_F(MonteCarloModelTest, ExactRunReportsProgressAndStops) {
  // A random case of the honesty benchmark, among its slowest.
  fixture.WriteTable({"A", "B", "C", "D", "E"},
                     {1,        0.74416,  -0.71126, -0.79176, -0.76885, 0.74416, 1,        -0.82690, -0.92049,
                      -0.89386, -0.71126, -0.82690, 1,        0.87979,  0.85434, -0.79176, -0.92049, 0.87979,
                      1,        0.95103,  -0.76885, -0.89386, 0.85434,  0.95103, 1});
  const auto side = fixture.Side({{"A", 85.0f}, {"B", 85.0f}, {"C", 85.0f}, {"D", 85.0f}, {"E", 85.0f}});
  auto model = fixture.Model();
  ScriptedProgress finishing;
  ASSERT_TRUE(model.Run(finishing, side, result, false)) << model.FailureText();
  ASSERT_GE(finishing.reports.size(), 2u);
  EXPECT_EQ(finishing.reports.front(), 0);
  EXPECT_EQ(finishing.reports.back(), 100);
  EXPECT_TRUE(std::is_sorted(finishing.reports.begin(), finishing.reports.end()));
  for (int at = 0; at + 1 < static_cast<int>(finishing.reports.size()); ++at) {
    ScriptedProgress stopping;
    stopping.stopAtReport = at;
    EXPECT_FALSE(model.Run(stopping, side, result, false)) << at;
    EXPECT_EQ(model.FailureText(), "");
    EXPECT_EQ(stopping.reports.size(), static_cast<std::size_t>(at + 1));
  }
}

// However few samples the settings ask for, the stop rule waits for a standard error worth comparing.
TEST_F(MonteCarloModelTest, AtLeastAHundredSamplesAndAnErrorFromThem) {
  for (const std::int16_t asked : {std::int16_t{1}, std::int16_t{5}, std::int16_t{120}}) {
    MonteCarloParameters parameters = Quick(1000, asked);
    parameters.consistency = 0.01f;
    parameters.maximumSamples = 150;
    auto model = fixture.Model(parameters);
    ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
    EXPECT_EQ(result.sampleCount, 150) << asked;
    EXPECT_GT(result.standardError, 0.0);
  }
  MonteCarloParameters loose = Quick(1000, 5);
  auto model = fixture.Model(loose);
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  EXPECT_EQ(result.sampleCount, 100);
}

// A run whose standard error does not come down ends at its most samples with the figures reached.
TEST_F(MonteCarloModelTest, MostSamplesEndTheRunUnsettled) {
  MonteCarloParameters parameters = Quick(1000, 5);
  parameters.consistency = 0.01f;
  parameters.maximumSamples = 150;
  auto model = fixture.Model(parameters);
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  EXPECT_EQ(result.sampleCount, 150);
  EXPECT_FALSE(result.settled);
  EXPECT_GT(result.standardError, 0.01);
  EXPECT_NEAR(result.percentile, 100.0 * BivariateNormal(TableZ(95.0f), TableZ(95.0f), 0.5),
              4.0 * result.standardError);
  EXPECT_EQ(progress.calls.back(), "report 100");
  // A maximum below the minimum gives way to the minimum; the default is a hundred times the minimum.
  parameters.maximumSamples = 3;
  EXPECT_EQ(MostSamples(parameters), kLeastMonteCarloSamples);
  EXPECT_GE(MonteCarloParameters{}.maximumSamples, 100 * kLeastMonteCarloSamples);
  parameters.consistency = 5.0f;
  model.SetParameters(parameters);
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  EXPECT_TRUE(result.settled);
}

TEST_F(MonteCarloModelTest, PointsPerSampleGrowWithDimensions) {
  const auto model = fixture.Model();
  EXPECT_EQ(model.PointsPerSample(2), 20000u);
  EXPECT_EQ(model.PointsPerSample(3), 40000u);
  EXPECT_EQ(model.PointsPerSample(5), 160000u);
  MonteCarloParameters odd;
  odd.dataPointsPerSample = 10001;
  odd.sampleSizeFactor = 1.5f;
  const auto truncating = fixture.Model(odd);
  EXPECT_EQ(truncating.PointsPerSample(3), 15001u);  // 15001.5 truncated
  EXPECT_EQ(truncating.PointsPerSample(4), 22501u);
  MonteCarloParameters huge;
  huge.dataPointsPerSample = 4000000000u;
  huge.sampleSizeFactor = 5.0f;
  EXPECT_EQ(fixture.Model(huge).PointsPerSample(5), 4294967295u);  // held at the counter's limit
}

TEST_F(MonteCarloModelTest, FailuresReturnFalseWithTheirReason) {
  fixture.WriteTable({"A", "B", "C", "D"}, {1, 0.9995, 0.5, 0.9, 0.9995, 1, 0.5, -0.9, 0.5, 0.5, 1, -0.9995,
                                            0.9, -0.9, -0.9995, 1});
  auto model = fixture.Model(Quick());
  EXPECT_FALSE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));  // identical
  EXPECT_EQ(model.FailureText(), "Cannot correlate dimensions that are identical");
  EXPECT_FALSE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"E", 95.0f}}), result, false));  // missing
  EXPECT_EQ(model.FailureText(), "Unable to create initial correlation matrix");
  // Nearly opposite: as little room as nearly identical, and said so.
  EXPECT_FALSE(model.Run(progress, fixture.Side({{"C", 95.0f}, {"D", 95.0f}}), result, false));
  EXPECT_EQ(model.FailureText(),
            "the coefficient of C with D in the correlation table test.cor is -0.9995, "
            "too close to -1 (a design takes at most 0.999 either way)");
  EXPECT_FALSE(model.Run(progress, {}, result, false));
  std::vector<MonteCarloDimension> six(6, fixture.Side({{"A", 95.0f}})[0]);
  EXPECT_FALSE(model.Run(progress, six, result, false));
  std::vector<MonteCarloDimension> unselected = fixture.Side({{"A", 95.0f}, {"C", 95.0f}});
  unselected[1].measurement = nullptr;
  EXPECT_FALSE(model.Run(progress, unselected, result, false));
  MonteCarloParameters empty = Quick();
  empty.dataPointsPerSample = 0;
  model.SetParameters(empty);
  EXPECT_FALSE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"C", 95.0f}}), result, false));  // no points
  EXPECT_EQ(model.FailureText(), "No sample point carried any weight");
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
}

// Matrices of the chosen dimensions that no design figure can come from are refused by both methods,
// with a reason that names the dimensions.
TEST_F(MonteCarloModelTest, ImpossibleAndNearlySingularMatricesAreRefusedByName) {
  fixture.WriteTable({"Stature", "Sitting height", "Weight", "C"},
                     {1, 0.5, 0.866, 0.9, 0.5, 1, 0.866, -0.9, 0.866, 0.866, 1, 0.2, 0.9, -0.9, 0.2, 1});
  struct Case {
    std::vector<std::pair<std::string, float>> side;
    std::string failure;
  };
  const Case cases[] = {
      // Each pair a valid coefficient, together impossible.
      {{{"Stature", 95.0f}, {"Sitting height", 95.0f}, {"C", 95.0f}},
       "The correlations of Stature, Sitting height and C cannot belong together (their matrix is not "
       "positive definite): the correlation table test.cor is damaged"},
      // Stature and Sitting height 0.5, both against Weight 0.866: smallest eigenvalue 3.5e-5.
      {{{"Stature", 95.0f}, {"Sitting height", 95.0f}, {"Weight", 95.0f}},
       "The correlations of Stature, Sitting height and Weight nearly determine one of them from the "
       "others (smallest eigenvalue 3.5e-05, below 0.001): leave one of them out"},
      {{{"Stature", 95.0f}, {"Weight", 95.0f}}, ""},
  };
  for (const DesignMethod method : {DesignMethod::Exact, DesignMethod::MonteCarlo}) {
    MonteCarloParameters parameters = Quick();
    parameters.method = method;
    auto model = fixture.Model(parameters);
    for (const Case& c : cases) {
      EXPECT_EQ(model.Run(progress, fixture.Side(c.side), result, false), c.failure.empty());
      EXPECT_EQ(model.FailureText(), c.failure);
    }
  }
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
}

TEST_F(MonteCarloModelTest, UntabulatedPercentileIsInterpolatedNotTheMedian) {
  fixture.WriteTable({"A", "B"}, Pair(0.0));
  auto model = fixture.Model(Sampling());
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.05f}, {"B", 95.05f}}), result, false));
  // Two independent dimensions at 95.05: 0.9505 squared.
  EXPECT_NEAR(result.percentile, 90.345, 4.0 * result.standardError);
}

TEST_F(MonteCarloModelTest, CorrelationQueries) {
  fixture.WriteTable({"C", "A", "B"}, {1, 0.5, 0.0000005, 0.5, 1, -0.3, 0.0000005, -0.3, 1});
  auto model = fixture.Model();
  double r = 0.0;
  ASSERT_TRUE(model.Coefficient("A", "C", r));
  EXPECT_EQ(r, static_cast<double>(0.5f));
  EXPECT_FALSE(model.Coefficient("A", "Z", r));
  EXPECT_TRUE(model.HasCorrelations("A"));
  EXPECT_TRUE(model.HasCorrelations("C"));
  EXPECT_TRUE(model.HasCorrelations("B"));  // -0.3: negative coefficients are coefficients too
  EXPECT_FALSE(model.HasCorrelations("Z"));
  EXPECT_TRUE(model.CorrelatesWithAll({}, "Z"));
  EXPECT_TRUE(model.CorrelatesWithAll({"C"}, "A"));
  EXPECT_TRUE(model.CorrelatesWithAll({"C", "B"}, "A"));  // negative
  // A pair that is refused says why.
  EXPECT_EQ(model.CorrelationProblem({"C", "A"}, "B"),
            "the correlation table test.cor has no coefficient of B with C");  // below 0.000001
  EXPECT_EQ(model.CorrelationProblem({"Z"}, "A"),
            "the correlation table test.cor has no coefficient of A with Z");
  EXPECT_EQ(model.CorrelationProblem({"A"}, "C"), "");
  std::vector<std::string> names = {"first"};
  model.ListDimensionNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "A", "B", "C"}));
}

TEST_F(MonteCarloModelTest, TableIsCachedPerPathAndAnUnusableOneReportsOnce) {
  fixture.WriteFile("broken.cor", "\tA\tB\tC\nA\t1\t0.5\t\nB\t0.5\t1\t0.3\n");  // C's mirror is missing
  auto broken = fixture.Model({}, 1, "broken.cor");
  double r = 0.0;
  EXPECT_FALSE(broken.Coefficient("A", "B", r));
  EXPECT_FALSE(broken.HasCorrelations("A"));
  std::vector<std::string> names;
  broken.ListDimensionNames(names);
  EXPECT_TRUE(names.empty());
  // What the reader noticed is kept for the front end, once; nothing is shown from the engine.
  ASSERT_EQ(broken.TableNotices().size(), 1u);
  EXPECT_EQ(broken.TableNotices().front().caption, "Correlation not square");
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
  EXPECT_FALSE(broken.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));

  auto good = fixture.Model();
  EXPECT_TRUE(good.Coefficient("A", "B", r));
  EXPECT_EQ(&good.Table(), &fixture.Model().Table());  // one table for every model of that path
  // A table changed on disk is read again only after the cache was released.
  fixture.WriteFile("test.cor", testing::CorrelationTableText({"A", "B"}, Pair(0.25)));
  EXPECT_TRUE(good.Coefficient("A", "B", r));
  EXPECT_EQ(r, 0.5);
  MonteCarloModel::ReleaseTable();
  EXPECT_TRUE(good.Coefficient("A", "B", r));
  EXPECT_EQ(r, 0.25);
}

TEST_F(MonteCarloModelTest, AMissingTableFailsTheRunOnceWithoutEndingTheProgram) {
  auto model = fixture.Model({}, 1, "absent.cor");
  EXPECT_FALSE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  double r = 0.0;
  EXPECT_FALSE(model.Coefficient("A", "B", r));
  // The reader's text comes back as the run's failure, for the front end to show.
  EXPECT_THAT(model.FailureText(), ::testing::StartsWith("Cannot open file "));
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
}

// Both point loops draw the same streams and do the same arithmetic, so every figure agrees to the bit,
// on any number of threads.
TEST_F(MonteCarloModelTest, FastAndStraightforwardLoopsAgreeBitForBitOnAnyThreads) {
  const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
  const std::vector<double> loadings = {0.97, 0.9, 0.8, 0.85, 0.6};
  std::vector<double> matrix(25);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) matrix[i * 5 + j] = i == j ? 1.0 : loadings[i] * loadings[j];
  }
  fixture.WriteTable(names, matrix);
  MonteCarloParameters parameters = Quick(5000, 3);  // not a whole number of blocks or chunks
  parameters.sampleSizeFactor = 1.5f;
  const std::vector<std::pair<std::string, float>> all = {
      {"A", 95.0f}, {"B", 90.0f}, {"C", 97.5f}, {"D", 80.0f}, {"E", 99.0f}};
  for (std::size_t n = 1; n <= 5; ++n) {
    for (const bool smallest : {false, true}) {
      std::vector<std::pair<std::string, float>> chosen(all.begin(), all.begin() + n);
      if (smallest) {
        for (auto& [name, percentile] : chosen) percentile = 100.0f - percentile;
      }
      const auto side = fixture.Side(chosen);
      auto plain = fixture.Model(parameters, 2024 + static_cast<int>(n));
      plain.SetPointLoop(PointLoop::Straightforward);
      MonteCarloResult b;
      ASSERT_TRUE(plain.Run(progress, side, b, smallest));
      for (const unsigned threads : {1u, 3u, 8u}) {
        auto fast = fixture.Model(parameters, 2024 + static_cast<int>(n));
        fast.SetThreads(threads);
        MonteCarloResult a;
        ASSERT_TRUE(fast.Run(progress, side, a, smallest));
        EXPECT_EQ(a.percentile, b.percentile) << n << (smallest ? " smallest" : " largest") << threads;
        EXPECT_EQ(a.standardError, b.standardError) << n << " " << threads;
        EXPECT_EQ(a.sampleCount, b.sampleCount) << n;
        EXPECT_EQ(fast.Random(), plain.Random()) << n;
        EXPECT_EQ(fast.PointsDrawn(), plain.PointsDrawn()) << n;
      }
    }
  }
}

// Figures of a fixed seed, so that an unintended change of the estimator shows.
TEST_F(MonteCarloModelTest, PinnedFiguresForAFixedSeed) {
  auto model = fixture.Model(Sampling(), 12345);
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 95.0f}, {"B", 95.0f}}), result, false));
  EXPECT_NEAR(result.percentile, 91.22297855127664, 1e-9);
  EXPECT_NEAR(result.standardError, 0.029254403599185987, 1e-12);
  EXPECT_EQ(result.sampleCount, 100);
  MonteCarloResult smallest;
  ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", 5.0f}, {"B", 10.0f}}), smallest, true));
  EXPECT_NEAR(smallest.percentile, 13.056323924305275, 1e-9);
  EXPECT_NEAR(smallest.standardError, 0.041733309118591605, 1e-12);
  EXPECT_EQ(smallest.sampleCount, 100);
}

struct AccuracyCase {
  const char* name;
  double rho;
  float first;
  float second;
  bool smallest;
  double expectedAbout;  // the figure the question is known by
};

class TwoDimensionAccuracyTest : public ::testing::TestWithParam<AccuracyCase> {
 protected:
  DesignFixture fixture;
  ScriptedProgress progress;
};

// The estimate against the bivariate normal probability of the limits, within three standard errors;
// the exact method within its own error.
TEST_P(TwoDimensionAccuracyTest, AgreesWithTheBivariateNormal) {
  const AccuracyCase& c = GetParam();
  fixture.WriteTable({"A", "B"}, Pair(c.rho));
  const double h = TableZ(c.first);
  const double k = TableZ(c.second);
  const double r = static_cast<float>(c.rho);
  const double truth = 100.0 * (c.smallest ? 1.0 - BivariateNormal(-h, -k, r) : BivariateNormal(h, k, r));
  EXPECT_NEAR(truth, c.expectedAbout, 0.05) << truth;
  for (const std::int32_t seed : {1, 777, 20260101}) {
    auto model = fixture.Model(Sampling(), seed);
    MonteCarloResult result;
    ASSERT_TRUE(model.Run(progress, fixture.Side({{"A", c.first}, {"B", c.second}}), result, c.smallest));
    EXPECT_LE(result.standardError, 0.1);
    EXPECT_NEAR(result.percentile, truth, 3.0 * result.standardError) << "seed " << seed;
  }
  auto exact = fixture.Model();
  MonteCarloResult result;
  ASSERT_TRUE(exact.Run(progress, fixture.Side({{"A", c.first}, {"B", c.second}}), result, c.smallest));
  EXPECT_EQ(result.method, DesignMethod::Exact);
  EXPECT_EQ(result.sampleCount, 0);
  EXPECT_NEAR(result.percentile, truth, 1e-8);
  EXPECT_LE(result.standardError, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoDimensionAccuracyTest,
                         ::testing::Values(AccuracyCase{"Independent", 0.0, 95.0f, 95.0f, false, 90.25},
                                           AccuracyCase{"Half", 0.5, 95.0f, 95.0f, false, 91.2},
                                           AccuracyCase{"Close", 0.99, 95.0f, 95.0f, false, 94.4},
                                           AccuracyCase{"SmallestIndependent", 0.0, 5.0f, 5.0f, true, 9.75},
                                           AccuracyCase{"SmallestMixed", 0.6, 5.0f, 10.0f, true, 12.61}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FiveDimensionAccuracyTest, AgreesWithTheOneFactorIntegral) {
  DesignFixture fixture;
  ScriptedProgress progress;
  // Correlations of the size body dimensions show: one common size factor (0.54 to 0.92).
  const std::vector<std::string> names = {"Stature", "Eye height", "Sitting height", "Knee height",
                                          "Buttock-knee length"};
  const std::vector<double> loadings = {0.97, 0.95, 0.85, 0.88, 0.80};
  std::vector<double> matrix(25);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) matrix[i * 5 + j] = i == j ? 1.0 : loadings[i] * loadings[j];
  }
  fixture.WriteTable(names, matrix);
  const std::vector<float> percentiles = {95.0f, 90.0f, 97.5f, 95.0f, 99.0f};
  std::vector<std::pair<std::string, float>> side;
  std::vector<double> limits;
  for (int i = 0; i < 5; ++i) {
    side.push_back({names[i], percentiles[i]});
    limits.push_back(TableZ(percentiles[i]));
  }
  const double truth = 100.0 * OneFactorNormal(limits, loadings);
  MonteCarloParameters parameters = Sampling();
  parameters.consistency = 0.25f;
  auto model = fixture.Model(parameters, 4242);
  MonteCarloResult result;
  ASSERT_TRUE(model.Run(progress, fixture.Side(side), result, false));
  EXPECT_LE(result.standardError, 0.25);
  EXPECT_NEAR(result.percentile, truth, 3.0 * result.standardError);
  auto exact = fixture.Model();
  MonteCarloResult exactResult;
  ASSERT_TRUE(exact.Run(progress, fixture.Side(side), exactResult, false));
  // The table's coefficients are read in single precision: the figure is exact for those, within its
  // error, and about 1e-6 percentage points from the loadings' own.
  EXPECT_NEAR(exactResult.percentile, truth, std::max(exactResult.standardError, 1e-6));
  EXPECT_LE(exactResult.standardError, 0.01);

  // The Smallest User: 100 minus the share at or above all of the mirrored limits.
  std::vector<std::pair<std::string, float>> lower;
  std::vector<double> mirrored;
  for (int i = 0; i < 5; ++i) {
    lower.push_back({names[i], 100.0f - percentiles[i]});
    mirrored.push_back(-TableZ(100.0f - percentiles[i]));
  }
  const double smallestTruth = 100.0 * (1.0 - OneFactorNormal(mirrored, loadings));
  ASSERT_TRUE(model.Run(progress, fixture.Side(lower), result, true));
  EXPECT_NEAR(result.percentile, smallestTruth, 3.0 * result.standardError);
  ASSERT_TRUE(exact.Run(progress, fixture.Side(lower), exactResult, true));
  EXPECT_NEAR(exactResult.percentile, smallestTruth, std::max(exactResult.standardError, 1e-6));
}

}  // namespace
}  // namespace quendalrix

namespace quendalrix {
namespace {

// Few points per sample and five strongly correlated dimensions: the mean of the per-sample ratios lies
// several standard errors from the truth (below it for the Largest User, above for the Smallest); the
// pooled estimate does not.
TEST(FiveDimensionAccuracyTest, PooledEstimateCarriesNoRatioBias) {
  DesignFixture fixture;
  ScriptedProgress progress;
  const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
  const std::vector<double> loadings = {0.98, 0.97, 0.96, 0.95, 0.7};
  std::vector<double> matrix(25);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) matrix[i * 5 + j] = i == j ? 1.0 : loadings[i] * loadings[j];
  }
  fixture.WriteTable(names, matrix);
  MonteCarloParameters parameters = Sampling();
  parameters.dataPointsPerSample = 10000;
  parameters.sampleSizeFactor = 1.0f;
  parameters.consistency = 0.01f;
  parameters.maximumSamples = 300;  // a standard error near 0.8, against a bias near 6 of the old mean
  for (const bool smallest : {false, true}) {
    std::vector<std::pair<std::string, float>> side;
    std::vector<double> limits;
    for (const std::string& name : names) {
      side.push_back({name, smallest ? 5.0f : 95.0f});
      limits.push_back(TableZ(95.0f));
    }
    const double share = 100.0 * OneFactorNormal(limits, loadings);
    const double truth = smallest ? 100.0 - share : share;
    for (const std::int32_t seed : {3, 4}) {
      auto model = fixture.Model(parameters, seed);
      MonteCarloResult result;
      ASSERT_TRUE(model.Run(progress, fixture.Side(side), result, smallest));
      EXPECT_NEAR(result.percentile, truth, 3.0 * result.standardError)
          << (smallest ? "smallest" : "largest") << " seed " << seed << ", " << result.sampleCount
          << " samples";
    }
  }
}

}  // namespace
}  // namespace quendalrix
