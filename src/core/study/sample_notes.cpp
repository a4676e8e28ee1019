#include "core/study/sample_notes.h"

#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/data/population.h"
#include "core/data/population_figures.h"
#include "core/settings/settings.h"
#include "core/study/dimension_results.h"

namespace quendalrix {

SampleFigures GroupSample(const Measurement& dimension, const Population& group) {
  const MultiplePopulation* composite = AsComposite(group);
  if (composite == nullptr) return dimension.SampleAt(group.column);
  SampleFigures sum;
  for (const MultiPop& constituent : composite->Constituents()) {
    if (constituent.population == nullptr) return {};
    const SampleFigures own = dimension.SampleAt(constituent.population->column);
    if (!own.Known()) return {};
    sum.count += own.count;
    sum.effectiveCount += own.effectiveCount;
  }
  return sum;
}

std::vector<std::string> SampleNoteLines(const Settings& settings) {
  const Measurement& dimension = settings.SelectedDimension();
  const bool metric = settings.metricUnits;
  const bool length = settings.IsLength();
  std::vector<std::string> lines;
  for (const bool largest : {false, true}) {
    const UserSide& side = largest ? settings.CurrentLargest() : settings.CurrentSmallest();
    if (side.population == nullptr || !IsDimensionAvailable(dimension, *side.population)) continue;
    const SampleFigures sample = GroupSample(dimension, *side.population);
    if (!sample.Known()) continue;
    const std::string user = largest ? "Largest User" : "Smallest User";
    std::string text =
        user + " (" + GroupText(side.population) + "): n = " + std::to_string(sample.count) + " measured.";
    if (sample.effectiveCount < kFewSubjectsWarning) {
      text += " Few subjects: the survey weights leave an effective " + FixedText(sample.effectiveCount, 0) +
              ", so the outer percentiles are uncertain";
      if (sample.standardErrorP5 > 0.0f || sample.standardErrorP95 > 0.0f) {
        const char* unit = UnitName(metric, length);
        text += " (standard error of the 5th percentile " +
                FixedText(InUnits(sample.standardErrorP5, metric, length), 1) + " " + unit +
                ", of the 95th " + FixedText(InUnits(sample.standardErrorP95, metric, length), 1) + " " +
                unit + ")";
      }
      text += ".";
    }
    lines.push_back(std::move(text));
  }
  return lines;
}

std::string SampleNotes(const Settings& settings) {
  std::string text;
  for (const std::string& line : SampleNoteLines(settings)) text += "\n" + line;
  return text;
}

}  // namespace quendalrix
