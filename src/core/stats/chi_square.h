#pragma once

namespace quendalrix {

// P(X <= x) for X chi-square with k degrees of freedom (the regularised lower incomplete gamma function
// at k/2, x/2), to about 1e-14.
double ChiSquareCdf(double x, int k);
// The x with ChiSquareCdf(x, k) = p, for 0 < p < 1 and k >= 1, to a relative 1e-12.
// EngineError outside those ranges.
double ChiSquareQuantile(double p, int k);

}  // namespace quendalrix
