// "ztable.dat": the table is refused or sound (its listed percentiles there, its z-scores rising).
#include <cstdint>
#include <cstdlib>

#include "core/data/number_input.h"
#include "core/data/percentile_table.h"
#include "core/formats/scrambled_line_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  WriteFile(ScratchFolder() + kPercentileTableFile,
            std::string_view(reinterpret_cast<const char*>(data), size));
  PercentileTable table;
  try {
    table.Load(ScratchFolder());
  } catch (const FatalDataError&) {
    if (table.IsLoaded() || !table.Rows().empty()) std::abort();
    return 0;
  }
  for (const std::string& listed : FullPercentileList()) {
    if (table.Find(ParseReal(listed)) == nullptr) std::abort();
  }
  for (std::size_t i = 1; i < table.Rows().size(); ++i) {
    if (!(table.Rows()[i].second.normalZ > table.Rows()[i - 1].second.normalZ)) std::abort();
  }
  return 0;
}
