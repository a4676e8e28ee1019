// A ".cor" correlation table: loaded or refused, and every lookup of a loaded one answers.
#include <cstdint>
#include <vector>

#include "core/base/engine_error.h"
#include "core/data/monte_carlo_matrix.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  const std::string path = ScratchFolder() + "table.cor";
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const MonteCarloMatrix table(path);
    std::vector<std::string> rows;
    table.RowNames(rows);
    for (const std::string& row : rows) {
      (void)table.HasUsableRow(row);
      for (const auto& [column, index] : table.Columns()) {
        try {
          (void)table.Lookup(row, column);
        } catch (const EngineError&) {
        }
      }
    }
  } catch (const EngineError&) {
  }
  return 0;
}
