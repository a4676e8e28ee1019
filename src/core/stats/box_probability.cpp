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
#include "core/stats/symmetric_eigen.h"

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
// agree to the tolerance. Adds the halves' figure and the difference as its error. The panels are capped:
// once `budget` is spent every panel left is taken as it stands, its difference still counted as error,
// so that an integrand that never settles (a matrix near the edge of the definite ones) ends quickly
// with the error it has.
template <typename F>
void Integrate(const F& f, double a, double b, double tolerance, double whole, int depth, int& budget,
               double& value, double& error) {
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
  --budget;
  const double difference = std::fabs(left + right - whole);
  if (difference <= tolerance || depth >= 40 || budget <= 0) {
    value += left + right;
    error += difference;
    return;
  }
  Integrate(f, a, middle, tolerance / 2.0, left, depth + 1, budget, value, error);
  Integrate(f, middle, b, tolerance / 2.0, right, depth + 1, budget, value, error);
}

// The most panel pairs one adaptive integral takes: far more than any definite matrix of the program
// needs (a few dozen), and a few milliseconds at most.
constexpr int kPanelBudget = 4000;

template <typename F>
BoxProbabilityResult IntegrateAdaptive(const F& f, double a, double b, double tolerance,
                                       int panelBudget = kPanelBudget) {
  const auto& rule = Rule<10>();
  const double half = (b - a) / 2.0;
  const double middle = (a + b) / 2.0;
  double whole = 0.0;
  for (std::size_t i = 0; i < rule.x.size(); ++i) {
    whole += rule.w[i] * (f(middle - half * rule.x[i]) + f(middle + half * rule.x[i]));
  }
  BoxProbabilityResult result;
  int budget = panelBudget;
  Integrate(f, a, b, tolerance, whole * half, 0, budget, result.probability, result.error);
  result.evaluations = 20 * static_cast<std::int64_t>(panelBudget - budget + 1);
  return result;
}

// Adaptive Gauss-Kronrod (7 and 15 points): a panel is accepted when its two rules agree to the
// tolerance, else it is halved; the 15-point figure counts, the difference as its error (far more than
// the 15-point rule's own on smooth integrands). Half the evaluations of the Gauss-Legendre pairs above
// where one panel suffices, as it mostly does for the nested integrals of four and five dimensions.
// Capped like those.
template <typename F>
void IntegrateKronrod(const F& f, double a, double b, double tolerance, int depth, int& budget, double& value,
                      double& error, std::int64_t& evaluations) {
  static constexpr double x[] = {0.991455371120812639, 0.949107912342758525, 0.864864423359769073,
                                 0.741531185599394440, 0.586087235467691130, 0.405845151377397167,
                                 0.207784955007898468};
  static constexpr double wk[] = {0.022935322010529225, 0.063092092629978553, 0.104790010322250184,
                                  0.140653259715525919, 0.169004726639267903, 0.190350578064785410,
                                  0.204432940075298892, 0.209482141084727828};
  static constexpr double wg[] = {0.129484966168869693, 0.279705391489276668, 0.381830050505118945,
                                  0.417959183673469388};
  const double half = (b - a) / 2.0;
  const double middle = (a + b) / 2.0;
  const double centre = f(middle);
  double kronrod = wk[7] * centre;
  double gauss = wg[3] * centre;
  for (int i = 0; i < 7; ++i) {
    const double pair = f(middle - half * x[i]) + f(middle + half * x[i]);
    kronrod += wk[i] * pair;
    if (i % 2 == 1) gauss += wg[i / 2] * pair;
  }
  evaluations += 15;
  kronrod *= half;
  gauss *= half;
  --budget;
  const double difference = std::fabs(kronrod - gauss);
  if (difference <= tolerance || depth >= 40 || budget <= 0) {
    value += kronrod;
    error += difference;
    return;
  }
  IntegrateKronrod(f, a, middle, tolerance / 2.0, depth + 1, budget, value, error, evaluations);
  IntegrateKronrod(f, middle, b, tolerance / 2.0, depth + 1, budget, value, error, evaluations);
}

template <typename F>
BoxProbabilityResult IntegrateKronrodAdaptive(const F& f, double a, double b, double tolerance,
                                              int panelBudget) {
  BoxProbabilityResult result;
  int budget = panelBudget;
  IntegrateKronrod(f, a, b, tolerance, 0, budget, result.probability, result.error, result.evaluations);
  return result;
}

// P(X <= h) in three dimensions by Plackett's identity: the probability with the correlations of the first
// variable to the others set to zero, plus the integral over t of the derivative along the straight path
// to the full matrix. The derivative with respect to r_ij is the bivariate density at (h_i, h_j) times
// the conditional probability of the third variable. The pair kept fixed is the most strongly correlated
// one, so that the path stays far from singular matrices.
BoxProbabilityResult TrivariateLower(std::array<double, 3> h, const std::array<double, 9>& m,
                                     double tolerance = 1e-14, int panelBudget = kPanelBudget,
                                     bool kronrod = false) {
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
  BoxProbabilityResult result = kronrod
                                    ? IntegrateKronrodAdaptive(derivative, 0.0, 1.0, tolerance, panelBudget)
                                    : IntegrateAdaptive(derivative, 0.0, 1.0, tolerance, panelBudget);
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

// P(X <= h) in four and five dimensions by Plackett's identity, as in three: with the correlations of
// one variable p to the others scaled by t, the probability at t = 0 is Phi(h_p) times the orthant of the
// others (one dimension fewer), and its derivative along t is, for each other variable j, r_pj times the
// bivariate density at (h_p, h_j) times the orthant of the remaining variables given X_p = h_p and
// X_j = h_j (two dimensions fewer: a bivariate or trivariate function). The matrices along the path are
// mixtures of two definite ones, so definite too; p is the variable whose strongest correlation is the
// weakest, so that the densities stay far from singular. The integral over t is adaptive and capped
// (nested integrals with fewer panels each), and a stop asked for ends it.
class PlackettOrthant {
 public:
  PlackettOrthant(double tolerance, const BoxProgress& progress, const std::stop_token& stop)
      : tolerance_(tolerance),
        innerTolerance_(std::min(1e-10, tolerance * 1e-3)),
        progress_(progress),
        stop_(stop) {}

  // h finite, n = 2..5, r a correlation matrix (n x n).
  BoxProbabilityResult operator()(const std::vector<double>& h, const std::vector<double>& r, int depth = 0) {
    const std::size_t n = h.size();
    if (n <= 3) {
      if (n == 3) {
        std::array<double, 9> m{};
        std::copy(r.begin(), r.end(), m.begin());
        return TrivariateLower({h[0], h[1], h[2]}, m, depth == 0 ? 1e-14 : innerTolerance_, kInnerBudget,
                               true);
      }
      return LowerOrthant(h, r);
    }
    std::size_t p = 0;
    double weakest = kInfinity;
    for (std::size_t i = 0; i < n; ++i) {
      double strongest = 0.0;
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) strongest = std::max(strongest, std::fabs(r[i * n + j]));
      }
      if (strongest < weakest) {
        weakest = strongest;
        p = i;
      }
    }
    // t = 0: X_p apart from the others.
    std::vector<double> hRest;
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < n; ++i) {
      if (i != p) rest.push_back(i);
    }
    for (const std::size_t i : rest) hRest.push_back(h[i]);
    BoxProbabilityResult start = (*this)(hRest, Sub(r, n, rest), depth + 1);
    start.probability *= NormalCdf(h[p]);
    double innerError = 0.0;
    std::int64_t innerEvaluations = 0;
    int calls = 0;
    const auto derivative = [&](double t) {
      if (stopped_ || stop_.stop_requested()) {
        stopped_ = true;
        return 0.0;
      }
      double total = 0.0;
      for (const std::size_t j : rest) {
        const double rpj = r[p * n + j];
        if (rpj == 0.0) continue;
        const double a = t * rpj;
        const double oneMinus = (1.0 - a) * (1.0 + a);
        const double density =
            portable::Exp(-(h[p] * h[p] - 2.0 * a * h[p] * h[j] + h[j] * h[j]) / (2.0 * oneMinus)) /
            (kTwoPi * std::sqrt(oneMinus));
        // The others given X_p = h_p and X_j = h_j, under the matrix at t.
        std::vector<std::size_t> others;
        for (const std::size_t k : rest) {
          if (k != j) others.push_back(k);
        }
        const std::size_t m = others.size();
        std::vector<double> mean(m), cp(m), cj(m);
        for (std::size_t u = 0; u < m; ++u) {
          cp[u] = t * r[p * n + others[u]];
          cj[u] = r[j * n + others[u]];
          mean[u] = ((cp[u] - a * cj[u]) * h[p] + (cj[u] - a * cp[u]) * h[j]) / oneMinus;
        }
        // A variable the two fix (no spread left) only holds its limit or not; the others are integrated.
        std::vector<std::size_t> live;
        std::vector<double> sd(m);
        bool impossible = false;
        for (std::size_t u = 0; u < m; ++u) {
          const double variance = 1.0 - (cp[u] * cp[u] - 2.0 * a * cp[u] * cj[u] + cj[u] * cj[u]) / oneMinus;
          if (variance > 1e-14) {
            sd[u] = std::sqrt(variance);
            live.push_back(u);
          } else if (h[others[u]] < mean[u]) {
            impossible = true;
          }
        }
        if (impossible) continue;
        const std::size_t k = live.size();
        std::vector<double> hc(k), rc(k * k, 1.0);
        for (std::size_t u = 0; u < k; ++u) {
          hc[u] = (h[others[live[u]]] - mean[live[u]]) / sd[live[u]];
          for (std::size_t v = 0; v < k; ++v) {
            if (u == v) continue;
            const std::size_t x = live[u];
            const std::size_t y = live[v];
            const double covariance =
                r[others[x] * n + others[y]] -
                (cp[x] * cp[y] - a * (cp[x] * cj[y] + cj[x] * cp[y]) + cj[x] * cj[y]) / oneMinus;
            rc[u * k + v] = std::clamp(covariance / (sd[x] * sd[y]), -1.0, 1.0);
          }
        }
        double conditional = 1.0;
        if (k > 0) {
          const BoxProbabilityResult inner = (*this)(hc, rc, depth + 1);
          conditional = inner.probability;
          innerError = std::max(innerError, inner.error);
          innerEvaluations += inner.evaluations;
        }
        total += rpj * density * conditional;
      }
      if (depth == 0 && progress_ && ++calls % 20 == 0) {
        progress_(std::min(1.0, static_cast<double>(calls) / (15.0 * kOuterBudget)));
      }
      return total;
    };
    BoxProbabilityResult result =
        IntegrateKronrodAdaptive(derivative, 0.0, 1.0, depth == 0 ? tolerance_ : innerTolerance_,
                                 depth == 0 ? kOuterBudget : kInnerBudget);
    result.probability = std::clamp(result.probability + start.probability, 0.0, 1.0);
    // Each inner figure's error, through densities of at most 1 / (2 pi sqrt(1 - 0.999^2)) < 4 and
    // coefficients of at most 1 for four terms.
    result.error += start.error + 16.0 * innerError + 1e-15;
    result.evaluations += start.evaluations + innerEvaluations;
    result.stopped = stopped_;
    return result;
  }

 private:
  static constexpr int kOuterBudget = 400;
  static constexpr int kInnerBudget = 60;

  static std::vector<double> Sub(const std::vector<double>& r, std::size_t n,
                                 const std::vector<std::size_t>& keep) {
    std::vector<double> sub(keep.size() * keep.size());
    for (std::size_t u = 0; u < keep.size(); ++u) {
      for (std::size_t v = 0; v < keep.size(); ++v) sub[u * keep.size() + v] = r[keep[u] * n + keep[v]];
    }
    return sub;
  }

  double tolerance_;
  double innerTolerance_;
  const BoxProgress& progress_;
  const std::stop_token& stop_;
  bool stopped_ = false;
};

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
    total.evaluations += part.evaluations;
  }
  total.probability = std::clamp(total.probability, 0.0, 1.0);
  return total;
}

// P(a1 < X <= b1, a2 < Y <= b2) for standard normals with correlation r; bounds may be infinite.
double BivariateRectangle(double a1, double b1, double a2, double b2, double r) {
  if (b1 == kInfinity && b2 == kInfinity) return UpperBivariate(a1, a2, r);
  if (a1 == -kInfinity && a2 == -kInfinity) return UpperBivariate(-b1, -b2, r);
  const double p = UpperBivariate(a1, a2, r) - UpperBivariate(b1, a2, r) - UpperBivariate(a1, b2, r) +
                   UpperBivariate(b1, b2, r);
  return std::clamp(p, 0.0, 1.0);
}

// Four and five dimensions: Genz's separation of variables. The variables are reordered so that the most
// restrictive come first (each step takes the one whose conditional interval, around the expected values
// of those before it, holds the least probability) and the correlation matrix is factored as L L^T. The
// first variable's share is a closed form and the last two, given the others, are a bivariate normal
// rectangle, so the probability becomes an integral over the unit cube of dimension n - 2 only.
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
    // The last variable given all but the last two: its spread and its correlation with the one before.
    const std::size_t last = n_ - 1;
    const double coupling = factor_[last * n_ + last - 1];
    const double own = factor_[last * n_ + last];
    lastSpread_ = std::sqrt(coupling * coupling + own * own);
    lastCorrelation_ = std::clamp(coupling / lastSpread_, -1.0, 1.0);
  }

  // The dimension of the cube integrated over.
  std::size_t Dimensions() const { return n_ - 2; }

  // The integrand at a point w of the (n - 2)-cube.
  double operator()(const double* w) const {
    double y[kMaxBoxDimensions];
    double low = firstLow_;
    double high = firstHigh_;
    double f = high - low;
    const std::size_t sampled = n_ - 2;
    for (std::size_t i = 0; i < sampled && f > 0.0; ++i) {
      y[i] = NormalQuantile(low + w[i] * (high - low));
      if (i + 1 == sampled) break;
      double s = 0.0;
      for (std::size_t k = 0; k <= i; ++k) s += factor_[(i + 1) * n_ + k] * y[k];
      low = lower_[i + 1] == -kInfinity ? 0.0 : NormalCdf((lower_[i + 1] - s) * inversePivot_[i + 1]);
      high = upper_[i + 1] == kInfinity ? 1.0 : NormalCdf((upper_[i + 1] - s) * inversePivot_[i + 1]);
      f *= high - low;
    }
    if (!(f > 0.0)) return 0.0;
    const std::size_t a = n_ - 2;
    const std::size_t b = n_ - 1;
    double ma = 0.0;
    double mb = 0.0;
    for (std::size_t k = 0; k < sampled; ++k) {
      ma += factor_[a * n_ + k] * y[k];
      mb += factor_[b * n_ + k] * y[k];
    }
    const double sa = inversePivot_[a];
    const double sb = 1.0 / lastSpread_;
    return f * BivariateRectangle((lower_[a] - ma) * sa, (upper_[a] - ma) * sa, (lower_[b] - mb) * sb,
                                  (upper_[b] - mb) * sb, lastCorrelation_);
  }

 private:
  std::size_t n_;
  std::vector<double> lower_;
  std::vector<double> upper_;
  std::vector<double> factor_;
  double inversePivot_[kMaxBoxDimensions] = {};
  double firstLow_ = 0.0;
  double firstHigh_ = 0.0;
  double lastSpread_ = 1.0;
  double lastCorrelation_ = 0.0;
};

// Rank-1 lattice rules: for each number N of points a generating vector (1, z, ...) whose points are
// j (1, z, ...) / N mod 1. In two dimensions the Fibonacci lattices, the best there are; in three
// Korobov rules (1, a, a^2) mod N for prime N, each a minimising the worst-case error of the weighted
// Korobov space of smoothness 2 (weights 0.25^j, as the later variables matter less), found by an
// exhaustive search over a.
struct LatticeRule {
  long points;
  long generator;
};
constexpr LatticeRule kTwoDimensionRules[] = {{89, 55},       {144, 89},      {233, 144},    {377, 233},
                                              {610, 377},     {987, 610},     {1597, 987},   {2584, 1597},
                                              {4181, 2584},   {6765, 4181},   {10946, 6765}, {17711, 10946},
                                              {28657, 17711}, {46368, 28657}, {75025, 46368}};
constexpr LatticeRule kThreeDimensionRules[] = {{127, 37},     {251, 89},     {509, 215},   {1021, 223},
                                                {2039, 899},   {4093, 1276},  {8191, 3138}, {16381, 5159},
                                                {32749, 7151}, {65521, 11721}};

// The lattice estimate: rules of more points in turn, each with kShifts fresh random shifts, baker's
// (tent) transform so that the rule sees a periodic integrand. A rule's error is taken as kSafety
// standard errors of its shifts' mean, held against the previous rule (below); the first rule after the
// smallest whose error meets the target ends it.
constexpr int kShifts = 8;
constexpr double kSafety = 5.0;

BoxProbabilityResult LatticeBox(const std::vector<double>& correlation, const std::vector<double>& lower,
                                const std::vector<double>& upper, double absoluteError,
                                const BoxProgress& progress, const std::stop_token& stop) {
  const SeparatedIntegrand integrand(correlation, lower, upper);
  const std::size_t dims = integrand.Dimensions();
  const std::span<const LatticeRule> rules = dims == 2 ? std::span<const LatticeRule>(kTwoDimensionRules)
                                                       : std::span<const LatticeRule>(kThreeDimensionRules);
  double planned = 0.0;  // the work cap: every rule, for the progress reports
  for (const LatticeRule& rule : rules) planned += static_cast<double>(rule.points) * kShifts;
  Xoshiro256 random(0x5eed);  // a fixed seed: the same question always gets the same figures
  BoxProbabilityResult result;
  double previous = std::numeric_limits<double>::quiet_NaN();
  double previousError = 0.0;  // the previous rule's standard error
  double previousPoints = 0.0;
  double spent = 0.0;
  double w[kMaxBoxDimensions];
  for (const LatticeRule& rule : rules) {
    double step[kMaxBoxDimensions];
    long z = 1;
    for (std::size_t d = 0; d < dims; ++d) {
      step[d] = static_cast<double>(z) / static_cast<double>(rule.points);
      z = dims == 2 ? rule.generator : z * rule.generator % rule.points;
    }
    std::array<double, kShifts> estimates{};
    for (double& estimate : estimates) {
      if (stop.stop_requested()) {
        result.stopped = true;
        return result;
      }
      double shift[kMaxBoxDimensions];
      for (std::size_t d = 0; d < dims; ++d) shift[d] = random.NextUniform();
      double total = 0.0;
      for (long j = 0; j < rule.points; ++j) {
        for (std::size_t d = 0; d < dims; ++d) {
          double x = static_cast<double>(j) * step[d] + shift[d];
          x -= std::floor(x);
          w[d] = std::fabs(2.0 * x - 1.0);
        }
        total += integrand(w);
      }
      estimate = total / static_cast<double>(rule.points);
      result.evaluations += rule.points;
      spent += static_cast<double>(rule.points);
      if (progress) progress(std::min(1.0, spent / planned));
    }
    double mean = 0.0;
    for (const double estimate : estimates) mean += estimate;
    mean /= kShifts;
    double squares = 0.0;
    for (const double estimate : estimates) squares += (estimate - mean) * (estimate - mean);
    result.probability = std::clamp(mean, 0.0, 1.0);
    const double standardError = std::sqrt(squares / (kShifts * (kShifts - 1.0)));
    result.error = kSafety * standardError;
    // A rule's shifts can agree by chance (a rare shift meets the steep corner of the integrand): the
    // error is also no less than the previous rule's, scaled down by the growth in points (the rate
    // the lattice rules at least reach on these integrands), nor than the step from its figure.
    if (previousError > 0.0) {
      result.error = std::max(result.error, kSafety * previousError * previousPoints / rule.points);
    }
    previousError = standardError;
    previousPoints = static_cast<double>(rule.points);
    if (!std::isnan(previous)) result.error = std::max(result.error, std::fabs(mean - previous));
    result.error = std::max(result.error, 1e-15);  // rounding: shifts that all agree still round
    previous = mean;
    if (result.error <= absoluteError && &rule != &rules.front()) break;
  }
  // Every rule spent without meeting the target: the figure stands with the error it has.
  return result;
}

}  // namespace

double SmallestEigenvalue(std::vector<double> matrix, std::size_t n) {
  return DecomposeSymmetric(matrix, n).values.back();
}

double NormalCdf(double x) { return 0.5 * portable::Erfc(-x / std::numbers::sqrt2); }

double BivariateNormalCdf(double h, double k, double r) { return UpperBivariate(-h, -k, r); }

BoxProbabilityResult BoxProbability(const std::vector<double>& correlation, const std::vector<double>& lower,
                                    const std::vector<double>& upper, double absoluteError,
                                    const BoxProgress& progress, std::stop_token stop) {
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
  // An orthant (every lower bound open, or every upper one: the design questions) by Plackett's identity;
  // other boxes by lattice rules.
  const bool below = std::all_of(lower.begin(), lower.end(), [](double x) { return x == -kInfinity; });
  const bool above = std::all_of(upper.begin(), upper.end(), [](double x) { return x == kInfinity; });
  if (below || above) {
    std::vector<double> h;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < n; ++i) {
      const double limit = below ? upper[i] : -lower[i];
      if (limit == -kInfinity) return {0.0, 0.0};
      if (limit != kInfinity) {
        h.push_back(limit);
        kept.push_back(i);
      }
    }
    std::vector<double> r(kept.size() * kept.size());
    for (std::size_t u = 0; u < kept.size(); ++u) {
      for (std::size_t v = 0; v < kept.size(); ++v)
        r[u * kept.size() + v] = correlation[kept[u] * n + kept[v]];
    }
    if (h.empty()) return {1.0, 0.0};
    // The outer integral to a hundredth of the error asked for (its estimate is far above its true
    // error), the inner ones far below that, as their errors add up through the outer one.
    PlackettOrthant orthant(absoluteError * 0.01, progress, stop);
    BoxProbabilityResult result = orthant(h, r);
    // The quadrature's own estimate (often 1e-14) is far below what an independent reference can confirm
    // (about 1e-9, bench/exact_method_bench): the figure claims no more than 1e-8.
    result.error = std::max(result.error, 1e-8);
    return result;
  }
  return LatticeBox(correlation, lower, upper, absoluteError, progress, stop);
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
