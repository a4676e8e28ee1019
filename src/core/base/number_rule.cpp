#include "core/base/number_rule.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

#include "core/base/number_text.h"

namespace quendalrix {

namespace {

constexpr std::size_t kFieldCharacters = 31;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole text must be read as the number: "12.5" in an integer field is not silently taken as 12.
bool ReadWhole(std::string_view text, long& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ReadWhole(std::string_view text, double& value) {
  const auto result = ReadReal(text, value, RealForm::Fixed);
  return result.error == std::errc() && result.end == text.data() + text.size() && std::isfinite(value);
}

std::string Written(long value) { return std::to_string(value); }

std::string Written(double value) { return GeneralText(value, 6); }

std::string_view FieldStart(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kFieldCharacters));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

bool FitsNumberPicture(std::string_view text, bool allowMinus) {
  if (allowMinus && !text.empty() && text.front() == '-') text.remove_prefix(1);
  bool point = false;
  for (const char c : text) {
    if (IsDigit(c)) continue;
    if (c != '.' || point) return false;
    point = true;
  }
  return true;
}

template <typename T>
NumberRule<T>::NumberRule(T lower, T upper, bool zeroAllowed, std::string units, std::string customMessage)
    : lower_(lower),
      upper_(upper),
      zeroAllowed_(zeroAllowed),
      units_(std::move(units)),
      customMessage_(std::move(customMessage)) {}

template <typename T>
NumberCheck NumberRule<T>::Check(std::string_view text) const {
  NumberCheck check;
  if (text.empty() || !FitsNumberPicture(text, AllowsMinus())) {
    check.fitsPicture = false;
    return check;
  }
  T value{};
  const bool read = ReadWhole(text, value);
  if (!read || (RangeChecked() && (value < lower_ || value > upper_))) check.outOfRange = true;
  if (read && !zeroAllowed_ && value == T{}) check.zero = true;
  return check;
}

template <typename T>
std::string NumberRule<T>::ErrorText(const NumberCheck& check) const {
  if (!check.outOfRange && !check.zero) return kValueMissingText;
  std::string text = !customMessage_.empty() ? customMessage_ : check.zero ? kValueZeroText : kValueRangeText;
  text = ReplaceAll(std::move(text), "%MIN", Written(lower_));
  text = ReplaceAll(std::move(text), "%MAX", Written(upper_));
  return ReplaceAll(std::move(text), "%UNITS", units_);
}

template class NumberRule<long>;
template class NumberRule<double>;

std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value) {
  if (placeholder.empty()) return text;
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

long ReadIntegerField(std::string_view text) {
  text = FieldStart(text);
  long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    return !text.empty() && text.front() == '-' ? std::numeric_limits<long>::min()
                                                : std::numeric_limits<long>::max();
  }
  return result.ec == std::errc() ? value : 0;
}

double ReadRealField(std::string_view text) {
  text = FieldStart(text);
  double value = 0.0;
  const auto result = ReadReal(text, value);
  return result.error == std::errc() && std::isfinite(value) ? value : 0.0;
}

std::string FormatRealField(double value, int precision) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(precision);
  out << value;
  return out.str();
}

}  // namespace quendalrix
