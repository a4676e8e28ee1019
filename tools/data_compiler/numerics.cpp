#include "data_compiler/numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "core/stats/box_probability.h"

namespace quendalrix::data_compiler {

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

double InverseNormal(double p) {
  if (!(p > 0.0 && p < 1.0)) throw std::invalid_argument("InverseNormal needs 0 < p < 1");
  // The engine's rational starting point (about 1e-9 relative error), then Newton steps on the exact
  // distribution.
  double x = ApproximateNormalQuantile(p);
  for (int step = 0; step < 3; ++step) {
    const double density = std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
    // Work on the smaller tail so that p near 1 keeps its precision.
    const double error = x < 0.0 ? NormalCdf(x) - p : (1.0 - p) - 0.5 * std::erfc(x / std::sqrt(2.0));
    x -= error / density;
  }
  return x;
}

SampleSummary Summarise(const WeightedSample& sample) {
  SampleSummary summary;
  summary.count = sample.size();
  if (sample.size() == 0) return summary;
  double totalWeight = 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    totalWeight += sample.weights[i];
    sum += sample.weights[i] * sample.values[i];
  }
  if (!(totalWeight > 0.0)) return summary;
  summary.mean = sum / totalWeight;
  double second = 0.0;
  double third = 0.0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double deviation = sample.values[i] - summary.mean;
    second += sample.weights[i] * deviation * deviation;
    third += sample.weights[i] * deviation * deviation * deviation;
  }
  second /= totalWeight;
  third /= totalWeight;
  const double n = static_cast<double>(sample.size());
  summary.sd = sample.size() > 1 ? std::sqrt(second * n / (n - 1.0)) : 0.0;
  summary.skewness = second > 0.0 ? third / std::pow(second, 1.5) : 0.0;
  return summary;
}

EmpiricalDistribution::EmpiricalDistribution(const WeightedSample& sample) {
  std::vector<std::size_t> order(sample.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sample.values[a] < sample.values[b]; });
  double total = 0.0;
  for (const double weight : sample.weights) total += weight;
  double before = 0.0;
  for (const std::size_t i : order) {
    values_.push_back(sample.values[i]);
    positions_.push_back(total > 0.0 ? (before + 0.5 * sample.weights[i]) / total : 0.5);
    before += sample.weights[i];
  }
}

double EmpiricalDistribution::Percentile(double percent) const {
  if (values_.empty()) return 0.0;
  const double p = percent / 100.0;
  if (p <= positions_.front()) return values_.front();
  if (p >= positions_.back()) return values_.back();
  const auto upper = std::upper_bound(positions_.begin(), positions_.end(), p);
  const std::size_t k = static_cast<std::size_t>(upper - positions_.begin());
  const double span = positions_[k] - positions_[k - 1];
  const double share = span > 0.0 ? (p - positions_[k - 1]) / span : 0.0;
  return values_[k - 1] + share * (values_[k] - values_[k - 1]);
}

double EffectiveSampleSize(const std::vector<double>& weights) {
  double sum = 0.0, squares = 0.0;
  for (const double w : weights) {
    sum += w;
    squares += w * w;
  }
  return squares > 0.0 ? sum * sum / squares : 0.0;
}

double PercentileStandardError(const EmpiricalDistribution& distribution, double percent, double count,
                               double effectiveCount) {
  if (!(count > 1.0) || !(effectiveCount > 0.0)) return 0.0;
  const double p = percent / 100.0;
  const double z = InverseNormal(p);
  const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi);
  const double zAlpha = InverseNormal(0.975);
  const double bandwidth = std::pow(count, -1.0 / 3.0) * std::pow(zAlpha, 2.0 / 3.0) *
                           std::pow(1.5 * density * density / (2.0 * z * z + 1.0), 1.0 / 3.0);
  // The slope is read inside the sample: no closer to its ends than half a subject's share.
  const double edge = 0.5 / count;
  const double low = std::max(p - bandwidth, edge);
  const double high = std::min(p + bandwidth, 1.0 - edge);
  if (!(high > low)) return 0.0;
  const double slope =
      (distribution.Percentile(high * 100.0) - distribution.Percentile(low * 100.0)) / (high - low);
  return std::sqrt(p * (1.0 - p) / effectiveCount) * slope;
}

double LogNormalSkewness(double shape) {
  const double e = std::exp(shape * shape);
  return (e + 2.0) * std::sqrt(e - 1.0);
}

double StandardisedLogNormalZ(double p, double shape) {
  if (shape <= 0.0) return InverseNormal(p);
  const double e = std::exp(shape * shape);
  const double mean = std::exp(0.5 * shape * shape);
  const double sd = std::sqrt((e - 1.0) * e);
  return (std::exp(shape * InverseNormal(p)) - mean) / sd;
}

double LogNormalShapeForSkewness(double skewness) {
  if (skewness <= 0.0) return 0.0;
  double low = 0.0;
  double high = 2.0;
  for (int i = 0; i < 200; ++i) {
    const double middle = 0.5 * (low + high);
    if (LogNormalSkewness(middle) < skewness)
      low = middle;
    else
      high = middle;
  }
  return 0.5 * (low + high);
}

bool CholeskyFactor(const std::vector<double>& matrix, int n, double minimumPivot,
                    std::vector<double>* factor) {
  std::vector<double> l(static_cast<std::size_t>(n) * n, 0.0);
  for (int j = 0; j < n; ++j) {
    double pivot = matrix[j * n + j];
    for (int k = 0; k < j; ++k) pivot -= l[j * n + k] * l[j * n + k];
    if (!(pivot > minimumPivot)) return false;
    const double root = std::sqrt(pivot);
    l[j * n + j] = root;
    for (int i = j + 1; i < n; ++i) {
      double sum = matrix[i * n + j];
      for (int k = 0; k < j; ++k) sum -= l[i * n + k] * l[j * n + k];
      l[i * n + j] = sum / root;
    }
  }
  if (factor != nullptr) *factor = std::move(l);
  return true;
}

}  // namespace quendalrix::data_compiler
