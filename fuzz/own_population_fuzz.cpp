// An own population's files: records or a summary table (first part; the first byte chooses the kind),
// with a mapping file or a correlation matrix (second part). Compiled or refused whole, never in part.
#include <cstdint>
#include <string>

#include "data_compiler/own_population.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  using namespace quendalrix::data_compiler;
  if (size == 0) return 0;
  const bool records = data[0] % 2 == 0;
  const auto parts = SplitParts(data + 1, size - 1);
  ImportRequest request;
  request.kind = records ? ImportKind::Individuals : ImportKind::Summary;
  request.file = ScratchFolder() + "own.csv";
  WriteFile(request.file, parts[0]);
  if (parts.size() > 1) {
    const std::string second = ScratchFolder() + "second.csv";
    WriteFile(second, parts[1]);
    (records ? request.mapFile : request.correlationsFile) = second;
  }
  request.name = "Fuzz";
  request.age = "all";
  request.sex = data[0] % 3 == 0 ? "female" : "";
  const OwnPopulations own(ScratchFolder() + "populations/", QUENDALRIX_SOURCE_DIR "/share/SYSTEM/");
  try {
    const ImportOutcome outcome = own.Preview(request);
    for (const OwnGroup::Figures& figures : outcome.group.figures) {
      if (!(figures.sd >= 0.0) || !(figures.mean > 0.0)) __builtin_trap();
    }
    const std::size_t n = outcome.group.tableDimensions.size();
    if (outcome.group.ownTable && outcome.group.tableValues.size() != n * n) __builtin_trap();
  } catch (const ImportError&) {
  }
  return 0;
}
