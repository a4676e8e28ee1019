// The exact method against an independent reference: over the random cases of bench/data (2 to 5
// dimensions, strong and negative correlations, percentiles 1 to 99, both Users; R's figures, to 1e-14
// for 2 and 3 dimensions and 1e-7 for more, checked against SciPy's), the share of cases whose truth lies
// within the error the method states, the worst ratio of the true error to the stated one, and the time per
// case. Arguments: the wanted error in millionths (100 = 0.01 percentage points, the program's own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/stats/box_probability.h"

namespace quendalrix {
namespace {

struct Case {
  std::string id;
  bool smallest = false;
  std::vector<double> limits;
  std::vector<double> correlation;
  double reference = 0.0;       // R's figure
  double otherReference = 0.0;  // SciPy's
  double referenceError = 0.0;  // R's own error
};

std::vector<Case> ReadCases() {
  std::ifstream file(QUENDALRIX_SOURCE_DIR "/bench/data/exact_reference.tsv");
  std::vector<Case> cases;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Case c;
    std::string side;
    std::size_t n = 0;
    std::getline(fields, c.id, '\t');
    std::getline(fields, side, '\t');
    fields >> n;
    if (n < 1 || n > kMaxBoxDimensions) continue;
    c.smallest = side == "smallest";
    c.limits.assign(n, 0.0);
    c.correlation.assign(n * n, 1.0);
    for (double& z : c.limits) fields >> z;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        fields >> c.correlation[i * n + j];
        c.correlation[j * n + i] = c.correlation[i * n + j];
      }
    }
    fields >> c.reference >> c.otherReference >> c.referenceError;
    if (fields) cases.push_back(std::move(c));
  }
  return cases;
}

void BM_StatedErrorHolds(benchmark::State& state) {
  static const std::vector<Case> cases = ReadCases();
  if (cases.empty()) {
    state.SkipWithError("bench/data/exact_reference.tsv is missing");
    return;
  }
  const double wanted = static_cast<double>(state.range(0)) * 1e-6;
  const std::size_t least = static_cast<std::size_t>(state.range(1));
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    int counted = 0;
    int held = 0;
    int metTarget = 0;
    double worst = 0.0;
    std::vector<double> micros;
    for (const Case& c : cases) {
      if (c.limits.size() < least) continue;
      const std::vector<double> open(c.limits.size(), c.smallest ? kInfinity : -kInfinity);
      const auto start = std::chrono::steady_clock::now();
      const BoxProbabilityResult result = c.smallest ? BoxProbability(c.correlation, c.limits, open, wanted)
                                                     : BoxProbability(c.correlation, open, c.limits, wanted);
      const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
      micros.push_back(spent.count());
      // R's figure is the truth to its own error, which is all a case can be judged to.
      const double error = std::fabs(result.probability - c.reference);
      ++counted;
      held += error <= result.error + c.referenceError;
      metTarget += result.error <= wanted;
      worst = std::max(worst, error / (result.error + c.referenceError));
    }
    std::sort(micros.begin(), micros.end());
    state.counters["cases"] = counted;
    state.counters["held_percent"] = 100.0 * held / counted;
    state.counters["not_held"] = counted - held;
    state.counters["met_target_percent"] = 100.0 * metTarget / counted;
    state.counters["worst_ratio"] = worst;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["max_us"] = micros.back();
  }
}
// Arguments: wanted error in millionths, and the fewest dimensions counted.
BENCHMARK(BM_StatedErrorHolds)
    ->Args({100, 2})
    ->Args({100, 4})
    ->Args({10, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace quendalrix
