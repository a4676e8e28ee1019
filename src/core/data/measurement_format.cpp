#include "core/data/measurement_format.h"

#include <cmath>
#include <cstdio>

#include "core/base/number_text.h"
#include "core/data/percentile_table.h"

namespace quendalrix {

namespace {

// Rounds half away from zero, as the displayed figures do.
float Nearest(float y, bool nonNegative) { return std::trunc(nonNegative ? y + 0.5f : y - 0.5f); }

bool HasTenthsBeyond(float scaled) { return scaled - std::trunc(static_cast<double>(scaled) + 0.01) > 0.09; }

}  // namespace

std::string FormatPercentile(float percentile) {
  int decimals = 0;
  if (HasTenthsBeyond(100.0f * percentile)) {
    decimals = 3;
  } else if (HasTenthsBeyond(10.0f * percentile)) {
    decimals = 2;
  } else if (HasTenthsBeyond(percentile)) {
    decimals = 1;
  }
  return FixedText(percentile, decimals);
}

FoundPercentile TabulateFoundPercentile(float percentile) {
  if (percentile < 0.01f) return {0.01f, '<'};
  if (percentile > 99.99f) return {99.99f, '>'};
  return {SnapToTabulated(percentile), 0};
}

std::string FormatFoundPercentile(float percentile) {
  const FoundPercentile found = TabulateFoundPercentile(percentile);
  const std::string figure = FormatPercentile(found.figure);
  return found.bound != 0 ? found.bound + figure : figure;
}

float ConvertUnits(float value, bool length, bool toImperial) {
  const bool nonNegative = value >= 0.0f;
  if (length && toImperial) return Nearest(value * (1.0f / 25.4f) * 10.0f, nonNegative) * 0.1f;
  if (length) return Nearest(value * 25.4f, nonNegative);
  if (toImperial) return Nearest(value * 2.2f, nonNegative);
  return Nearest(value * (1.0f / 2.2f), nonNegative);
}

float InUnits(float value, bool metric, bool length) {
  if (metric) return value;
  return length ? value * (1.0f / 25.4f) : value * 2.2f;
}

std::string FormatMeasurement(float value, bool metric, bool length, bool infant) {
  if (infant && !length) return FixedText(metric ? value : value * 2.2f, 1);
  if (!metric) value = ConvertUnits(value, length, true);
  if (metric || !length) {
    // Printed from the rounded real: a cast to int is undefined for values beyond its range. Adding 0
    // turns the -0 of a small negative value into 0.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(Nearest(value, value >= 0.0f)) + 0.0);
    return text;
  }
  return FixedText(value, 1);
}

const char* UnitName(bool metric, bool length) {
  if (metric) return length ? "mm" : "Kg";
  return length ? "in" : "lbs";
}

std::string OrdinalSuffix(const std::string& text) {
  if (text.size() >= 2 && text[text.size() - 2] == '1') return text + "th";
  if (text.empty()) return text + "th";
  switch (text.back()) {
    case '1':
      return text + "st";
    case '2':
      return text + "nd";
    case '3':
      return text + "rd";
    default:
      return text + "th";
  }
}

}  // namespace quendalrix
