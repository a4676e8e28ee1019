#include "core/base/number_text.h"

#include <charconv>

namespace quendalrix {

namespace {

template <typename... Format>
std::string Converted(double value, int width, Format... format) {
  // Enough for any double in fixed notation with the decimals asked for here.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, format...);
  std::string written = result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
  if (static_cast<int>(written.size()) < width) written.insert(0, width - written.size(), ' ');
  return written;
}

}  // namespace

std::string FixedText(double value, int decimals, int width) {
  return Converted(value, width, std::chars_format::fixed, decimals);
}

std::string GeneralText(double value, int significant) {
  return Converted(value, 0, std::chars_format::general, significant);
}

}  // namespace quendalrix
