#include "core/stats/chi_square.h"

#include <cmath>
#include <limits>

#include "core/base/engine_error.h"
#include "core/base/portable_math.h"

namespace quendalrix {

namespace {

// P(a, x) by its series where it converges fast (x < a + 1), else 1 - Q(a, x) by Lentz's continued
// fraction.
double RegularisedLowerGamma(double a, double x) {
  if (x <= 0.0) return 0.0;
  const double logPrefix = a * portable::Log(x) - x - portable::LogGamma(a);
  if (x < a + 1.0) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
      term *= x / (a + n);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * 1e-16) break;
    }
    return sum * portable::Exp(logPrefix);
  }
  const double tiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-16) break;
  }
  return 1.0 - portable::Exp(logPrefix) * h;
}

}  // namespace

double ChiSquareCdf(double x, int k) { return RegularisedLowerGamma(0.5 * k, 0.5 * x); }

double ChiSquareQuantile(double p, int k) {
  if (!(p > 0.0 && p < 1.0)) throw EngineError("a chi-square quantile needs a probability between 0 and 1");
  if (k < 1) throw EngineError("a chi-square quantile needs at least one degree of freedom");
  // Bracketed bisection on the distribution function, which rises strictly: slow but sure, and cheap for
  // the few quantiles a design asks for.
  double low = 0.0;
  double high = k + 10.0 * std::sqrt(2.0 * k) + 50.0;
  while (ChiSquareCdf(high, k) < p) high *= 2.0;
  for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
    const double middle = 0.5 * (low + high);
    (ChiSquareCdf(middle, k) < p ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

}  // namespace quendalrix
