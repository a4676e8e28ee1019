// A data set from its index and data file and, where the input has them, its skew and sample side files
// (the input's parts in that order), with every record loaded.
#include <cstdint>
#include <filesystem>

#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population_figures.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  static const std::string folder = [] {
    const std::string path = ScratchFolder() + "data_set/";
    std::filesystem::create_directories(path);
    WriteFile(path + kPercentileTableFile, ReadFile(SoundDataFolder() + kPercentileTableFile));
    return path;
  }();
  const auto parts = SplitParts(data, size);
  WriteFile(folder + kInfantIndexFile, parts[0]);
  WriteFile(folder + kInfantDataFile, parts.size() > 1 ? parts[1] : std::string_view());
  const char* sideFiles[] = {kInfantSkewFile, kInfantSampleFile};
  for (std::size_t i = 0; i < 2; ++i) {
    if (parts.size() > i + 2)
      WriteFile(folder + sideFiles[i], parts[i + 2]);
    else
      std::filesystem::remove(folder + sideFiles[i]);
  }
  try {
    PeopleData set(folder, true);
    for (std::size_t i = 0; i + 1 < set.Dimensions().size(); ++i) {
      const Measurement& dimension = set.FindDimension(set.Dimensions()[i]->name);
      for (const auto& population : set.Populations()) {
        if (const auto value = ValueAtPercentile(*population, dimension, 95.0f)) {
          (void)FormatMeasurement(*value, true, !dimension.IsMass());
          (void)PercentileOfValue(*population, dimension, *value);
        }
      }
    }
  } catch (const FatalDataError&) {
  }
  return 0;
}
