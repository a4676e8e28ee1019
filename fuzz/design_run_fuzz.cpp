// A design run over a fuzzed correlation table: the first part of the input is the table, the second
// chooses the percentiles and the side. The run ends, fails or is stopped; it never crashes or hangs.
#include <cstdint>
#include <vector>

#include "core/base/engine_error.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/design/monte_carlo_model.h"
#include "fuzz_support.h"

namespace {

// Stops the run after a few reports, so that a slow table cannot hold the fuzzer.
class FewReports : public quendalrix::MonteCarloProgress {
 public:
  bool Report(int) override { return ++reports_ > 8; }
  bool IsPaused(int) override { return false; }
  void ProcessWaitingEvents() override {}

 private:
  int reports_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  static QuietFrontEnd frontEnd;
  static PeopleData adults(SoundDataFolder(), false);
  const auto parts = SplitParts(data, size);
  const std::string folder = ScratchFolder();
  WriteFile(folder + "design.cor", parts[0]);
  const std::string_view choices = parts.size() > 1 ? parts[1] : std::string_view("\x50\x60\x01");
  MonteCarloModel::ReleaseTable();

  MonteCarloParameters parameters;
  parameters.dataPointsPerSample = 200;
  parameters.numberOfSamples = 2;
  MonteCarloModel model(frontEnd, "design.cor", folder, parameters, 12345);
  try {
    std::vector<std::string> names;
    model.ListDimensionNames(names);
    std::vector<MonteCarloDimension> dimensions;
    for (std::size_t i = 0; i < names.size() && dimensions.size() < kMaxMonteCarloDimensions; ++i) {
      const Measurement& measurement = adults.FindDimension(names[i]);
      if (&measurement == &adults.NotFound()) continue;
      const auto byte = static_cast<unsigned char>(i < choices.size() ? choices[i] : 0x50);
      // Percentiles from 0.5 to 99.5 in steps of 1, or Auto.
      const float percentile = byte == 0xFF ? -1.0f : 0.5f + static_cast<float>(byte % 100);
      dimensions.push_back({percentile, &measurement});
    }
    if (dimensions.empty()) return 0;
    const bool smallest = !choices.empty() && (static_cast<unsigned char>(choices.back()) & 1) != 0;
    FewReports progress;
    MonteCarloResult result;
    for (auto& dimension : dimensions) {
      if (dimension.IsAuto()) dimension.percentile = 50.0f;
    }
    (void)model.Run(progress, dimensions, result, smallest);
  } catch (const EngineError&) {
  }
  MonteCarloModel::ReleaseTable();
  return 0;
}
