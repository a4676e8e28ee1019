// A bitmap file: read or refused, and a bitmap that reads holds the pixels its header promises.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "core/base/engine_error.h"
#include "core/pictures/dib_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  DibImage image;
  try {
    image = ParseDibFile(in);
  } catch (const EngineError&) {
    return 0;
  }
  if (image.bits.size() <
      static_cast<std::size_t>(image.RowBytes()) * static_cast<std::size_t>(image.height)) {
    std::abort();
  }
  // Every pixel, and one beyond each edge.
  std::uint32_t sum = 0;
  for (int y = -1; y <= image.height; ++y) {
    for (int x = -1; x <= image.width; ++x) sum += image.PixelRgb(x, y);
  }
  (void)sum;
  return 0;
}
