// A design study over a fuzzed correlation table: the first part of the input is the table, the second
// chooses the percentiles and the side. The study reports, fails with an error or is stopped; it never
// crashes or hangs.
#include <cstdint>
#include <stop_token>
#include <vector>

#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/study/design_study.h"
#include "fuzz_support.h"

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

  DesignRequest request;
  request.systemFolder = folder;
  request.parameters.dataPointsPerSample = 200;
  request.parameters.numberOfSamples = 2;
  request.seed = 12345;
  const bool smallest = !choices.empty() && (static_cast<unsigned char>(choices.back()) & 1) != 0;
  DesignSideRequest& side = smallest ? request.smallest : request.largest;
  if (adults.Populations().empty()) return 0;
  side.group = adults.Populations().front().get();
  side.table = "design.cor";
  side.target = 50.0f;  // between the named percentiles and the searched ones, more often than not
  std::vector<std::string> names;
  MonteCarloModel(side.table, folder, request.parameters).ListDimensionNames(names);
  for (std::size_t i = 0; i < names.size() && side.dimensions.size() < kMaxMonteCarloDimensions; ++i) {
    const Measurement& measurement = adults.FindDimension(names[i]);
    if (&measurement == &adults.NotFound()) continue;
    const auto byte = static_cast<unsigned char>(i < choices.size() ? choices[i] : 0x50);
    // Percentiles from 0.5 to 99.5 in steps of 1, or Auto.
    const float percentile = byte == 0xFF ? -1.0f : 0.5f + static_cast<float>(byte % 100);
    if (percentile < 0.0f) side.search = true;
    side.dimensions.push_back({percentile, &measurement});
  }
  if (side.dimensions.empty()) return 0;
  // Stopped after a few reports, so that a slow table cannot hold the fuzzer.
  std::stop_source stop;
  int reports = 0;
  (void)RunDesignStudy(
      request,
      [&](const DesignProgress&) {
        if (++reports > 8) stop.request_stop();
      },
      stop.get_token());
  MonteCarloModel::ReleaseTable();
  return 0;
}
