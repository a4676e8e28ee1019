// Monte Carlo point loop (fast and straightforward forms), a whole Run on 1 to all cores, an AutoSearch by
// either method, and the Monte Carlo estimate's bias and coverage over many seeds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/folders.h"
#include "core/base/front_end.h"
#include "core/data/measurement.h"
#include "core/data/percentile_table.h"
#include "core/design/monte_carlo_model.h"

namespace quendalrix {
namespace {

class QuietFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  MessageAnswer Ask(const std::string&, const std::string&, MessageIcon, MessageButtons,
                    MessageAnswer) override {
    return MessageAnswer::Ok;
  }
  void SetBusy(bool) override {}
  [[noreturn]] void EndProgram(int status) override { std::exit(status); }
};

MonteCarloParameters Sampling() {
  MonteCarloParameters parameters;
  parameters.method = DesignMethod::MonteCarlo;
  return parameters;
}

class NoProgress : public MonteCarloProgress {
 public:
  bool Report(int) override { return false; }
};

double NormalQuantile(double p) {
  double low = -12.0;
  double high = 12.0;
  for (int i = 0; i < 200; ++i) {
    const double middle = 0.5 * (low + high);
    (0.5 * std::erfc(-middle / std::sqrt(2.0)) < p ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

// Five dimensions with correlations of the size body dimensions show (one common size factor).
const std::vector<std::string> kNames = {"Stature", "Eye height", "Sitting height", "Knee height",
                                         "Buttock-knee length"};
const std::vector<double> kLoadings = {0.97, 0.95, 0.85, 0.88, 0.80};
// Moderate correlations, for the runs of the coverage figures.
const std::vector<double> kModerateLoadings = {0.8, 0.7, 0.6, 0.7, 0.5};

// A data folder with the table and the process-wide percentile table, made once per program.
struct Data {
  Data() {
    folder = std::filesystem::temp_directory_path() / ("quendalrix-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& [file, loadings] :
         {std::pair{"bench.cor", &kLoadings}, std::pair{"moderate.cor", &kModerateLoadings}}) {
      std::ofstream table(folder / file);
      for (const auto& name : kNames) table << '\t' << name;
      table << '\n';
      for (std::size_t i = 0; i < kNames.size(); ++i) {
        table << kNames[i];
        for (std::size_t j = 0; j < kNames.size(); ++j)
          table << '\t' << (i == j ? 1.0 : (*loadings)[i] * (*loadings)[j]);
        table << '\n';
      }
    }
    std::vector<float> percentiles = {0.001f, 0.01f};
    for (int k = 1; k <= 999; ++k) percentiles.push_back(static_cast<float>(k / 10.0));
    percentiles.push_back(99.99f);
    percentiles.push_back(99.999f);
    for (const float p : percentiles) {
      PercentileEntry entry;
      entry.normalZ = entry.maleSkewZ = entry.femaleSkewZ = static_cast<float>(NormalQuantile(p / 100.0));
      PercentileTable::Process().Insert(p, entry);
    }
    for (const auto& name : kNames) {
      measurements.emplace_back();
      measurements.back().name = name;
    }
  }
  ~Data() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::vector<MonteCarloDimension> Side(std::size_t count, float percentile) const {
    std::vector<MonteCarloDimension> side;
    for (std::size_t i = 0; i < count; ++i) side.push_back({percentile, &measurements[i]});
    return side;
  }
  std::string Folder() const { return WithTrailingSeparator(folder.string()); }

  std::filesystem::path folder;
  std::vector<Measurement> measurements;
  QuietFrontEnd frontEnd;
};

Data& TheData() {
  static Data data;
  return data;
}

// One sample of a fixed number of points per iteration: the cost of the point loop alone.
void PointLoop(benchmark::State& state, quendalrix::PointLoop form) {
  Data& data = TheData();
  MonteCarloParameters parameters = Sampling();
  parameters.dataPointsPerSample = form == quendalrix::PointLoop::Fast ? 400000 : 40000;
  parameters.numberOfSamples = 1;
  parameters.consistency = 100.0f;  // the least samples, every iteration
  parameters.maximumSamples = kLeastMonteCarloSamples;
  parameters.sampleSizeFactor = 1.0f;
  MonteCarloModel model("bench.cor", data.Folder(), parameters, 20260101);
  model.SetPointLoop(form);
  model.SetThreads(1);  // the loop's own speed
  const auto side = data.Side(static_cast<std::size_t>(state.range(0)), 95.0f);
  NoProgress progress;
  MonteCarloResult result;
  for (auto _ : state) {
    if (!model.Run(progress, side, result, false)) state.SkipWithError("run failed");
    benchmark::DoNotOptimize(result.percentile);
  }
  const auto points = static_cast<double>(model.PointsDrawn());
  state.counters["points/s"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
  state.counters["ns_per_point"] =
      benchmark::Counter(points * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PointsFast(benchmark::State& state) { PointLoop(state, quendalrix::PointLoop::Fast); }
void BM_PointsStraightforward(benchmark::State& state) {
  PointLoop(state, quendalrix::PointLoop::Straightforward);
}
BENCHMARK(BM_PointsFast)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsStraightforward)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

// A whole Run at the default parameters of a method, every dimension at 95 (Largest User); the second
// argument is the number of threads (0: all the processor's).
void RunDefault(benchmark::State& state, quendalrix::PointLoop form,
                DesignMethod method = DesignMethod::MonteCarlo) {
  Data& data = TheData();
  MonteCarloParameters parameters;
  parameters.method = method;
  MonteCarloModel model("bench.cor", data.Folder(), parameters, 20260101);
  model.SetPointLoop(form);
  if (state.range(1) > 0) model.SetThreads(static_cast<unsigned>(state.range(1)));
  state.counters["threads"] = model.Threads();
  const auto side = data.Side(static_cast<std::size_t>(state.range(0)), 95.0f);
  NoProgress progress;
  MonteCarloResult result;
  for (auto _ : state) {
    if (!model.Run(progress, side, result, false)) state.SkipWithError("run failed");
  }
  state.counters["samples"] = result.sampleCount;
  state.counters["points"] =
      static_cast<double>(model.PointsDrawn()) / static_cast<double>(state.iterations());
  state.counters["percentile"] = result.percentile;
  state.counters["stderr"] = result.standardError;
}
void BM_RunDefault(benchmark::State& state) { RunDefault(state, quendalrix::PointLoop::Fast); }
void BM_RunDefaultStraightforward(benchmark::State& state) {
  RunDefault(state, quendalrix::PointLoop::Straightforward);
}
BENCHMARK(BM_RunDefault)
    ->ArgsProduct({{2, 5}, {1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// The straightforward form only for 2 dimensions: at 5 a default run takes it half a minute.
BENCHMARK(BM_RunDefaultStraightforward)->Args({2, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole Run by the exact method (no threads of its own).
void BM_RunExact(benchmark::State& state) {
  RunDefault(state, quendalrix::PointLoop::Fast, DesignMethod::Exact);
}
BENCHMARK(BM_RunExact)->ArgsProduct({{2, 3, 4, 5}, {1}})->Unit(benchmark::kMicrosecond);

// An auto search for five Auto dimensions of the Largest User at target 90, default parameters.
class CountingProgress : public NoProgress {
 public:
  bool Report(int progress) override {
    if (progress == 100) ++completions;
    return false;
  }
  int completions = 0;
};

// Argument: the method's code.
void BM_AutoSearch5(benchmark::State& state) {
  Data& data = TheData();
  MonteCarloParameters parameters;
  parameters.method = static_cast<DesignMethod>(state.range(0));
  MonteCarloModel model("bench.cor", data.Folder(), parameters, 20260101);
  MonteCarloResult result;
  float achieved = 0.0f;
  int runs = 0;
  float found = 0.0f;
  const std::uint64_t before = model.PointsDrawn();
  for (auto _ : state) {
    auto side = data.Side(5, -1.0f);
    CountingProgress progress;
    if (!model.AutoSearch(progress, side, 90.0f, achieved, result, false))
      state.SkipWithError("search stopped");
    runs = progress.completions - 1;  // the search's own first report is a 100 too
    found = side[0].percentile;
  }
  state.counters["runs"] = runs;
  state.counters["points"] = static_cast<double>(model.PointsDrawn() - before);
  state.counters["auto"] = found;
  state.counters["achieved"] = achieved;
}
BENCHMARK(BM_AutoSearch5)
    ->Arg(static_cast<int>(DesignMethod::Exact))
    ->Arg(static_cast<int>(DesignMethod::MonteCarlo))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The Monte Carlo estimate over many seeds against the exact probability: the mean error (bias, in
// percentage points, and in standard errors) and the share of runs whose truth lies within 2 standard
// errors (coverage; 95 % when the standard error is honest). Arguments: dimensions, 1 for the Smallest
// User. Moderate correlations keep each run to the least samples or a few more.
void BM_Coverage(benchmark::State& state) {
  Data& data = TheData();
  const auto n = static_cast<std::size_t>(state.range(0));
  const bool smallest = state.range(1) != 0;
  const auto side = data.Side(n, smallest ? 5.0f : 95.0f);
  MonteCarloModel exact("moderate.cor", data.Folder(), MonteCarloParameters{}, 1);
  NoProgress progress;
  MonteCarloResult truth;
  if (!exact.Run(progress, side, truth, smallest)) state.SkipWithError("exact run failed");
  constexpr int kSeeds = 200;
  for (auto _ : state) {
    double bias = 0.0;
    double scaled = 0.0;
    int within = 0;
    int unsettled = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      MonteCarloModel model("moderate.cor", data.Folder(), Sampling(), seed);
      MonteCarloResult result;
      if (!model.Run(progress, side, result, smallest)) state.SkipWithError("run failed");
      const double error = result.percentile - truth.percentile;
      bias += error / kSeeds;
      scaled += error / result.standardError / kSeeds;
      within += std::fabs(error) <= 2.0 * result.standardError;
      unsettled += !result.settled;
    }
    state.counters["bias_pp"] = bias;
    state.counters["bias_se"] = scaled;
    state.counters["coverage_pct"] = 100.0 * within / kSeeds;
    state.counters["unsettled"] = unsettled;
  }
  state.counters["truth"] = truth.percentile;
}
BENCHMARK(BM_Coverage)
    ->ArgsProduct({{2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace quendalrix
