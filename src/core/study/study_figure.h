#pragma once

#include <optional>
#include <string>

namespace quendalrix {

// One figure of a report: the number in the unit it names, and the text the window shows.
struct Figure {
  // In `unit`, at the engine's precision; none where the window shows "n/a" (or nothing).
  std::optional<float> value;
  // As the engine computed it: millimetres, kilograms or percent; records are made of these.
  std::optional<float> stored;
  std::string unit;  // "mm", "Kg", "in", "lbs" or "%"
  std::string text;  // "1855", "73.0", "97th", "n/a"
};

// A measurement in millimetres or kilograms as the window shows it in the units on display; "n/a" for none.
Figure MeasurementFigure(std::optional<float> stored, bool metric, bool isLength, bool infant);
// A percentile, "97.5" or with its ordinal suffix, "97.5th".
Figure PercentileFigure(float percentile, bool suffix);

// The optional item of the FROM and Connected questions: its caption and each User's value as typed, in the
// units on display.
struct OptionalItem {
  static constexpr const char* kInitialName = "enter optional item";
  std::string name = kInitialName;
  std::string smallest = "-0";
  std::string largest = "+0";
};

}  // namespace quendalrix
