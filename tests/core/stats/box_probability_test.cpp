#include "core/stats/box_probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stop_token>
#include <string>
#include <vector>

#include "core/base/engine_error.h"
#include "design/design_fixture.h"

namespace quendalrix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<double> Identity(std::size_t n) {
  std::vector<double> m(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) m[i * n + i] = 1.0;
  return m;
}

std::vector<double> OneFactor(const std::vector<double>& loadings) {
  const std::size_t n = loadings.size();
  std::vector<double> m(n * n, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i != j) m[i * n + j] = loadings[i] * loadings[j];
    }
  }
  return m;
}

// An independent reference for P(X <= h): condition on the first variable and integrate its density with
// composite Gauss-Legendre panels, recursively down to two dimensions, where the bivariate function
// (checked above against Plackett's integral) takes over. Smooth integrands make this converge to about
// 1e-12 for the matrices below.
double Conditioned(const std::vector<double>& h, const std::vector<double>& r) {
  const std::size_t n = h.size();
  if (n == 2) return BivariateNormalCdf(h[0], h[1], r[1]);
  // 16-point Gauss-Legendre nodes on [-1, 1] (positive half).
  static const double x[] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274, 0.6178762444026438,
                             0.7554044083550030, 0.8656312023878318, 0.9445750230732326, 0.9894009349916499};
  static const double w[] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025, 0.1495959888165767,
                             0.1246289712555339, 0.0951585116824928, 0.0622535239386479, 0.0271524594117541};
  const double from = -9.0;
  const double to = std::min(h[0], 9.0);
  if (to <= from) return 0.0;
  const int panels = 6;
  double total = 0.0;
  std::vector<double> hc(n - 1);
  std::vector<double> rc((n - 1) * (n - 1));
  for (int p = 0; p < panels; ++p) {
    const double a = from + (to - from) * p / panels;
    const double b = from + (to - from) * (p + 1) / panels;
    for (int i = 0; i < 16; ++i) {
      const double t = (a + b) / 2 + (b - a) / 2 * (i < 8 ? -x[i] : x[i - 8]);
      for (std::size_t j = 1; j < n; ++j) {
        const double rj = r[j];
        hc[j - 1] = (h[j] - rj * t) / std::sqrt(1 - rj * rj);
        for (std::size_t k = 1; k < n; ++k) {
          const double rk = r[k];
          rc[(j - 1) * (n - 1) + k - 1] =
              j == k ? 1.0 : (r[j * n + k] - rj * rk) / std::sqrt((1 - rj * rj) * (1 - rk * rk));
        }
      }
      total += (b - a) / 2 * w[i % 8] * std::exp(-t * t / 2) / std::sqrt(2 * M_PI) * Conditioned(hc, rc);
    }
  }
  return total;
}

TEST(NormalCdfTest, BivariateAgreesWithPlackettsIntegral) {
  struct Case {
    double h, k, r;
  };
  const Case cases[] = {{1.645, 1.645, 0.0}, {1.645, 1.645, 0.5}, {1.645, 1.645, 0.99}, {-1.0, 0.5, 0.2},
                        {0.3, -2.0, -0.6},   {2.0, 2.0, -0.95},   {-2.0, -2.0, 0.95},   {-0.5, 0.7, -0.999},
                        {1.2, -1.1, 0.9},    {-3.0, 2.5, 0.8},    {0.0, 0.0, 0.74},     {0.0, 0.0, -0.3}};
  for (const Case& c : cases) {
    EXPECT_NEAR(BivariateNormalCdf(c.h, c.k, c.r), testing::BivariateNormal(c.h, c.k, c.r), 1e-10)
        << c.h << " " << c.k << " " << c.r;
  }
  // Closed forms: the quadrants at the origin, and the product for no correlation.
  EXPECT_NEAR(BivariateNormalCdf(0, 0, 0.5), 0.25 + std::asin(0.5) / (2 * M_PI), 1e-15);
  EXPECT_NEAR(BivariateNormalCdf(0, 0, -0.95), 0.25 + std::asin(-0.95) / (2 * M_PI), 1e-15);
  EXPECT_DOUBLE_EQ(BivariateNormalCdf(1.0, kInf, 0.7), NormalCdf(1.0));
  EXPECT_EQ(BivariateNormalCdf(-kInf, 1.0, 0.7), 0.0);
}

// Random unequal limits, mostly strong correlations of either sign, against SciPy's adaptive quadrature
// of the one-dimensional integral (bench/exact_peers.py bivariate). The first case is the one a swapped
// max(h, k) in the strong-correlation branch got wrong: 0.9772 in place of 0.8413.
TEST(NormalCdfTest, BivariateAgreesWithAnIndependentQuadrature) {
  std::ifstream file(QUENDALRIX_SOURCE_DIR "/tests/core/stats/bivariate_reference.tsv");
  ASSERT_TRUE(file) << "bivariate_reference.tsv is missing";
  int cases = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double h = 0.0, k = 0.0, r = 0.0, reference = 0.0;
    ASSERT_TRUE(fields >> h >> k >> r >> reference) << line;
    EXPECT_NEAR(BivariateNormalCdf(h, k, r), reference, 1e-12) << h << " " << k << " " << r;
    // The same question with the limits swapped, and the Smallest User's side by symmetry.
    EXPECT_NEAR(BivariateNormalCdf(k, h, r), reference, 1e-12) << k << " " << h << " " << r;
    ++cases;
  }
  EXPECT_GE(cases, 300);
}

struct BoxCase {
  std::string name;
  std::vector<double> correlation;
  std::vector<double> lower;
  std::vector<double> upper;
  double exact;
};

const std::vector<BoxCase>& BoxCases() {
  static const std::vector<BoxCase> all = [] {
    const auto Phi = testing::NormalCdf;
    const double z95 = 1.6448536269514722;
    std::vector<BoxCase> cases = {
        {"one dimension", {1.0}, {-kInf}, {z95}, 0.95},
        {"one interval", {1.0}, {-1.0}, {2.0}, Phi(2.0) - Phi(-1.0)},
        {"two independent", Identity(2), {-kInf, -kInf}, {z95, z95}, 0.9025},
        {"two at 0.5", {1, 0.5, 0.5, 1}, {-kInf, -kInf}, {z95, z95}, testing::BivariateNormal(z95, z95, 0.5)},
        {"two smallest side",
         {1, 0.5, 0.5, 1},
         {-z95, -z95},
         {kInf, kInf},
         testing::BivariateNormal(z95, z95, 0.5)},
        {"two in a rectangle",
         {1, -0.4, -0.4, 1},
         {-1, -0.5},
         {1.5, 2},
         testing::BivariateNormal(1.5, 2, -0.4) - testing::BivariateNormal(-1, 2, -0.4) -
             testing::BivariateNormal(1.5, -0.5, -0.4) + testing::BivariateNormal(-1, -0.5, -0.4)},
        {"three independent",
         Identity(3),
         {-1, -kInf, 0},
         {kInf, 1, 1},
         (1 - Phi(-1)) * Phi(1) * (Phi(1) - 0.5)},
        {"three one-factor",
         OneFactor({0.9, 0.8, 0.7}),
         {-kInf, -kInf, -kInf},
         {z95, z95, z95},
         testing::OneFactorNormal({z95, z95, z95}, {0.9, 0.8, 0.7})},
        {"three with a negative factor",
         OneFactor({0.9, -0.8, 0.5}),
         {-kInf, -kInf, -kInf},
         {1, -0.5, 0.2},
         testing::OneFactorNormal({1, -0.5, 0.2}, {0.9, -0.8, 0.5})},
        {"three general",
         {1, 0.3, -0.2, 0.3, 1, 0.6, -0.2, 0.6, 1},
         {-kInf, -kInf, -kInf},
         {0.5, 1.0, -0.3},
         Conditioned({0.5, 1.0, -0.3}, {1, 0.3, -0.2, 0.3, 1, 0.6, -0.2, 0.6, 1})},
        {"four one-factor", OneFactor({0.9, 0.85, 0.8, 0.6}), std::vector<double>(4, -kInf),
         std::vector<double>(4, z95),
         testing::OneFactorNormal(std::vector<double>(4, z95), {0.9, 0.85, 0.8, 0.6})},
        {"five independent", Identity(5), std::vector<double>(5, -kInf), std::vector<double>(5, z95),
         std::pow(0.95, 5)},
        {"five highly correlated heights", OneFactor({0.98, 0.97, 0.96, 0.95, 0.7}),
         std::vector<double>(5, -kInf), std::vector<double>(5, z95),
         testing::OneFactorNormal(std::vector<double>(5, z95), {0.98, 0.97, 0.96, 0.95, 0.7})},
        {"five smallest side", OneFactor({0.6, 0.5, 0.7, 0.4, 0.3}), std::vector<double>(5, -z95),
         std::vector<double>(5, kInf),
         testing::OneFactorNormal(std::vector<double>(5, z95), {0.6, 0.5, 0.7, 0.4, 0.3})},
    };
    // Matrices that no one-factor form gives, against the conditioning reference.
    const std::vector<double> four = {1,     0.5, 0.866, 0.2, 0.5, 1,    0.6, -0.1,
                                      0.866, 0.6, 1,     0.3, 0.2, -0.1, 0.3, 1};
    cases.push_back({"four general",
                     four,
                     std::vector<double>(4, -kInf),
                     {1.2, 0.8, 1.6, 0.4},
                     Conditioned({1.2, 0.8, 1.6, 0.4}, four)});
    const std::vector<double> five = {1,   0.4, 0.2, 0.1,  0.3, 0.4, 1,   0.5, -0.2, 0.1, 0.2, 0.5, 1,
                                      0.3, 0.2, 0.1, -0.2, 0.3, 1,   0.6, 0.3, 0.1,  0.2, 0.6, 1};
    cases.push_back({"five general",
                     five,
                     std::vector<double>(5, -kInf),
                     {1.0, 0.5, 1.5, 0.0, 2.0},
                     Conditioned({1.0, 0.5, 1.5, 0.0, 2.0}, five)});
    // Boxes that are no orthants (lattice rules), by difference of two orthants.
    cases.push_back({"four in a slab",
                     four,
                     {-0.5, -kInf, -kInf, -kInf},
                     {1.2, 0.8, 1.6, 0.4},
                     Conditioned({1.2, 0.8, 1.6, 0.4}, four) - Conditioned({-0.5, 0.8, 1.6, 0.4}, four)});
    cases.push_back(
        {"five in a slab",
         five,
         {-kInf, -kInf, -kInf, -1.0, -kInf},
         {1.0, 0.5, 1.5, 0.0, 2.0},
         Conditioned({1.0, 0.5, 1.5, 0.0, 2.0}, five) - Conditioned({1.0, 0.5, 1.5, -1.0, 2.0}, five)});
    return cases;
  }();
  return all;
}

TEST(BoxProbabilityTest, WithinItsOwnErrorOfTheExactValue) {
  for (const BoxCase& c : BoxCases()) {
    for (const double wanted : {1e-4, 1e-6}) {
      const BoxProbabilityResult result = BoxProbability(c.correlation, c.lower, c.upper, wanted);
      EXPECT_NEAR(result.probability, c.exact, std::max(result.error, 1e-12)) << c.name << " at " << wanted;
      EXPECT_LE(result.error, wanted) << c.name;
      if (c.lower.size() <= 3) {
        EXPECT_LT(result.error, 1e-12) << c.name;
      }
    }
  }
}

// Cases of the benchmark's random set (strong correlations of both signs, unequal limits, both Users)
// whose truth lay outside the error the lattice estimate stated, 1.1 to 1.6 times, at 1e-5; R's figures
// by Miwa's algorithm, to about 1e-9.
TEST(BoxProbabilityTest, StatedErrorHoldsOnStrongMixedCorrelations) {
  struct Case {
    const char* name;
    bool smallest;
    std::vector<double> limits;
    std::vector<double> above;  // the correlations above the diagonal, row by row
    double reference;
  };
  const Case cases[] = {
      {"c470",
       false,
       std::vector<double>(4, 0.5244005127080407),
       {-0.95803, 0.91932, -0.90061, -0.91976, 0.90105, -0.86464},
       0.28419908729750543},
      {"c906",
       false,
       std::vector<double>(5, 0.7721932141886848),
       {0.78073, -0.82813, -0.77412, -0.77765, -0.81098, -0.75808, -0.76154, 0.80412, 0.80778, 0.75510},
       0.36317650616476738},
      {"c1120",
       true,
       {-0.915365087842814, -1.4050715603096329, -0.2923748962268042, -1.5381988585840642,
        -0.2533471031357997},
       {-0.96957, 0.81442, 0.86405, 0.82139, -0.82809, -0.87854, -0.83516, 0.73796, 0.70153, 0.74427},
       0.40333511617285134},
  };
  for (const Case& c : cases) {
    const std::size_t n = c.limits.size();
    std::vector<double> correlation(n * n, 1.0);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) correlation[i * n + j] = correlation[j * n + i] = c.above[k++];
    }
    const std::vector<double> open(n, c.smallest ? kInf : -kInf);
    for (const double wanted : {1e-4, 1e-5}) {
      const BoxProbabilityResult result = c.smallest ? BoxProbability(correlation, c.limits, open, wanted)
                                                     : BoxProbability(correlation, open, c.limits, wanted);
      EXPECT_NEAR(result.probability, c.reference, result.error + 1e-9) << c.name << " at " << wanted;
      EXPECT_LE(result.error, wanted) << c.name;
    }
  }
}

TEST(BoxProbabilityTest, SameQuestionSameFigures) {
  const BoxCase c = BoxCases().back();
  const BoxProbabilityResult a = BoxProbability(c.correlation, c.lower, c.upper, 1e-4);
  const BoxProbabilityResult b = BoxProbability(c.correlation, c.lower, c.upper, 1e-4);
  EXPECT_EQ(a.probability, b.probability);
  EXPECT_EQ(a.error, b.error);
}

// A stop asked for ends the integration with no answer; progress is reported as a share of the most
// work the calculation may take, rising; and that most is a cap, whatever the integrand does.
TEST(BoxProbabilityTest, StopsWhenAskedReportsProgressAndCapsItsWork) {
  const BoxCase c = BoxCases().back();  // five dimensions, no orthant: lattice rules
  std::stop_source stopping;
  std::vector<double> reports;
  const BoxProgress progress = [&](double done) {
    reports.push_back(done);
    if (reports.size() == 3) stopping.request_stop();
  };
  const BoxProbabilityResult stopped =
      BoxProbability(c.correlation, c.lower, c.upper, 1e-9, progress, stopping.get_token());
  EXPECT_TRUE(stopped.stopped);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_LT(reports[0], reports[1]);
  EXPECT_LE(reports[2], 1.0);
  // An error no rule can reach: the largest rules are spent, no more, and the figure keeps its error.
  const BoxProbabilityResult capped = BoxProbability(c.correlation, c.lower, c.upper, 1e-15);
  EXPECT_FALSE(capped.stopped);
  EXPECT_LE(capped.evaluations, 1'100'000);  // every rule once: about a million
  EXPECT_GT(capped.error, 1e-15);
  EXPECT_NEAR(capped.probability, c.exact, capped.error);
  // An orthant (Plackett's identity) stops too.
  const BoxCase& orthant = BoxCases()[BoxCases().size() - 3];
  ASSERT_EQ(orthant.name, "five general");
  std::stop_source stopped_before;
  stopped_before.request_stop();
  EXPECT_TRUE(
      BoxProbability(orthant.correlation, orthant.lower, orthant.upper, 1e-4, {}, stopped_before.get_token())
          .stopped);
  // Three dimensions on the edge of the definite matrices: the adaptive integral is capped too.
  const double r = 1.0 - 1e-9;
  const std::vector<double> edge = {1, r, 0.5, r, 1, 0.5, 0.5, 0.5, 1};
  const BoxProbabilityResult steep =
      BoxProbability(edge, std::vector<double>(3, -kInf), {0.1, 0.2, 0.0}, 1e-4);
  EXPECT_LE(steep.evaluations, 200'000);
}

TEST(BoxProbabilityTest, SmallestEigenvalue) {
  EXPECT_NEAR(SmallestEigenvalue({1, 0.8, 0.8, 1}, 2), 0.2, 1e-14);
  EXPECT_NEAR(SmallestEigenvalue(OneFactor({0.6, 0.6, 0.6}), 3), 1 - 0.36, 1e-14);
  // Stature and Sitting height 0.5, both against Weight 0.866: in the plane of (1, 1, 0) and (0, 0, 1) the
  // matrix is [[1.5, 0.866 sqrt 2], [0.866 sqrt 2, 1]], whose smaller eigenvalue is about 3.5e-5.
  EXPECT_NEAR(SmallestEigenvalue({1, 0.5, 0.866, 0.5, 1, 0.866, 0.866, 0.866, 1}, 3),
              1.25 - std::sqrt(0.0625 + 2 * 0.866 * 0.866), 1e-13);
}

TEST(BoxProbabilityTest, EmptyBoxesAndRefusedArguments) {
  EXPECT_EQ(BoxProbability(Identity(2), {1.0, -kInf}, {0.5, 1.0}).probability, 0.0);
  EXPECT_EQ(BoxProbability(Identity(4), {0, 0, 0, 0}, {1, 1, 0, 1}).probability, 0.0);
  EXPECT_THROW(BoxProbability(Identity(2), {0.0}, {1.0, 1.0}), EngineError);
  EXPECT_THROW(BoxProbability(Identity(6), std::vector<double>(6, 0.0), std::vector<double>(6, 1.0)),
               EngineError);
  EXPECT_THROW(BoxProbability({}, {}, {}), EngineError);
  const std::vector<double> indefinite = {1, 0.9, -0.9, 0.9, 1, 0.9, -0.9, 0.9, 1};
  const std::vector<double> identical = {1, 1, 1, 1};
  EXPECT_THROW(BoxProbability(identical, {-kInf, -kInf}, {1.0, 1.0}), EngineError);
  EXPECT_THROW(BoxProbability(indefinite, std::vector<double>(3, -kInf), std::vector<double>(3, 1.0)),
               EngineError);
  std::vector<double> bigger = Identity(4);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) bigger[i * 4 + j] = indefinite[i * 3 + j];
  }
  EXPECT_THROW(BoxProbability(bigger, std::vector<double>(4, -kInf), std::vector<double>(4, 1.0)),
               EngineError);
}

}  // namespace
}  // namespace quendalrix
