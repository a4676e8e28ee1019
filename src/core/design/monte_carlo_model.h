#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/extended_real.h"
#include "core/base/notice.h"
#include "core/design/monte_carlo_parameters.h"
#include "core/design/monte_carlo_progress.h"
#include "core/stats/matrix.h"
#include "core/stats/random.h"

namespace quendalrix {

class MonteCarloMatrix;
struct Measurement;

// A side of a design has at most this many dimensions.
inline constexpr std::size_t kMaxMonteCarloDimensions = 5;

// One dimension of a calculation; a negative percentile marks it Auto.
struct MonteCarloDimension {
  float percentile = 0.0f;
  const Measurement* measurement = nullptr;

  bool IsAuto() const { return percentile < 0.0f; }
};

// The figures of a calculation, written before every progress report.
struct MonteCarloResult {
  double percentile = 0.0;  // people percentile, percent
  // Percentage points: the standard error of a Monte Carlo estimate, or the exact method's own bound on
  // its error.
  double standardError = 0.0;
  std::int32_t sampleCount = 0;  // 0 for the exact method, which takes no samples
  std::int32_t seconds = 0;
  double autoPercentile = 0.0;  // auto search only
  DesignMethod method = DesignMethod::Exact;
  // False when a Monte Carlo run reached its most samples before its standard error came down to the
  // consistency: the figures are those reached.
  bool settled = true;
  // A composite User's figure: the weighted sum of this many constituents' exact box probabilities,
  // each with its own percentile model and table (0 for one group's figure).
  int mixtureGroups = 0;
};

// The most samples a run with these parameters takes, and the least.
std::int32_t LeastSamples(const MonteCarloParameters& parameters);
std::int32_t MostSamples(const MonteCarloParameters& parameters);

// The progress bar value after sample i of at least minimumSamples (0..100).
int ProgressValue(std::int32_t i, std::int32_t minimumSamples, double standardError, float consistency);

// Which form of the point loop a model runs. Both give bit-identical figures for the same seed; the
// straightforward form goes through the Matrix products for every point, on one thread, and is kept as
// the reference.
enum class PointLoop { Fast, Straightforward };

// The smallest eigenvalue a correlation matrix of the chosen dimensions may have. Below it the
// dimensions nearly determine one another: the Monte Carlo weights then crowd into a sliver of the
// sampling box and its estimate goes far wrong, and such a table is rather a fault of the data.
inline constexpr double kLeastCorrelationEigenvalue = 1e-3;

// The share of a User Group that a design fits: the standard multivariate normal probability of a box,
// with the correlations of one table, computed exactly (BoxProbability) or estimated by Monte Carlo
// integration over a box, weighted by the density.
//
// The Monte Carlo estimate pools every sample so far: the summed weight inside the limits over the summed
// weight of all points (the mean of per-sample ratios would be biased by about 1 / points per sample,
// far beyond its standard error in four and five dimensions). Its standard error is the delta method's
// over the samples, with i - 1 degrees of freedom. Sample k of a run draws from the model's generator
// moved on k long jumps, and chunk c of a sample from that moved on c jumps, so that the chunks can be
// summed on any number of threads in a fixed order: the figures depend on the seed only.
class MonteCarloModel {
 public:
  // Seeds the generator from the calendar clock (whole seconds), through splitmix64.
  MonteCarloModel(std::string tableFileName, std::string systemFolder,
                  const MonteCarloParameters& parameters);
  // Seeds the generator with the given value, for repeatable figures.
  MonteCarloModel(std::string tableFileName, std::string systemFolder, const MonteCarloParameters& parameters,
                  std::int32_t seed);
  MonteCarloModel(const MonteCarloModel&) = delete;
  MonteCarloModel& operator=(const MonteCarloModel&) = delete;
  MonteCarloModel(MonteCarloModel&&) = default;

  // The table of systemFolder + tableFileName, from the process-wide cache (loaded there when needed).
  // EngineError with the reason when the table cannot be used. The cache may be used from any thread.
  const MonteCarloMatrix& Table();
  // What reading the table noticed but could use (e.g. "Correlation not square"), for the front end to show.
  std::vector<Notice> TableNotices();
  // Forgets the cached tables (at shutdown, and when a table file changes); models keep theirs.
  static void ReleaseTable();

  bool Coefficient(const std::string& rowName, const std::string& columnName, double& value);
  bool HasCorrelations(const std::string& name);
  // True when `name` can join `names` in a design: the table holds a coefficient of it with each of
  // them, -0.999 <= r <= 0.999 (and not 0, which is none).
  bool CorrelatesWithAll(const std::vector<std::string>& names, const std::string& name);
  // Why it cannot, empty when it can: the reason the table cannot be used, or the first pair whose
  // coefficient is missing or too close to 1 or -1.
  std::string CorrelationProblem(const std::vector<std::string>& names, const std::string& name);
  void ListDimensionNames(std::vector<std::string>& list);

  // True when finished; false when stopped or failed (FailureText says why it failed).
  bool Run(MonteCarloProgress& progress, const std::vector<MonteCarloDimension>& dimensions,
           MonteCarloResult& result, bool smallest);
  // A closed-form estimate of the Auto percentile, refined by bisection. EngineError when a coefficient
  // is missing.
  float InitialGuess(const std::vector<MonteCarloDimension>& dimensions, float target, bool smallest);
  // Steps the Auto dimensions through the tabulated percentiles until the side reaches the target.
  // False when stopped; EngineError with the message text when the search fails (also when a run fails,
  // with its reason).
  bool AutoSearch(MonteCarloProgress& progress, std::vector<MonteCarloDimension>& dimensions, float target,
                  float& achieved, MonteCarloResult& result, bool smallest);

  // The generator's state, which runs on from one calculation to the next.
  const Xoshiro256& Random() const { return random_; }
  // The seed the generator started from (given, or taken from the clock), so a run can be repeated.
  std::int32_t Seed() const { return seed_; }
  // Why the last Run failed; empty after a stop or a success.
  const std::string& FailureText() const { return failure_; }

  const MonteCarloParameters& Parameters() const { return parameters_; }
  void SetParameters(const MonteCarloParameters& parameters) { parameters_ = parameters; }
  void SetPointLoop(PointLoop form) { pointLoop_ = form; }
  // Threads of the fast point loop (at least 1); all the processor's by default.
  void SetThreads(unsigned threads) { threads_ = threads == 0 ? 1 : threads; }
  unsigned Threads() const { return threads_; }
  // The points this model has drawn in all its runs, for the figures the benchmarks report.
  std::uint64_t PointsDrawn() const { return pointsDrawn_; }
  // Points per sample of a run with that many dimensions.
  std::uint32_t PointsPerSample(std::size_t dimensionCount) const;

 private:
  struct Sums {
    ExtendedReal in = 0.0;
    ExtendedReal out = 0.0;
  };
  class Workers;

  void Prepare(const std::vector<MonteCarloDimension>& dimensions);
  void ReleaseWorkArrays();
  // The text for a pair whose coefficient r a design cannot take.
  std::string PairText(const std::string& name, const std::string& other, double r) const;
  // One run of a search: false when stopped, EngineError with the reason when it failed.
  bool RunStep(MonteCarloProgress& progress, const std::vector<MonteCarloDimension>& dimensions,
               MonteCarloResult& result, bool smallest);
  bool RunExact(MonteCarloProgress& progress, MonteCarloResult& result, bool smallest,
                const std::function<std::int32_t()>& elapsed);
  bool RunMonteCarlo(MonteCarloProgress& progress, MonteCarloResult& result, bool smallest,
                     const std::function<std::int32_t()>& elapsed);
  // The weights of `count` points drawn from `random`.
  Sums DrawChunk(std::uint32_t count, Xoshiro256 random, bool smallest) const;
  Sums DrawChunkStraightforward(std::uint32_t count, Xoshiro256 random, bool smallest) const;

  std::string tableFileName_;
  std::shared_ptr<const MonteCarloMatrix> table_;
  std::string systemFolder_;
  MonteCarloParameters parameters_;
  std::int32_t seed_;
  Xoshiro256 random_;
  PointLoop pointLoop_ = PointLoop::Fast;
  unsigned threads_ = 1;
  std::string failure_;

  std::int32_t dimensionCount_ = 0;
  std::vector<double> correlation_;
  std::vector<double> limits_;
  std::vector<std::string> names_;
  Matrix inverse_;
  std::int32_t range_ = 0;
  std::int32_t twiceRange_ = 0;
  std::uint64_t pointsDrawn_ = 0;
};

}  // namespace quendalrix
