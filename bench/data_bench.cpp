// The database layer's hot paths: the composite search behind every FROM-percentiles answer, and the
// start-up load of both data sets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/base/front_end.h"
#include "core/data/database_writer.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/design/monte_carlo_parameters.h"
#include "core/settings/export_options.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"

namespace {

using namespace quendalrix;

class SilentFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
  MessageAnswer Ask(const std::string&, const std::string&, MessageIcon, MessageButtons,
                    MessageAnswer) override {
    return MessageAnswer::Cancel;
  }
  void SetBusy(bool) override {}
  [[noreturn]] void EndProgram(int) override { throw std::runtime_error("data missing"); }
};

double InverseNormal(double percentile) {
  double low = -6.0, high = 6.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (low + high);
    (50.0 * std::erfc(-mid / std::sqrt(2.0)) < percentile ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

// A grid like the shipped one: tenths between 1 and 99, finer towards both tails.
std::vector<PercentileTable::Row> PercentileGrid() {
  std::vector<double> percentiles;
  for (int i = 1; i < 10; ++i) percentiles.push_back(i * 0.001);
  for (int i = 1; i < 100; ++i) percentiles.push_back(i * 0.01);
  for (int i = 10; i <= 990; ++i) percentiles.push_back(i * 0.1);
  for (int i = 9901; i < 9999; ++i) percentiles.push_back(i * 0.01);
  for (int i = 99990; i < 100000; ++i) percentiles.push_back(i * 0.001);
  std::vector<PercentileTable::Row> rows;
  for (const double p : percentiles) {
    const auto z = static_cast<float>(InverseNormal(p));
    rows.push_back({static_cast<float>(p), {z, z * 1.1f, z * 1.15f}});
  }
  return rows;
}

struct BenchData {
  BenchData(int populations, int dimensions) {
    static int count = 0;
    folder = std::filesystem::temp_directory_path() /
             ("quendalrix-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(folder);
    DatabaseSource source;
    for (int p = 0; p < populations; ++p) {
      source.columns.push_back({(p % 2 ? "Nation" + std::to_string(p / 2) + " Male"
                                       : "Nation" + std::to_string(p / 2) + " Female"),
                                std::to_string(18 + p) + "-64 years", ""});
    }
    source.adjustmentCaptions = {"Headwear", "Shoes", "Thin clothing", "Thick clothing", "Gloves"};
    for (int d = 0; d < dimensions; ++d) {
      DatabaseSource::Dimension dimension;
      dimension.name = d == 0 ? "Weight" : "Dimension " + std::to_string(d);
      dimension.id = d + 1;
      dimension.maleSkewWeight = d % 3 == 0 ? 0.6f : 0.0f;
      dimension.femaleSkewWeight = d % 3 == 0 ? 0.4f : 0.0f;
      dimension.adjustments = {"1", "", "", "", ""};
      for (int p = 0; p < populations; ++p) {
        dimension.means.push_back(500.0f + 3.0f * d + 7.0f * p);
        dimension.sds.push_back(20.0f + 0.1f * d + 0.3f * p);
      }
      dimension.notes = "What is measured, how and by whom, in a sentence or two of plain words.";
      source.dimensions.push_back(dimension);
    }
    const std::string path = WithSeparator();
    WriteDatabase(path, false, source);
    WriteDatabase(path, true, source);
    WritePercentileTable(path, PercentileGrid());
  }
  ~BenchData() { std::filesystem::remove_all(folder); }
  std::string WithSeparator() const { return folder.string() + "/"; }

  std::filesystem::path folder;
};

void BM_LoadBothDataSets(benchmark::State& state) {
  BenchData data(60, 150);
  SilentFrontEnd frontEnd;
  for (auto _ : state) {
    PercentileTable::Process().Clear();
    PeopleData adults(data.WithSeparator(), false);
    PeopleData infants(data.WithSeparator(), true);
    benchmark::DoNotOptimize(adults.Dimensions().size() + infants.Dimensions().size());
  }
}
BENCHMARK(BM_LoadBothDataSets)->Unit(benchmark::kMillisecond);

void BM_CompositeValueAtPercentile(benchmark::State& state) {
  static BenchData data(60, 150);
  SilentFrontEnd frontEnd;
  PercentileTable::Process().Clear();
  PeopleData adults(data.WithSeparator(), false);
  std::vector<const Population*> measured;
  for (const auto& population : adults.Populations()) measured.push_back(population.get());
  MultiplePopulation& group = adults.CreateComposite("Eight nations");
  for (int i = 0; i < 8; ++i) {
    const Population& member = *measured[static_cast<std::size_t>(i * 7)];
    group.AddConstituent(member.name, member.age, i < 4 ? 12 : 13);
  }
  const Measurement& dimension = adults.FindDimension("Weight");
  const float percentile = static_cast<float>(state.range(0)) / 1000.0f;
  const float tabulated = SnapToTabulated(percentile);
  for (auto _ : state) {
    benchmark::DoNotOptimize(GroupValueAtPercentile(group, dimension, tabulated, ToleranceMode::Graded));
  }
  state.SetLabel("p=" + std::to_string(tabulated));
}
BENCHMARK(BM_CompositeValueAtPercentile)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(95000)
    ->Arg(99900)
    ->Unit(benchmark::kMicrosecond);

// Loading a settings file that defines many composite User Groups: linear in their number.
void BM_LoadSettingsWithManyUserGroups(benchmark::State& state) {
  static BenchData data(60, 150);
  SilentFrontEnd frontEnd;
  PercentileTable::Process().Clear();
  PeopleData adults(data.WithSeparator(), false);
  PeopleData infants(data.WithSeparator(), true);
  SettingsFileContent content;
  for (SideRecord& side : content.sides) {
    side = {0, 40, 50.0f, {}, "Nation0 Female", "18-64 years"};
  }
  content.exportContent = kExportBoth;
  content.exportFormat = kFormatRtf;
  const MonteCarloParameters parameters;
  content.dataPointsPerSample = parameters.dataPointsPerSample;
  content.numberOfSamples = parameters.numberOfSamples;
  content.consistency = parameters.consistency;
  content.sampleSizeFactor = parameters.sampleSizeFactor;
  content.sampleRange = parameters.sampleRange;
  for (int i = 0; i < state.range(0); ++i) {
    // Names in no particular order, as a user gives them.
    const std::string name = "Group " + std::to_string((i * 7919) % state.range(0));
    content.composites.push_back(
        {name,
         "",
         false,
         kDefaultCorrelationFile,
         {{"Nation0 Female", "18-64 years", 50}, {"Nation0 Male", "19-64 years", 50}},
         true});
  }
  const std::string path = data.WithSeparator() + "many.qdx";
  WriteBinaryFile(path, EncodeSettingsFile(content));
  SettingsEnvironment environment;
  environment.startFolder = data.WithSeparator();
  Settings settings(adults, infants, environment);
  for (auto _ : state) {
    if (!settings.Load(path)) state.SkipWithError(settings.LoadProblem().c_str());
    benchmark::DoNotOptimize(adults.Populations().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSettingsWithManyUserGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
