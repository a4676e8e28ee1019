/*
 * Pairs each number with its unit and window text, so that reports carry both exact values and
 * what the user reads.
 */
#include "core/study/study_figure.h"

#include "core/data/measurement_format.h"

namespace quendalrix {

Figure MeasurementFigure(std::optional<float> stored, bool metric, bool isLength, bool infant) {
  Figure figure;
  figure.unit = UnitName(metric, isLength);
  if (!stored) {
    figure.text = "n/a";
    return figure;
  }
  // Adding zero makes a typed "-0" a plain 0 for programs.
  figure.value = InUnits(*stored, metric, isLength) + 0.0f;
  figure.stored = stored;
  figure.text = FormatMeasurement(*stored, metric, isLength, infant);
  return figure;
}

Figure PercentileFigure(float percentile, bool suffix) {
  const std::string text = FormatPercentile(percentile);
  // Percentages need no unit conversion, so value and stored are the same number; the suffix
  // changes only the text.
  return {percentile, percentile, "%", suffix ? OrdinalSuffix(text) : text};
}

}  // namespace quendalrix
