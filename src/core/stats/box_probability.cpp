#include "core/stats/box_probability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>

#include "core/base/engine_error.h"
#include "core/base/portable_math.h"
#include "core/stats/random.h"

namespace quendalrix {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The positive nodes and their weights of the n-point Gauss-Legendre rule on [-1, 1] (n even), found by
// Newton's method on the Legendre recurrence once.
template <int N>
struct GaussLegendre {
  std::array<double, N / 2> x{};
  std::array<double, N / 2> w{};
  GaussLegendre() {
    for (int i = 0; i < N / 2; ++i) {
      double z = portable::Cos(std::numbers::pi * (i + 0.75) / (N + 0.5));
      double derivative = 1.0;
      for (int iteration = 0; iteration < 100; ++iteration) {
        double p0 = 1.0;
        double p1 = z;
        for (int k = 2; k <= N; ++k) {
          const double p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        derivative = N * (z * p1 - p0) / (z * z - 1.0);
        const double step = p1 / derivative;
        z -= step;
        if (std::fabs(step) < 1e-16) break;
      }
      x[i] = z;
      w[i] = 2.0 / ((1.0 - z * z) * derivative * derivative);
    }
  }
};

template <int N>
const GaussLegendre<N>& Rule() {
  static const GaussLegendre<N> rule;
  return rule;
}

double NormalDensity(double x) { return portable::Exp(-0.5 * x * x) / std::sqrt(kTwoPi); }

// Shares this close to 0 or 1 only arise where the rest of the product is negligible.
double NormalQuantile(double p) { return ApproximateNormalQuantile(std::clamp(p, 1e-300, 1.0 - 1e-16)); }

// P(X > h, Y > k) for standard normals with correlation r.
double UpperBivariate(double h, double k, double r) {
  if (h == kInfinity || k == kInfinity) return 0.0;
  if (h == -kInfinity) return k == -kInfinity ? 1.0 : NormalCdf(-k);
  if (k == -kInfinity) return NormalCdf(-h);
  if (r == 0.0) return NormalCdf(-h) * NormalCdf(-k);
  double hk = h * k;
  double bvn = 0.0;
  // Fewer nodes suffice for weaker correlations.
  const auto sum = [&](const auto& rule) {
    const std::size_t count = rule.x.size();
    if (std::fabs(r) < 0.925) {
      const double hs = (h * h + k * k) / 2.0;
      const double asr = portable::Asin(r) / 2.0;
      double total = 0.0;
      for (std::size_t i = 0; i < count; ++i) {
        for (const double x : {1.0 - rule.x[i], 1.0 + rule.x[i]}) {
          const double sn = portable::Sin(asr * x);
          total += rule.w[i] * portable::Exp((sn * hk - hs) / (1.0 - sn * sn));
        }
      }
      return total * asr / kTwoPi + NormalCdf(-h) * NormalCdf(-k);
    }
    if (r < 0.0) {
      k = -k;
      hk = -hk;
    }
    if (std::fabs(r) < 1.0) {
      const double as = (1.0 - r) * (1.0 + r);
      double a = std::sqrt(as);
      const double bs = (h - k) * (h - k);
      const double c = (4.0 - hk) / 8.0;
      const double d = (12.0 - hk) / 80.0;
      double asr = -(bs / as + hk) / 2.0;
      if (asr > -100.0)
        bvn = a * portable::Exp(asr) * (1.0 - c * (bs - as) * (1.0 - d * bs) / 3.0 + c * d * as * as);
      if (hk > -100.0) {
        const double b = std::sqrt(bs);
        const double sp = std::sqrt(kTwoPi) * NormalCdf(-b / a);
        bvn -= portable::Exp(-hk / 2.0) * sp * b * (1.0 - c * bs * (1.0 - d * bs) / 3.0);
      }
      a /= 2.0;
      double total = 0.0;
      for (std::size_t i = 0; i < count; ++i) {
        for (const double x : {1.0 - rule.x[i], 1.0 + rule.x[i]}) {
          const double xs = (a * x) * (a * x);
          asr = -(bs / xs + hk) / 2.0;
          if (asr <= -100.0) continue;
          const double sp = 1.0 + c * xs * (1.0 + 5.0 * d * xs);
          const double rs = std::sqrt(1.0 - xs);
          const double ep = portable::Exp(-(hk / 2.0) * xs / ((1.0 + rs) * (1.0 + rs))) / rs;
          total += rule.w[i] * portable::Exp(asr) * (sp - ep);
        }
      }
      bvn = (a * total - bvn) / kTwoPi;
    }
    if (r > 0.0) return bvn + NormalCdf(-std::max(h, k));
    if (h >= k) return -bvn;
    const double between = h < 0.0 ? NormalCdf(k) - NormalCdf(h) : NormalCdf(-h) - NormalCdf(-k);
    return between - bvn;
  };
  double p = 0.0;
  if (std::fabs(r) < 0.3) {
    p = sum(Rule<6>());
  } else if (std::fabs(r) < 0.75) {
    p = sum(Rule<12>());
  } else {
    p = sum(Rule<20>());
  }
  return std::clamp(p, 0.0, 1.0);
}

// Adaptive Gauss-Legendre: a panel is accepted when one rule over it and the same rule over its halves
// agree to the tolerance. Adds the halves' figure and the difference as its error.
template <typename F>
void Integrate(const F& f, double a, double b, double tolerance, double whole, int depth, double& value,
               double& error) {
  const auto& rule = Rule<10>();
  const auto panel = [&](double from, double to) {
    const double half = (to - from) / 2.0;
    const double middle = (to + from) / 2.0;
    double total = 0.0;
    for (std::size_t i = 0; i < rule.x.size(); ++i) {
      total += rule.w[i] * (f(middle - half * rule.x[i]) + f(middle + half * rule.x[i]));
    }
    return total * half;
  };
  const double middle = (a + b) / 2.0;
  const double left = panel(a, middle);
  const double right = panel(middle, b);
  const double difference = std::fabs(left + right - whole);
  if (difference <= tolerance || depth >= 40) {
    value += left + right;
    error += difference;
    return;
  }
  Integrate(f, a, middle, tolerance / 2.0, left, depth + 1, value, error);
  Integrate(f, middle, b, tolerance / 2.0, right, depth + 1, value, error);
}

template <typename F>
BoxProbabilityResult IntegrateAdaptive(const F& f, double a, double b, double tolerance) {
  const auto& rule = Rule<10>();
  const double half = (b - a) / 2.0;
  const double middle = (a + b) / 2.0;
  double whole = 0.0;
  for (std::size_t i = 0; i < rule.x.size(); ++i) {
    whole += rule.w[i] * (f(middle - half * rule.x[i]) + f(middle + half * rule.x[i]));
  }
  BoxProbabilityResult result;
  Integrate(f, a, b, tolerance, whole * half, 0, result.probability, result.error);
  return result;
}

// P(X <= h) in three dimensions by Plackett's identity: the probability with the correlations of the first
// variable to the others set to zero, plus the integral over t of the derivative along the straight path
// to the full matrix. The derivative with respect to r_ij is the bivariate density at (h_i, h_j) times
// the conditional probability of the third variable. The pair kept fixed is the most strongly correlated
// one, so that the path stays far from singular matrices.
BoxProbabilityResult TrivariateLower(std::array<double, 3> h, const std::array<double, 9>& m) {
  std::array<int, 3> order{0, 1, 2};
  const double r01 = std::fabs(m[1]);
  const double r02 = std::fabs(m[2]);
  const double r12 = std::fabs(m[5]);
  if (r01 >= r02 && r01 >= r12) {
    order = {2, 0, 1};
  } else if (r02 >= r01 && r02 >= r12) {
    order = {1, 0, 2};
  }
  const double h1 = h[order[0]];
  const double h2 = h[order[1]];
  const double h3 = h[order[2]];
  const double s12 = m[order[0] * 3 + order[1]];
  const double s13 = m[order[0] * 3 + order[2]];
  const double s23 = m[order[1] * 3 + order[2]];
  const double start = NormalCdf(h1) * BivariateNormalCdf(h2, h3, s23);
  // One term of the derivative: the density of (x, y) with correlation a, times P(Z <= z | x, y), where Z
  // correlates b with x and s23 with y.
  const auto term = [s23](double x, double y, double z, double a, double b) {
    const double oneMinus = (1.0 - a) * (1.0 + a);
    const double density =
        portable::Exp(-(x * x - 2.0 * a * x * y + y * y) / (2.0 * oneMinus)) / (kTwoPi * std::sqrt(oneMinus));
    const double mean = ((b - a * s23) * x + (s23 - a * b) * y) / oneMinus;
    const double variance = 1.0 - (b * b - 2.0 * a * b * s23 + s23 * s23) / oneMinus;
    const double conditional =
        variance > 1e-300 ? NormalCdf((z - mean) / std::sqrt(variance)) : (z >= mean ? 1.0 : 0.0);
    return density * conditional;
  };
  const auto derivative = [&](double t) {
    return s12 * term(h1, h2, h3, t * s12, t * s13) + s13 * term(h1, h3, h2, t * s13, t * s12);
  };
  BoxProbabilityResult result = IntegrateAdaptive(derivative, 0.0, 1.0, 1e-14);
  result.probability = std::clamp(result.probability + start, 0.0, 1.0);
  result.error += 1e-15;
  return result;
}

// P(X <= h) for up to three dimensions; infinite bounds are allowed.
BoxProbabilityResult LowerOrthant(const std::vector<double>& h, const std::vector<double>& correlation) {
  const std::size_t n = h.size();
  std::array<std::size_t, 3> kept{};
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (h[i] == -kInfinity) return {0.0, 0.0};
    if (h[i] != kInfinity) kept[m++] = i;
  }
  switch (m) {
    case 0:
      return {1.0, 0.0};
    case 1:
      return {NormalCdf(h[kept[0]]), 1e-16};
    case 2:
      return {BivariateNormalCdf(h[kept[0]], h[kept[1]], correlation[kept[0] * n + kept[1]]), 1e-15};
    default: {
      std::array<double, 9> sub{};
      for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) sub[i * 3 + j] = correlation[kept[i] * n + kept[j]];
      }
      return TrivariateLower({h[kept[0]], h[kept[1]], h[kept[2]]}, sub);
    }
  }
}

// Up to three dimensions: the box as a signed sum of the orthants at its corners.
BoxProbabilityResult SmallBox(const std::vector<double>& correlation, const std::vector<double>& lower,
                              const std::vector<double>& upper) {
  const std::size_t n = lower.size();
  BoxProbabilityResult total;
  std::vector<double> corner(n);
  for (unsigned subset = 0; subset < (1u << n); ++subset) {
    bool vanishes = false;
    int sign = 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (subset & (1u << i)) {
        if (lower[i] == -kInfinity) vanishes = true;
        corner[i] = lower[i];
        sign = -sign;
      } else {
        corner[i] = upper[i];
      }
    }
    if (vanishes) continue;
    const BoxProbabilityResult part = LowerOrthant(corner, correlation);
    total.probability += sign * part.probability;
    total.error += part.error;
  }
  total.probability = std::clamp(total.probability, 0.0, 1.0);
  return total;
}

// Four and five dimensions: Genz's separation of variables. The variables are reordered so that the most
// restrictive come first (each step takes the one whose conditional interval, around the expected values
// of those before it, holds the least probability), the correlation matrix is factored as L L^T, and the
// probability becomes an integral over the unit cube of dimension n - 1, which a randomised rank-1 lattice
// rule (Richtmyer's square roots of primes, tent-transformed, with antithetic points) estimates.
class SeparatedIntegrand {
 public:
  SeparatedIntegrand(const std::vector<double>& correlation, std::vector<double> lower,
                     std::vector<double> upper)
      : n_(lower.size()), lower_(std::move(lower)), upper_(std::move(upper)) {
    std::vector<double> c = correlation;
    std::vector<double> expected(n_, 0.0);
    for (std::size_t i = 0; i < n_; ++i) {
      std::size_t best = i;
      double least = kInfinity;
      for (std::size_t j = i; j < n_; ++j) {
        double variance = c[j * n_ + j];
        double mean = 0.0;
        for (std::size_t k = 0; k < i; ++k) {
          variance -= c[j * n_ + k] * c[j * n_ + k];
          mean += c[j * n_ + k] * expected[k];
        }
        if (variance <= 0.0) continue;
        const double sd = std::sqrt(variance);
        const double share = NormalCdf((upper_[j] - mean) / sd) - NormalCdf((lower_[j] - mean) / sd);
        if (share < least) {
          least = share;
          best = j;
        }
      }
      if (best != i) {
        for (std::size_t k = 0; k < n_; ++k) std::swap(c[i * n_ + k], c[best * n_ + k]);
        for (std::size_t k = 0; k < n_; ++k) std::swap(c[k * n_ + i], c[k * n_ + best]);
        std::swap(lower_[i], lower_[best]);
        std::swap(upper_[i], upper_[best]);
      }
      double pivot = c[i * n_ + i];
      for (std::size_t k = 0; k < i; ++k) pivot -= c[i * n_ + k] * c[i * n_ + k];
      if (!(pivot > 1e-12)) throw EngineError("Correlation matrix is not positive definite");
      pivot = std::sqrt(pivot);
      c[i * n_ + i] = pivot;
      for (std::size_t j = i + 1; j < n_; ++j) {
        double value = c[j * n_ + i];
        for (std::size_t k = 0; k < i; ++k) value -= c[j * n_ + k] * c[i * n_ + k];
        c[j * n_ + i] = value / pivot;
      }
      double mean = 0.0;
      for (std::size_t k = 0; k < i; ++k) mean += c[i * n_ + k] * expected[k];
      const double a = (lower_[i] - mean) / pivot;
      const double b = (upper_[i] - mean) / pivot;
      const double share = NormalCdf(b) - NormalCdf(a);
      const double da = std::isfinite(a) ? NormalDensity(a) : 0.0;
      const double db = std::isfinite(b) ? NormalDensity(b) : 0.0;
      if (share > 1e-300) {
        expected[i] = (da - db) / share;
      } else {
        expected[i] = std::isfinite(a) ? a : (std::isfinite(b) ? b : 0.0);
      }
    }
    factor_ = c;
    for (std::size_t i = 0; i < n_; ++i) inversePivot_[i] = 1.0 / factor_[i * n_ + i];
    firstLow_ = NormalCdf(lower_[0] * inversePivot_[0]);
    firstHigh_ = NormalCdf(upper_[0] * inversePivot_[0]);
  }

  std::size_t Dimensions() const { return n_; }

  // The integrand at a point w of the (n - 1)-cube.
  double operator()(const double* w) const {
    double y[kMaxBoxDimensions];
    double low = firstLow_;
    double high = firstHigh_;
    double f = high - low;
    for (std::size_t i = 1; i < n_ && f > 0.0; ++i) {
      y[i - 1] = NormalQuantile(low + w[i - 1] * (high - low));
      double s = 0.0;
      for (std::size_t k = 0; k < i; ++k) s += factor_[i * n_ + k] * y[k];
      low = lower_[i] == -kInfinity ? 0.0 : NormalCdf((lower_[i] - s) * inversePivot_[i]);
      high = upper_[i] == kInfinity ? 1.0 : NormalCdf((upper_[i] - s) * inversePivot_[i]);
      f *= high - low;
    }
    return f > 0.0 ? f : 0.0;
  }

 private:
  std::size_t n_;
  std::vector<double> lower_;
  std::vector<double> upper_;
  std::vector<double> factor_;
  double inversePivot_[kMaxBoxDimensions] = {};
  double firstLow_ = 0.0;
  double firstHigh_ = 0.0;
};

// Korobov rules: for each prime N of points a generator a, whose vector (1, a, a^2, ...) mod N gives the
// lattice. Each a minimises the worst-case error of the weighted Korobov space of smoothness 2 (weights
// 0.25^j, as the variables after the first matter less), found by an exhaustive search over a.
struct KorobovRule {
  long points;
  long generator;
};
constexpr KorobovRule kThreeDimensionRules[] = {{127, 37},     {251, 89},     {509, 215},   {1021, 223},
                                                {2039, 899},   {4093, 1276},  {8191, 3138}, {16381, 5159},
                                                {32749, 7151}, {65521, 11721}};
constexpr KorobovRule kFourDimensionRules[] = {{127, 24},     {251, 54},     {509, 215},   {1021, 223},
                                               {2039, 249},   {4093, 1905},  {8191, 1569}, {16381, 5619},
                                               {32749, 8994}, {65521, 19196}};

BoxProbabilityResult LatticeBox(const std::vector<double>& correlation, const std::vector<double>& lower,
                                const std::vector<double>& upper, double absoluteError) {
  const SeparatedIntegrand integrand(correlation, lower, upper);
  const std::size_t dims = integrand.Dimensions() - 1;
  const std::span<const KorobovRule> rules = dims == 3 ? std::span<const KorobovRule>(kThreeDimensionRules)
                                                       : std::span<const KorobovRule>(kFourDimensionRules);
  constexpr int kShifts = 10;
  Xoshiro256 random(0x5eed);  // a fixed seed: the same question always gets the same figures
  BoxProbabilityResult result;
  double w[kMaxBoxDimensions];
  double v[kMaxBoxDimensions];
  // Rules of more points in turn, each with fresh random shifts, until one's error estimate is small enough.
  for (const KorobovRule& rule : rules) {
    double step[kMaxBoxDimensions];
    long z = 1;
    for (std::size_t d = 0; d < dims; ++d) {
      step[d] = static_cast<double>(z) / static_cast<double>(rule.points);
      z = z * rule.generator % rule.points;
    }
    std::array<double, kShifts> estimates{};
    for (double& estimate : estimates) {
      double shift[kMaxBoxDimensions];
      for (std::size_t d = 0; d < dims; ++d) shift[d] = random.NextUniform();
      double total = 0.0;
      for (long j = 0; j < rule.points; ++j) {
        for (std::size_t d = 0; d < dims; ++d) {
          // The point of the shifted lattice, tent-transformed so that the rule sees a periodic integrand,
          // and its mirror image.
          double x = static_cast<double>(j) * step[d] + shift[d];
          x -= std::floor(x);
          w[d] = std::fabs(2.0 * x - 1.0);
          v[d] = 1.0 - w[d];
        }
        total += integrand(w) + integrand(v);
      }
      estimate = total / (2.0 * static_cast<double>(rule.points));
    }
    double mean = 0.0;
    for (const double estimate : estimates) mean += estimate;
    mean /= kShifts;
    double squares = 0.0;
    for (const double estimate : estimates) squares += (estimate - mean) * (estimate - mean);
    result.probability = std::clamp(mean, 0.0, 1.0);
    result.error = 3.5 * std::sqrt(squares / (kShifts * (kShifts - 1.0)));
    if (result.error <= absoluteError) break;
  }
  return result;
}

}  // namespace

double SmallestEigenvalue(std::vector<double> a, std::size_t n) {
  // Cyclic Jacobi rotations; a handful of sweeps settle a 5 x 5 matrix to rounding.
  for (int sweep = 0; sweep < 50; ++sweep) {
    double off = 0.0;
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t q = p + 1; q < n; ++q) off += a[p * n + q] * a[p * n + q];
    }
    if (off < 1e-30) break;
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t q = p + 1; q < n; ++q) {
        const double apq = a[p * n + q];
        if (apq == 0.0) continue;
        const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (std::size_t k = 0; k < n; ++k) {
          const double akp = a[k * n + p];
          const double akq = a[k * n + q];
          a[k * n + p] = c * akp - s * akq;
          a[k * n + q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double apk = a[p * n + k];
          const double aqk = a[q * n + k];
          a[p * n + k] = c * apk - s * aqk;
          a[q * n + k] = s * apk + c * aqk;
        }
      }
    }
  }
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < n; ++i) least = std::min(least, a[i * n + i]);
  return least;
}

double NormalCdf(double x) { return 0.5 * portable::Erfc(-x / std::numbers::sqrt2); }

double BivariateNormalCdf(double h, double k, double r) { return UpperBivariate(-h, -k, r); }

BoxProbabilityResult BoxProbability(const std::vector<double>& correlation, const std::vector<double>& lower,
                                    const std::vector<double>& upper, double absoluteError) {
  const std::size_t n = lower.size();
  if (n == 0 || n > kMaxBoxDimensions || upper.size() != n || correlation.size() != n * n) {
    throw EngineError("Wrong sizes for a box probability");
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(lower[i]) || std::isnan(upper[i])) throw EngineError("A limit is not a number");
    if (lower[i] >= upper[i]) return {0.0, 0.0};
  }
  if (SmallestEigenvalue(correlation, n) <= 1e-12) {
    throw EngineError("Correlation matrix is not positive definite");
  }
  if (n <= 3) return SmallBox(correlation, lower, upper);
  return LatticeBox(correlation, lower, upper, absoluteError);
}

double ApproximateNormalQuantile(double p) {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01, -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  if (p < kLow) {
    const double q = std::sqrt(-2.0 * portable::Log(p));
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  }
  if (p > 1.0 - kLow) {
    const double q = std::sqrt(-2.0 * portable::Log1p(-p));
    return -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  }
  const double q = p - 0.5;
  const double r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
}

}  // namespace quendalrix
