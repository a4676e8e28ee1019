#include "data_compiler/bootstrap.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace quendalrix::data_compiler {

double RecordingStep(const std::vector<DesignValue>& values) {
  if (values.empty()) return 0.0;
  for (const double step : {1.0, 0.1, 0.01, 0.001}) {
    bool whole = true;
    for (const DesignValue& v : values) {
      const double multiple = v.value / step;
      if (std::fabs(multiple - std::round(multiple)) > 1e-6 * std::max(1.0, std::fabs(multiple))) {
        whole = false;
        break;
      }
    }
    if (whole) return step;
  }
  return 0.0;
}

RoundedDistribution::RoundedDistribution(const std::vector<DesignValue>& values, double step) : step_(step) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return values[a].value < values[b].value; });
  for (const std::size_t i : order) {
    // Without a step every value is its own block, as ties then carry no rounding.
    if (blocks_.empty() || step_ == 0.0 || values[i].value != blocks_.back().value)
      blocks_.push_back({values[i].value, {}});
    blocks_.back().members.push_back({values[i].unit, values[i].weight});
  }
}

std::vector<double> RoundedDistribution::Percentiles(const std::vector<double>& percents,
                                                     const std::vector<double>& unitMultipliers) const {
  std::vector<double> weights(blocks_.size(), 0.0);
  double total = 0.0;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    for (const auto& [unit, weight] : blocks_[b].members)
      weights[b] +=
          weight * (unitMultipliers.empty() ? 1.0 : unitMultipliers[static_cast<std::size_t>(unit)]);
    total += weights[b];
  }
  std::vector<double> result;
  result.reserve(percents.size());
  for (const double percent : percents) {
    if (blocks_.empty() || !(total > 0.0)) {
      result.push_back(0.0);
      continue;
    }
    const double target = percent / 100.0 * total;
    double before = 0.0;
    if (step_ > 0.0) {
      std::size_t b = 0;
      while (b + 1 < blocks_.size() && before + weights[b] <= target) before += weights[b++];
      const double share = weights[b] > 0.0 ? std::clamp((target - before) / weights[b], 0.0, 1.0) : 0.5;
      result.push_back(blocks_[b].value - 0.5 * step_ + step_ * share);
      continue;
    }
    // Each value at the middle of its share; straight lines between.
    double previousPosition = 0.0, previousValue = 0.0;
    bool found = false, first = true;
    for (std::size_t b = 0; b < blocks_.size() && !found; ++b) {
      if (!(weights[b] > 0.0)) continue;
      const double position = before + 0.5 * weights[b];
      before += weights[b];
      if (position >= target) {
        result.push_back(first ? blocks_[b].value
                               : previousValue + (target - previousPosition) / (position - previousPosition) *
                                                     (blocks_[b].value - previousValue));
        found = true;
      }
      previousPosition = position;
      previousValue = blocks_[b].value;
      first = false;
    }
    if (!found) result.push_back(previousValue);
  }
  return result;
}

std::vector<double> BootstrapStandardErrors(const std::vector<DesignValue>& values,
                                            const std::vector<double>& percents, bool rescaled,
                                            int replicates, std::uint64_t seed) {
  // Units numbered from 0, grouped by stratum.
  std::map<std::pair<int, int>, int> unitIndex;
  std::vector<DesignValue> indexed = values;
  for (DesignValue& v : indexed) {
    const auto [at, added] =
        unitIndex.emplace(std::make_pair(v.stratum, v.unit), static_cast<int>(unitIndex.size()));
    v.unit = at->second;
  }
  std::map<int, std::vector<int>> strata;
  for (const auto& [key, index] : unitIndex) strata[key.first].push_back(index);
  const RoundedDistribution distribution(indexed, RecordingStep(values));

  std::mt19937_64 generator(seed);
  std::vector<double> multipliers(unitIndex.size());
  std::vector<std::vector<double>> estimates;
  estimates.reserve(static_cast<std::size_t>(std::max(replicates, 0)));
  for (int r = 0; r < replicates; ++r) {
    std::fill(multipliers.begin(), multipliers.end(), 0.0);
    for (const auto& [stratum, units] : strata) {
      const std::size_t k = units.size();
      if (k < 2) {
        for (const int unit : units) multipliers[static_cast<std::size_t>(unit)] = 1.0;
        continue;
      }
      const std::size_t draws = rescaled ? k - 1 : k;
      const double each = static_cast<double>(k) / static_cast<double>(draws);
      // The generator's raw output, so that every platform draws the same units.
      for (std::size_t i = 0; i < draws; ++i)
        multipliers[static_cast<std::size_t>(units[generator() % k])] += each;
    }
    estimates.push_back(distribution.Percentiles(percents, multipliers));
  }
  std::vector<double> errors(percents.size(), 0.0);
  if (replicates < 2) return errors;
  for (std::size_t i = 0; i < percents.size(); ++i) {
    double mean = 0.0;
    for (const auto& estimate : estimates) mean += estimate[i];
    mean /= replicates;
    double squares = 0.0;
    for (const auto& estimate : estimates) squares += (estimate[i] - mean) * (estimate[i] - mean);
    errors[i] = std::sqrt(squares / (replicates - 1));
  }
  return errors;
}

}  // namespace quendalrix::data_compiler
