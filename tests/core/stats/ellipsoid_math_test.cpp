// The two pieces of arithmetic behind boundary cases: chi-square quantiles and symmetric eigensystems.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/engine_error.h"
#include "core/stats/chi_square.h"
#include "core/stats/symmetric_eigen.h"

namespace quendalrix {
namespace {

// Reference quantiles from the published chi-square tables (R: qchisq(p, k)).
TEST(ChiSquareTest, QuantilesAgreeWithTheTables) {
  // The expected value sits beside its p and k, so one row serves both directions: p to quantile,
  // then quantile back to p.
  struct Case {
    double p;
    int k;
    double quantile;
  };
  for (const Case& c :
       {Case{0.95, 1, 3.841458820694124}, Case{0.90, 2, 4.605170185988092}, Case{0.95, 3, 7.814727903251178},
        Case{0.99, 4, 13.27670413598747}, Case{0.90, 5, 9.236356899781123}, Case{0.50, 5, 4.351460191095526},
        Case{0.999, 5, 20.51500565243288}, Case{0.05, 2, 0.1025865887751011}}) {
    // The tolerance is relative because the quantiles run from about 0.1 to 20.5; a fixed bound
    // would be loose at one end or too strict at the other.
    EXPECT_NEAR(ChiSquareQuantile(c.p, c.k), c.quantile, 1e-9 * c.quantile) << c.p << ", " << c.k;
    // The CDF is fed the tabulated quantile, not the one just computed, so matching errors in the
    // two functions cannot cancel out.
    EXPECT_NEAR(ChiSquareCdf(c.quantile, c.k), c.p, 1e-12) << c.p << ", " << c.k;
  }
  // Two degrees of freedom have a closed form: 1 - exp(-x/2).
  for (double x : {0.01, 0.5, 3.0, 12.0, 40.0}) EXPECT_NEAR(ChiSquareCdf(x, 2), -std::expm1(-x / 2), 1e-14);
  // Both ends of the probability range are refused along with values outside it. NaN needs its own
  // case because it compares false with any bound, so a plain range test would let it through.
  for (double p : {0.0, 1.0, -0.5, std::nan("")}) EXPECT_THROW(ChiSquareQuantile(p, 3), EngineError) << p;
  EXPECT_THROW(ChiSquareQuantile(0.9, 0), EngineError);
}

TEST(SymmetricEigenTest, ReconstructsTheMatrixFromOrthonormalVectors) {
  // Row by row, symmetric, with a unit diagonal; the four ones make the trace 4, which the
  // eigenvalues must add up to.
  const std::vector<double> r = {1.0,  0.9,  -0.3, 0.2,  //
                                 0.9,  1.0,  -0.2, 0.4,  //
                                 -0.3, -0.2, 1.0,  0.1,  //
                                 0.2,  0.4,  0.1,  1.0};
  const SymmetricEigen eigen = DecomposeSymmetric(r, 4);
  ASSERT_EQ(eigen.values.size(), 4u);
  // The values must come in descending order, ties allowed.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GE(eigen.values[i - 1], eigen.values[i]);
  double trace = 0.0;
  for (double value : eigen.values) trace += value;
  EXPECT_NEAR(trace, 4.0, 1e-12);
  for (std::size_t a = 0; a < 4; ++a) {
    for (std::size_t b = 0; b < 4; ++b) {
      double dot = 0.0;
      double rebuilt = 0.0;
      for (std::size_t k = 0; k < 4; ++k) {
        // The first index of vectors picks the eigenvector and the second its component, so dot
        // compares vectors a and b.
        dot += eigen.vectors[a][k] * eigen.vectors[b][k];
        // Sums value times outer product over the vectors; here a and b are components, and the
        // sum must give back element (a, b) of r.
        rebuilt += eigen.values[k] * eigen.vectors[k][a] * eigen.vectors[k][b];
      }
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(rebuilt, r[a * 4 + b], 1e-12);
    }
  }
  const SymmetricEigen pair = DecomposeSymmetric({1.0, 0.5, 0.5, 1.0}, 2);
  EXPECT_NEAR(pair.values[0], 1.5, 1e-14);
  EXPECT_NEAR(pair.values[1], 0.5, 1e-14);
  // The negated vector would be just as valid an eigenvector, so this also pins the sign to
  // positive components.
  EXPECT_NEAR(pair.vectors[0][0], std::sqrt(0.5), 1e-14);
  EXPECT_NEAR(pair.vectors[0][1], std::sqrt(0.5), 1e-14);
  // Three elements cannot fill a matrix of order 2, which needs four.
  EXPECT_THROW(DecomposeSymmetric({1.0, 0.5, 0.5}, 2), EngineError);
  EXPECT_THROW(DecomposeSymmetric({1.0, NAN, NAN, 1.0}, 2), EngineError);
}

}  // namespace
}  // namespace quendalrix
