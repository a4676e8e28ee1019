/*
 * Checks the boundary case computation by redoing its geometry and regression with separate
 * arithmetic, then checks the CSV text and the refusals. The fixture loads the adult data and
 * picks one population, and a helper turns dimension names and a flat correlation matrix into a
 * request. Each test adjusts such a request where needed and passes it to ComputeBoundaryCases.
 * The resulting set is compared with the quadratic form, the percentile lookup or the expected
 * text, while a refused request must throw EngineError with an exact message.
 */
#include "core/design/boundary_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/percentile_table.h"
#include "core/stats/box_probability.h"
#include "core/stats/chi_square.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

using testing::DataFixture;

// z' R^-1 z, by solving R x = z by elimination.
double Mahalanobis(const std::vector<double>& r, const std::vector<double>& z) {
  // Rows are never exchanged, so every pivot must be nonzero, which a positive definite matrix
  // guarantees. With r = {1, 0.5, 0.5, 1} and z = {1, 1}, the factor is 0.5, the second row
  // becomes 0.75 x = 0.5, both unknowns are 2/3 and the result is 4/3.
  const std::size_t n = z.size();
  std::vector<double> a = r;
  std::vector<double> b = z;
  for (std::size_t c = 0; c < n; ++c) {
    for (std::size_t row = c + 1; row < n; ++row) {
      // The factor is taken before the inner loop, which overwrites the entry it is computed from.
      const double f = a[row * n + c] / a[c * n + c];
      for (std::size_t k = c; k < n; ++k) a[row * n + k] -= f * a[c * n + k];
      b[row] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  // Back substitution runs from the last row because each unknown needs those after it. The test
  // decrements i before the body, so the unsigned index stops after 0 instead of wrapping.
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= a[i * n + k] * x[k];
    x[i] = s / a[i * n + i];
  }
  double q = 0.0;
  for (std::size_t i = 0; i < n; ++i) q += z[i] * x[i];
  return q;
}

class BoundaryCasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    adults = data.LoadAdults();
    men = adults->FindPopulation("UK Male", "19-65 years");
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference men
    // without checking it again.
    ASSERT_NE(men, nullptr);
  }
  // The order of names fixes the rows and columns of the row-major matrix. Nothing is validated
  // here, which lets the refusal test build requests whose matrix does not fit.
  BoundaryCaseRequest Request(std::vector<std::string> names, std::vector<double> correlation) {
    BoundaryCaseRequest request;
    request.group = men;
    for (const std::string& name : names) request.dimensions.push_back(&adults->FindDimension(name));
    request.correlation = std::move(correlation);
    return request;
  }

  DataFixture data;
  std::unique_ptr<PeopleData> adults;
  Population* men = nullptr;
};

// Every axis case lies on the ellipsoid that holds the level's share, along a principal axis, and its
// measurements are the FROM figures at the percentiles of its normal scores.
TEST_F(BoundaryCasesTest, CasesLieOnTheEllipsoidAlongItsAxes) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> correlation;
    double accommodate;
  };
  const std::vector<Case> cases = {
      {{"Stature", "Sitting height"}, {1, 0.75, 0.75, 1}, 90},
      {{"Stature", "Weight"}, {1, -0.6, -0.6, 1}, 95},
      {{"Stature", "Sitting height", "Weight"}, {1, 0.95, 0.3, 0.95, 1, 0.25, 0.3, 0.25, 1}, 50},
      {{"Stature", "Sitting height", "Weight", "Hand breadth"},
       {1, 0.8, 0.4, 0.5, 0.8, 1, 0.3, 0.4, 0.4, 0.3, 1, -0.2, 0.5, 0.4, -0.2, 1},
       99},
  };
  for (const Case& c : cases) {
    BoundaryCaseRequest request = Request(c.names, c.correlation);
    request.accommodate = c.accommodate;
    const BoundaryCaseSet set = ComputeBoundaryCases(request);
    const std::size_t k = c.names.size();
    // One centre plus two cases for each axis, so three dimensions give seven cases.
    ASSERT_EQ(set.cases.size(), 2 * k + 1);
    // The squared length of k independent normal scores is chi-square with k degrees of freedom.
    // For two dimensions at 90 percent that is -2 ln 0.1, about 4.605, so the radius is about
    // 2.146.
    EXPECT_NEAR(set.radius * set.radius, ChiSquareQuantile(c.accommodate / 100, static_cast<int>(k)), 1e-9);
    EXPECT_EQ(set.cases[0].name, "Centre");
    for (std::size_t i = 0; i < set.cases.size(); ++i) {
      const BoundaryCase& bc = set.cases[i];
      ASSERT_EQ(bc.z.size(), k);
      ASSERT_EQ(bc.values.size(), k);
      // The centre lies inside the ellipsoid, not on it, so it is skipped. The others come in
      // pairs: cases 1 and 2 use variance 0, cases 3 and 4 variance 1.
      if (i > 0) {
        EXPECT_NEAR(Mahalanobis(c.correlation, bc.z), set.radius * set.radius, 1e-9) << bc.name;
        // R z = lambda z: the case points along the axis it is named after.
        const double lambda = set.axisVariances[(i - 1) / 2];
        for (std::size_t a = 0; a < k; ++a) {
          double rz = 0.0;
          for (std::size_t b = 0; b < k; ++b) rz += c.correlation[a * k + b] * bc.z[b];
          EXPECT_NEAR(rz, lambda * bc.z[a], 1e-9) << bc.name;
        }
      }
      for (std::size_t j = 0; j < k; ++j) {
        // The values are compared exactly, so the percentile must be narrowed to float just as
        // here before the lookup.
        const float percentile = static_cast<float>(100 * NormalCdf(bc.z[j]));
        ASSERT_TRUE(bc.values[j].has_value());
        EXPECT_EQ(*bc.values[j], *ValueAtPercentile(*men, adults->FindDimension(c.names[j]), percentile));
      }
    }
  }
}

// Another dimension rides along as its regression on the chosen ones: with one predictor of correlation
// r its score is r z; with two, the two-predictor regression.
TEST_F(BoundaryCasesTest, PredictedDimensionsAreConditionalMeans) {
  BoundaryCaseRequest request = Request({"Stature", "Sitting height"}, {1, 0.6, 0.6, 1});
  request.predicted = {&adults->FindDimension("Weight")};
  request.predictedCorrelation = {0.5, 0.3};
  const BoundaryCaseSet set = ComputeBoundaryCases(request);
  // These are the two normal equations solved by hand: det is 0.64, b1 is 0.32 / 0.64 = 0.5 and b2
  // is zero within rounding, so Weight's score is half of Stature's.
  const double det = 1 - 0.6 * 0.6;
  const double b1 = (0.5 - 0.6 * 0.3) / det;
  const double b2 = (0.3 - 0.6 * 0.5) / det;
  for (const BoundaryCase& c : set.cases) {
    ASSERT_EQ(c.predictedZ.size(), 1u);
    EXPECT_NEAR(c.predictedZ[0], b1 * c.z[0] + b2 * c.z[1], 1e-12) << c.name;
    // Predicted dimensions follow the chosen ones in values, so Weight is at index 2.
    ASSERT_EQ(c.values.size(), 3u);
    EXPECT_EQ(*c.values[2], *ValueAtPercentile(*men, adults->FindDimension("Weight"),
                                               static_cast<float>(100 * NormalCdf(c.predictedZ[0]))));
  }
  EXPECT_EQ(set.cases[0].predictedZ[0], 0.0);
}

// The spreadsheet a CAD program reads: a heading with units, a row a case, figures to a tenth.
TEST_F(BoundaryCasesTest, TheSpreadsheetHasARowACaseAndUnitsInItsHeadings) {
  const BoundaryCaseSet set = ComputeBoundaryCases(Request({"Stature", "Weight"}, {1, 0.5, 0.5, 1}));
  const std::vector<const Measurement*> dimensions = {&adults->FindDimension("Stature"),
                                                      &adults->FindDimension("Weight")};
  const std::string csv = BoundaryCasesCsv(set, dimensions, true);
  std::vector<std::string> lines;
  // Only text ended by CRLF counts as a line, so a last row without its line break would make the
  // count below fall short.
  for (std::size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(csv.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), set.cases.size() + 1);
  EXPECT_EQ(lines[0], "Case,Stature [mm],Weight [Kg]");
  EXPECT_EQ(lines[1],
            "Centre," + FixedText(*set.cases[0].values[0], 1) + "," + FixedText(*set.cases[0].values[1], 1));
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(lines[2].rfind("Axis 1 low,", 0), 0u);
  const std::string imperial = BoundaryCasesCsv(set, dimensions, false);
  EXPECT_EQ(imperial.substr(0, imperial.find("\r\n")), "Case,Stature [in],Weight [lbs]");
}

TEST_F(BoundaryCasesTest, RequestsThatCannotGiveCasesAreRefusedNamingWhy) {
  struct Case {
    const char* what;
    BoundaryCaseRequest request;
    const char* message;
  };
  // Faults that lie outside the names and matrix are set on a copy of an otherwise valid request,
  // so that only the intended check can refuse it.
  BoundaryCaseRequest noGroup = Request({"Stature", "Weight"}, {1, 0.5, 0.5, 1});
  noGroup.group = nullptr;
  BoundaryCaseRequest level = Request({"Stature", "Weight"}, {1, 0.5, 0.5, 1});
  level.accommodate = 100;
  BoundaryCaseRequest predicted = Request({"Stature", "Weight"}, {1, 0.5, 0.5, 1});
  predicted.predicted = {&adults->FindDimension("Hand breadth")};
  const std::vector<Case> cases = {
      {"no group", noGroup, "boundary cases need a User Group"},
      {"one dimension", Request({"Stature"}, {1}), "boundary cases need 2 to 5 dimensions, not 1"},
      {"sizes", Request({"Stature", "Weight"}, {1, 0.5, 1}),
       "the correlation matrix does not fit the dimensions"},
      {"asymmetric", Request({"Stature", "Weight"}, {1, 0.5, 0.4, 1}),
       "the correlation matrix is not symmetric with coefficients in -1 to 1"},
      {"diagonal", Request({"Stature", "Weight"}, {1, 0.5, 0.5, 0.9}),
       "the correlation matrix's diagonal is not 1"},
      {"not positive definite",
       Request({"Stature", "Sitting height", "Weight"}, {1, 0.9, -0.9, 0.9, 1, 0.9, -0.9, 0.9, 1}),
       "the correlation matrix is not positive definite"},
      {"level", level, "the accommodation level must lie between 50 and 99.9 percent"},
      {"predicted without coefficients", predicted,
       "the correlations of the predicted dimensions do not fit the dimensions"},
  };
  // The failure after the call is reached only when nothing was thrown. It is not fatal, so the
  // remaining cases still run.
  for (const Case& c : cases) {
    try {
      ComputeBoundaryCases(c.request);
      ADD_FAILURE() << c.what << ": computed";
    } catch (const EngineError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace quendalrix
