#include "core/base/number_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace quendalrix {

namespace {

std::string Padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Chooses between the fixed and the exponent form of the shortest digits, as std::to_chars does: the
// shorter one, the fixed one on a tie. `shortest` is fmt's shortest text, in either form; `whole` the
// value's exact integer digits, which the fixed form of a number without a fraction shows.
std::string ShorterForm(const std::string& shortest, const std::string& whole) {
  if (shortest.find_first_of("in") != std::string::npos) return shortest;  // inf, nan
  const bool negative = shortest[0] == '-';
  const auto e = shortest.find('e');
  const std::string mantissa =
      shortest.substr(negative ? 1 : 0, e == std::string::npos ? e : e - (negative ? 1 : 0));
  // The digits without the point, and the power of ten of the first of them.
  std::string digits;
  int exponent = e == std::string::npos ? 0 : std::atoi(shortest.c_str() + e + 1);
  const auto point = mantissa.find('.');
  exponent += static_cast<int>(point == std::string::npos ? mantissa.size() : point) - 1;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits[0] == '0') {
    digits.erase(0, 1);
    --exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") exponent = 0;
  const std::string sign = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  std::string fixed = sign;
  if (exponent < 0) {
    fixed += "0." + std::string(-exponent - 1, '0') + digits;
  } else if (exponent + 1 >= count) {
    fixed = whole;
  } else {
    fixed += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  std::string scientific = sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") +
                           (exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                           std::to_string(magnitude);
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

bool HasNonZeroDigit(const char* first, const char* last) {
  for (const char* c = first; c != last; ++c) {
    if (*c == 'e' || *c == 'E') break;
    if (*c >= '1' && *c <= '9') return true;
  }
  return false;
}

template <typename Real>
RealRead Read(const char* first, const char* last, Real& value, RealForm form) {
  if (first == last) return {first, std::errc::invalid_argument};
  Real read = 0;
  const auto result = fast_float::from_chars(
      first, last, read,
      form == RealForm::Fixed ? fast_float::chars_format::fixed : fast_float::chars_format::general);
  if (result.ec != std::errc()) return {first, std::errc::invalid_argument};
  // Beyond the type's range either way: std::from_chars refuses such a number.
  const bool named = (*first == 'i' || *first == 'I' || *first == 'n' || *first == 'N') ||
                     (*first == '-' && first + 1 != last && (first[1] == 'i' || first[1] == 'I'));
  if ((std::isinf(read) && !named) || (read == 0 && HasNonZeroDigit(first, result.ptr))) {
    return {result.ptr, std::errc::result_out_of_range};
  }
  value = read;
  return {result.ptr, std::errc()};
}

}  // namespace

std::string FixedText(double value, int decimals, int width) {
  return Padded(fmt::format("{:.{}f}", value, decimals), width);
}

std::string GeneralText(double value, int significant) { return fmt::format("{:.{}g}", value, significant); }

std::string ShortestText(double value) {
  return ShorterForm(fmt::format("{}", value), fmt::format("{:.0f}", value));
}

std::string ShortestText(float value) {
  return ShorterForm(fmt::format("{}", value), fmt::format("{:.0f}", value));
}

RealRead ReadReal(const char* first, const char* last, double& value, RealForm form) {
  return Read(first, last, value, form);
}

RealRead ReadReal(const char* first, const char* last, float& value, RealForm form) {
  return Read(first, last, value, form);
}

}  // namespace quendalrix
