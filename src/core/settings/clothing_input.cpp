#include "core/settings/clothing_input.h"

#include <cmath>
#include <cstdio>

#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix {

namespace {

std::string Tenths(double value) { return FixedText(value, 1); }

int InchesToMillimetresHalfUp(double inches) { return static_cast<int>(std::floor(inches * 25.4 + 0.5)); }

}  // namespace

std::optional<std::string> AcceptClothingText(std::string_view text, bool metric, int limit) {
  // The typing rules are those of a typed length measurement.
  if (!IsValidMeasurementText(text, metric, true)) return std::nullopt;
  const double number = ParseLeadingNumber(text);
  if (metric) {
    if (number > limit) return std::nullopt;
    return std::to_string(static_cast<long>(number));
  }
  if (ConvertUnits(static_cast<float>(number), true, false) > static_cast<float>(limit)) return std::nullopt;
  return std::string(text);
}

float ClothingTextToMillimetres(std::string_view text, bool metric, int limit) {
  const float number = static_cast<float>(ParseLeadingNumber(text));
  const float millimetres = metric ? number : ConvertUnits(number, true, false);
  if (millimetres > static_cast<float>(limit)) return static_cast<float>(limit);
  return millimetres < 0.0f ? 0.0f : millimetres;
}

std::vector<std::string> SlumpListEntries(bool metric) {
  std::vector<std::string> entries;
  if (metric) {
    for (int mm = kSmallestSlump; mm <= kLargestSlump; ++mm) entries.push_back(std::to_string(mm));
    return entries;
  }
  const int first = static_cast<int>(std::lround(ConvertUnits(1.0f, true, true) * 10.0f));
  const int last =
      static_cast<int>(std::lround(ConvertUnits(static_cast<float>(kLargestSlump), true, true) * 10.0f));
  for (int tenths = first; tenths <= last; ++tenths) entries.push_back(Tenths(tenths / 10.0));
  return entries;
}

SlumpChoice ChooseSlumpEntry(int slumpValue, bool metric) {
  const std::vector<std::string> entries = SlumpListEntries(metric);
  SlumpChoice choice;
  if (metric) {
    const std::string wanted = std::to_string(slumpValue);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == wanted) return {static_cast<int>(i), slumpValue};
    }
    return {0, 1};
  }
  const float inches = ConvertUnits(static_cast<float>(slumpValue), true, true);
  const double firstEntry = ParseLeadingNumber(entries.front());
  const double lastEntry = ParseLeadingNumber(entries.back());
  if (inches < firstEntry) {
    choice.entry = 0;
  } else if (inches > lastEntry) {
    choice.entry = static_cast<int>(entries.size()) - 1;
  } else {
    const std::string wanted = Tenths(inches);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == wanted) choice.entry = static_cast<int>(i);
    }
    // The entry shows the stored slump: keep its millimetres, which the entry's own (rounded to a
    // tenth of an inch) would change.
    if (entries[static_cast<std::size_t>(choice.entry)] == wanted) return {choice.entry, slumpValue};
  }
  choice.slumpValue = SlumpFromEntry(entries[static_cast<std::size_t>(choice.entry)], false);
  return choice;
}

int SlumpFromEntry(std::string_view entry, bool metric) {
  const double number = ParseLeadingNumber(entry);
  if (metric) return static_cast<int>(number);
  return InchesToMillimetresHalfUp(number);
}

}  // namespace quendalrix
