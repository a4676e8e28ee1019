#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace quendalrix::data_compiler {

// One value of a sample with what the survey design knows of it: its weight, its stratum and its unit
// (the NHANES PSU, or the person where the survey drew persons directly).
struct DesignValue {
  double value = 0.0;
  double weight = 1.0;
  int stratum = 0;
  int unit = 0;
};

// The recording step of the values: the largest of 1, 0.1, 0.01 and 0.001 of which every value is a
// whole multiple, or 0 when the values are finer than that.
double RecordingStep(const std::vector<DesignValue>& values);

// Percentiles (percent, 0 < p < 100) of a weighted sample whose values were rounded to a recording step:
// each distinct value stands for its weight spread evenly over the step around it, so that ties of rounded
// values give a percentile between steps rather than the step itself. With a step of 0 the values stand
// for themselves, at the middle of their share of the total weight, and the distribution is read by
// straight lines between them.
class RoundedDistribution {
 public:
  RoundedDistribution(const std::vector<DesignValue>& values, double step);
  // The percentiles under the given multipliers of the values' units (empty: all 1).
  std::vector<double> Percentiles(const std::vector<double>& percents,
                                  const std::vector<double>& unitMultipliers = {}) const;

 private:
  struct Block {
    double value = 0.0;
    std::vector<std::pair<int, double>> members;  // (unit index, weight)
  };
  std::vector<Block> blocks_;
  double step_ = 0.0;
};

// Standard errors of the percentiles by a bootstrap over the design: within each stratum of k units,
// `rescaled` draws k - 1 units with replacement and weights each drawn unit k / (k - 1) times per draw
// (Rao and Wu's rescaling bootstrap, for the NHANES PSUs); otherwise k units are drawn and weighted once per
// draw (the plain bootstrap, for surveys that measured persons drawn directly). A stratum of one unit
// keeps its weights. The draws come from a generator seeded with `seed`, so a rerun gives the same
// errors. Each percentile's error is the standard deviation of its `replicates` estimates.
std::vector<double> BootstrapStandardErrors(const std::vector<DesignValue>& values,
                                            const std::vector<double>& percents, bool rescaled,
                                            int replicates, std::uint64_t seed);

}  // namespace quendalrix::data_compiler
