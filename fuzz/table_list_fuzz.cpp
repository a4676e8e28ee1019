// "correlat.dat", the list of correlation tables, and the name checks made on its entries.
#include <cstdint>

#include "core/base/folders.h"
#include "core/data/monte_carlo_matrix.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  const std::string path = ScratchFolder() + kCorrelationListFile;
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  for (const name_pair& entry : ReadCorrelationTableList(path)) {
    if (entry.description.size() > kMaxListLineLength || entry.fileName.size() > kMaxListLineLength)
      std::abort();
    (void)IsPlainFileName(entry.fileName);
  }
  return 0;
}
