// "viewfile.dat", the icon list: read or refused; one that reads is written and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "core/base/engine_error.h"
#include "core/pictures/icon_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  IconList list;
  try {
    list = ParseIconList(in);
  } catch (const EngineError&) {
    return 0;
  }
  std::ostringstream written;
  WriteIconList(list, written);
  std::istringstream again(written.str());
  std::ostringstream rewritten;
  try {
    WriteIconList(ParseIconList(again), rewritten);
  } catch (const EngineError&) {
    std::abort();
  }
  if (rewritten.str() != written.str()) std::abort();
  return 0;
}
