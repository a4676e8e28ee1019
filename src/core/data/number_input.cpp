#include "core/data/number_input.h"

#include <algorithm>

#include "core/data/measurement_format.h"
#include "core/base/number_rule.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view WithoutSign(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return text;
}

bool IsPointNumber(std::string_view text) {
  const std::size_t point = text.find('.');
  return IsDigitsOnly(text.substr(0, point)) &&
         (point == std::string_view::npos || text.find('.', point + 1) == std::string_view::npos);
}

bool IsDigitsOnly(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

bool IsSignedInteger(std::string_view text) { return IsDigitsOnly(WithoutSign(text)); }

bool IsDecimal(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; }) &&
         std::count(text.begin(), text.end(), '.') <= 1;
}

bool IsSignedDecimal(std::string_view text) { return IsDecimal(WithoutSign(text)); }

const std::vector<std::string>& SmallPercentileList() {
  static const std::vector<std::string> list{"0.01", "0.1", "0.5", "1", "2", "2.5", "5", "10", "50"};
  return list;
}

const std::vector<std::string>& FullPercentileList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> full = SmallPercentileList();
    for (const char* entry : {"90", "95", "97.5", "98", "99", "99.5", "99.9", "99.99"})
      full.emplace_back(entry);
    return full;
  }();
  return list;
}

const std::vector<std::string>& LargePercentileList() {
  static const std::vector<std::string> list{"50", "90", "95", "97.5", "98", "99", "99.5", "99.9", "99.99"};
  return list;
}

PercentileComboCheck CheckPercentileComboText(std::string_view text, float lastAccepted) {
  text = text.substr(0, std::min<std::size_t>(text.size(), 255));
  const double percentile = ParseLeadingNumber(text);
  if (percentile < kLowestPercentile || percentile > kHighestPercentile) {
    if (lastAccepted > 0.0f)
      return {PercentileComboCheck::Action::ReplaceText, FormatPercentile(lastAccepted)};
    return {PercentileComboCheck::Action::SelectFirstEntry, {}};
  }
  int points = 0;
  for (const char c : text) {
    if (c == '.') ++points;
    if ((!IsDigit(c) && c != '.') || points == 2) {
      return {PercentileComboCheck::Action::ReplaceText, FormatPercentile(static_cast<float>(percentile))};
    }
  }
  return {};
}

bool IsValidMeasurementText(std::string_view text, bool metric, bool isLength, bool infant) {
  if (infant && !isLength) {
    const std::size_t point = text.find('.');
    return text.size() <= 5 && IsPointNumber(text) &&
           (point == std::string_view::npos || text.size() - point <= 2);
  }
  if (metric || !isLength) return text.size() <= 4 && IsDigitsOnly(text);
  return text.size() <= 5 && IsPointNumber(text);
}

std::string TypedPercentileProblem(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return kValueMissingText;
  const NumberRule<double> rule(kLowestPercentile, kHighestPercentile, true, "");
  if (rule.Check(text).Valid()) return {};
  NumberCheck outOfRange;
  outOfRange.outOfRange = true;
  std::string message = rule.ErrorText(outOfRange);
  // No units follow the bounds of a percentile.
  while (!message.empty() && message.back() == ' ') message.pop_back();
  return message;
}

}  // namespace quendalrix
