#pragma once

#include <cstddef>
#include <vector>

namespace quendalrix {

// A probability and the method's own bound on its error, both fractions 0..1.
struct BoxProbabilityResult {
  double probability = 0.0;
  double error = 0.0;
};

// The error a design figure is computed to by default: 0.01 percentage points, a tenth of the last
// figure the windows show.
inline constexpr double kDefaultBoxError = 1e-4;

// The most dimensions BoxProbability takes.
inline constexpr std::size_t kMaxBoxDimensions = 5;

// P(lower <= X <= upper) for X standard multivariate normal with the n x n correlation matrix (row-major,
// 1 <= n <= 5, unit diagonal, positive definite). Bounds may be infinite; a lower bound above its upper
// bound gives 0. One dimension uses the normal distribution function, two an exact bivariate algorithm,
// three a one-dimensional integral of bivariate densities to full precision; four and five randomised
// Korobov lattice rules after separating the variables, of more points in turn until the error estimate
// (3.5 standard errors over ten independent random shifts) is at most absoluteError, or the largest rule
// (65521 points) is spent. The shifts come from a fixed seed, so the same arguments always give the same
// figures.
// EngineError when the sizes do not agree, n is out of range, or the matrix is not positive definite.
BoxProbabilityResult BoxProbability(const std::vector<double>& correlation, const std::vector<double>& lower,
                                    const std::vector<double>& upper,
                                    double absoluteError = kDefaultBoxError);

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
