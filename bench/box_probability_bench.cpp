// The exact method: box probabilities of two to five dimensions, on one core.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "core/stats/box_probability.h"

namespace quendalrix {
namespace {

// Correlations of the size body dimensions show (one common size factor), every limit at the 95th
// percentile (the Largest User).
const std::vector<double> kLoadings = {0.97, 0.95, 0.85, 0.88, 0.80};

void BM_BoxProbability(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const double wanted = static_cast<double>(state.range(1)) * 1e-6;
  std::vector<double> correlation(n * n, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i != j) correlation[i * n + j] = kLoadings[i] * kLoadings[j];
    }
  }
  const std::vector<double> lower(n, -std::numeric_limits<double>::infinity());
  const std::vector<double> upper(n, 1.6448536269514722);
  BoxProbabilityResult result;
  for (auto _ : state) {
    result = BoxProbability(correlation, lower, upper, wanted);
    benchmark::DoNotOptimize(result);
  }
  state.counters["percent"] = result.probability * 100.0;
  state.counters["error_pp"] = result.error * 100.0;
}
// Arguments: dimensions, wanted error in millionths (100 = 0.01 percentage points).
BENCHMARK(BM_BoxProbability)
    ->Args({2, 10})
    ->Args({3, 10})
    ->Args({4, 100})
    ->Args({5, 100})
    ->Args({5, 10})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quendalrix
