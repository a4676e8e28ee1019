// A triangle file: read or refused; one that reads is written and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "core/base/engine_error.h"
#include "core/pictures/triangle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TriangleFile file;
  try {
    file = ParseTriangleFile(in);
  } catch (const EngineError&) {
    return 0;
  }
  std::ostringstream written;
  WriteTriangleFile(file, written);
  std::istringstream again(written.str());
  std::ostringstream rewritten;
  try {
    WriteTriangleFile(ParseTriangleFile(again), rewritten);
  } catch (const EngineError&) {
    std::abort();
  }
  if (rewritten.str() != written.str()) std::abort();
  return 0;
}
