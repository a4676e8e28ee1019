#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

namespace quendalrix {

// A probability and the error the method states for it, both fractions 0..1.
struct BoxProbabilityResult {
  double probability = 0.0;
  double error = 0.0;
  // Integrand evaluations spent by the adaptive integrals of three dimensions and the lattice rules of
  // four and five (0 for one and two).
  std::int64_t evaluations = 0;
  // True when a stop was asked for: the figures are no answer.
  bool stopped = false;
};

// Told the share of the most work a calculation may take that it has done (0..1).
using BoxProgress = std::function<void(double)>;

// The error a design figure is computed to by default: 0.01 percentage points, a tenth of the last
// figure the windows show.
inline constexpr double kDefaultBoxError = 1e-4;

// The most dimensions BoxProbability takes.
inline constexpr std::size_t kMaxBoxDimensions = 5;

// P(lower <= X <= upper) for X standard multivariate normal with the n x n correlation matrix (row-major,
// 1 <= n <= 5, unit diagonal, positive definite). Bounds may be infinite; a lower bound above its upper
// bound gives 0. One dimension uses the normal distribution function, two an exact bivariate algorithm,
// three a one-dimensional integral of bivariate densities to full precision. Four and five: an orthant
// (every lower bound open, or every upper one, as the design questions are) by Plackett's identity, a
// one-dimensional integral of bivariate or trivariate figures, adaptive, its error at least 1e-8 (what
// an independent reference confirms: bench/exact_method_bench); any other box by separating the
// variables with the last two as a bivariate rectangle and randomised lattice rules over the cube of two
// or three dimensions left, of more points in turn until the error (5 standard errors over eight random
// shifts, no less than the previous rule's scaled by the points, nor than the step from its figure) is
// at most absoluteError, or the largest rule is spent. Either way the work is capped (a fraction of a
// second), `progress` hears the share of the cap spent, and a stop requested through `stop` ends the
// calculation with `stopped` set. The lattice shifts come from a fixed seed, so the same arguments
// always give the same figures.
// EngineError when the sizes do not agree, n is out of range, or the matrix is not positive definite.
BoxProbabilityResult BoxProbability(const std::vector<double>& correlation, const std::vector<double>& lower,
                                    const std::vector<double>& upper, double absoluteError = kDefaultBoxError,
                                    const BoxProgress& progress = {}, std::stop_token stop = {});

// The smallest eigenvalue of a symmetric n x n matrix (row-major).
double SmallestEigenvalue(std::vector<double> matrix, std::size_t n);

// The standard normal distribution function.
double NormalCdf(double x);
// Its inverse for 0 < p < 1 by Acklam's rational approximation, to a relative error of about 1e-9
// (a starting point for Newton steps where more is needed).
double ApproximateNormalQuantile(double p);
// P(X <= h, Y <= k) for standard normals with correlation r, |r| <= 1 (Drezner and Wesolowsky's
// Gauss-Legendre form with Genz's treatment of high correlations; about 1e-15).
double BivariateNormalCdf(double h, double k, double r);

}  // namespace quendalrix
