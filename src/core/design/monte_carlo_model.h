#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/design/matrix.h"
#include "core/design/monte_carlo_parameters.h"
#include "core/design/monte_carlo_progress.h"

namespace quendalrix {

class FrontEnd;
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
  double percentile = 0.0;     // people percentile, percent
  double standardError = 0.0;  // percentage points
  std::int32_t sampleCount = 0;
  std::int32_t seconds = 0;
  double autoPercentile = 0.0;  // auto search only
};

// The Park and Miller minimal standard generator.
struct RandomState {
  std::int32_t seed = 1;
  double value = 0.0;
};

// Advances the generator (Schrage's method, no intermediate beyond 32 bits) and returns a value in (0, 1).
double NextUniform(RandomState& random);

// The progress bar value after sample i of at least minimumSamples (0..100).
int ProgressValue(std::int32_t i, std::int32_t minimumSamples, double standardError, float consistency);

// Which form of the point loop a model runs. Both give bit-identical figures for the same seed; the
// straightforward form goes through the Matrix products for every point and is kept as the reference.
enum class PointLoop { Fast, Straightforward };

// Estimates the share of a User Group that a design fits, by Monte Carlo integration of the standard
// multivariate normal over a box, weighted by its density, with the correlations of one table.
class MonteCarloModel {
 public:
  // Seeds the generator from the calendar clock (whole seconds).
  MonteCarloModel(FrontEnd& frontEnd, std::string tableFileName, std::string systemFolder,
                  const MonteCarloParameters& parameters);
  // Seeds the generator with the given value, for repeatable figures.
  MonteCarloModel(FrontEnd& frontEnd, std::string tableFileName, std::string systemFolder,
                  const MonteCarloParameters& parameters, std::int32_t seed);
  MonteCarloModel(const MonteCarloModel&) = delete;
  MonteCarloModel& operator=(const MonteCarloModel&) = delete;

  // The process-wide cached table for systemFolder + tableFileName, loaded (or replaced) when needed.
  // EngineError when the table cannot be used.
  const MonteCarloMatrix& Table();
  // Frees the cached table (at shutdown).
  static void ReleaseTable();

  bool Coefficient(const std::string& rowName, const std::string& columnName, double& value);
  bool HasCorrelations(const std::string& name);
  bool CorrelatesWithAll(const std::vector<std::string>& names, const std::string& name);
  void ListDimensionNames(std::vector<std::string>& list);

  // True when finished; false when stopped or failed (the reason is not passed on).
  bool Run(MonteCarloProgress& progress, const std::vector<MonteCarloDimension>& dimensions,
           MonteCarloResult& result, bool smallest);
  // A closed-form estimate of the Auto percentile, refined by bisection. EngineError when a coefficient
  // is missing.
  float InitialGuess(const std::vector<MonteCarloDimension>& dimensions, float target, bool smallest);
  // Steps the Auto dimensions through the tabulated percentiles until the side reaches the target.
  // False when stopped; EngineError with the message text when the search fails.
  bool AutoSearch(MonteCarloProgress& progress, std::vector<MonteCarloDimension>& dimensions, float target,
                  float& achieved, MonteCarloResult& result, bool smallest);

  double NextUniform() { return quendalrix::NextUniform(random_); }
  const RandomState& Random() const { return random_; }

  const MonteCarloParameters& Parameters() const { return parameters_; }
  void SetParameters(const MonteCarloParameters& parameters) { parameters_ = parameters; }
  void SetPointLoop(PointLoop form) { pointLoop_ = form; }
  // The points this model has drawn in all its runs, for the figures the benchmarks report.
  std::uint64_t PointsDrawn() const { return pointsDrawn_; }
  // Points per sample of a run with that many dimensions.
  std::uint32_t PointsPerSample(std::size_t dimensionCount) const;

 private:
  void Prepare(const std::vector<MonteCarloDimension>& dimensions);
  void ReleaseWorkArrays();
  double DrawSample(std::uint32_t pointCount, bool smallest);
  double DrawSampleStraightforward(std::uint32_t pointCount, bool smallest);
  double DrawSampleFast(std::uint32_t pointCount, bool smallest);

  FrontEnd& frontEnd_;
  std::string tableFileName_;
  std::string systemFolder_;
  MonteCarloParameters parameters_;
  RandomState random_;
  PointLoop pointLoop_ = PointLoop::Fast;

  std::int32_t dimensionCount_ = 0;
  std::vector<double> correlation_;
  std::vector<double> point_;
  std::vector<double> limits_;
  Matrix inverse_;
  Matrix quadratic_;
  std::int32_t range_ = 0;
  std::int32_t twiceRange_ = 0;
  std::uint64_t pointsDrawn_ = 0;
};

}  // namespace quendalrix
