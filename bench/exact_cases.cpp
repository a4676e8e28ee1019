// The exact method on a file of cases, one line each, for bench/exact_peers.py: prints for each case its
// id, the probability, the stated error and the median time of a call in microseconds, on one core.
// A case line: id, "largest" or "smallest", n, the n limits z, the correlations above the diagonal row
// by row (further fields are ignored). A Largest User case is P(X <= z), a Smallest User one P(X >= z).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/stats/box_probability.h"

namespace {

struct Case {
  std::string id;
  bool smallest = false;
  std::vector<double> limits;
  std::vector<double> correlation;
};

bool ReadCase(const std::string& line, Case& c) {
  if (line.empty() || line[0] == '#') return false;
  std::istringstream fields(line);
  std::string side;
  std::size_t n = 0;
  if (!std::getline(fields, c.id, '\t') || !std::getline(fields, side, '\t') || !(fields >> n) || n < 1 ||
      n > quendalrix::kMaxBoxDimensions) {
    return false;
  }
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
  return static_cast<bool>(fields);
}

quendalrix::BoxProbabilityResult Solve(const Case& c, double error) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::vector<double> open(c.limits.size(), c.smallest ? kInfinity : -kInfinity);
  return c.smallest ? quendalrix::BoxProbability(c.correlation, c.limits, open, error)
                    : quendalrix::BoxProbability(c.correlation, open, c.limits, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: exact_cases CASES [ERROR]\n");
    return 2;
  }
  const double error = argc > 2 ? std::stod(argv[2]) : quendalrix::kDefaultBoxError;
  std::ifstream file(argv[1]);
  if (!file) {
    std::fprintf(stderr, "exact_cases: cannot read %s\n", argv[1]);
    return 1;
  }
  for (std::string line; std::getline(file, line);) {
    Case c;
    if (!ReadCase(line, c)) continue;
    const quendalrix::BoxProbabilityResult result = Solve(c, error);
    // Calls repeated until they have taken 20 ms (at least 5): the median call.
    std::vector<double> micros;
    double total = 0.0;
    while (micros.size() < 5 || total < 20000.0) {
      const auto start = std::chrono::steady_clock::now();
      const quendalrix::BoxProbabilityResult again = Solve(c, error);
      const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
      if (again.probability != result.probability) std::fprintf(stderr, "%s: not repeatable\n", c.id.c_str());
      micros.push_back(spent.count());
      total += spent.count();
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    std::printf("%s\t%.12g\t%.3g\t%.1f\n", c.id.c_str(), result.probability, result.error,
                micros[micros.size() / 2]);
  }
  return 0;
}
