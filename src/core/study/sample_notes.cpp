/*
 * Describes the people behind each User's figures, as text for the window and for records.
 * GroupSample finds the counts, SampleNoteLines words them for each User, and SampleNotesText
 * joins the lines. The overloads that take Settings run the same steps on the current dimension
 * and Users.
 */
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
    // A partial sum would understate the sample, so one unknown constituent discards everything
    // added so far.
    if (constituent.population == nullptr) return {};
    const SampleFigures own = dimension.SampleAt(constituent.population->column);
    if (!own.Known()) return {};
    // Counts are added whole, without regard to proportions: 400 and 600 people make 1000 whatever
    // share each has. Source and standard errors stay at their defaults, so a composite's note
    // leaves those parts out.
    sum.count += own.count;
    sum.effectiveCount += own.effectiveCount;
  }
  return sum;
}

std::vector<std::string> SampleNoteLines(const Measurement& dimension, const Population* smallest,
                                         const Population* largest, bool metric) {
  const bool length = !dimension.IsMass();
  std::vector<std::string> lines;
  // The order puts the Smallest User first. Two Users of the same group still get a line each.
  for (const bool isLargest : {false, true}) {
    const Population* group = isLargest ? largest : smallest;
    if (group == nullptr || !IsDimensionAvailable(dimension, *group)) continue;
    const SampleFigures sample = GroupSample(dimension, *group);
    if (!sample.Described()) continue;
    const std::string user = isLargest ? "Largest User" : "Smallest User";
    std::string text = user + " (" + GroupText(group) + "): ";
    // The comma is added only when a count follows the source.
    if (!sample.source.empty()) text += sample.source + (sample.Known() ? ", " : "");
    if (!sample.Known()) {
      lines.push_back(text + " (no sample of its own).");
      continue;
    }
    text += "n = " + std::to_string(sample.count) + " measured";
    if (sample.Weighted())
      text += ", an effective " + FixedText(sample.effectiveCount, 0) + " after the survey weights";
    // Both errors must be positive for the clause to appear; one alone is not reported. They are
    // held in millimetres or kilograms and converted for display.
    if (sample.standardErrorP5 > 0.0f && sample.standardErrorP95 > 0.0f) {
      const char* unit = UnitName(metric, length);
      const int decimals = 1;
      text += "; standard error of the 5th percentile " +
              FixedText(InUnits(sample.standardErrorP5, metric, length), decimals) + " " + unit +
              ", of the 95th " + FixedText(InUnits(sample.standardErrorP95, metric, length), decimals) + " " +
              unit;
    }
    text += ".";
    // Tests the effective number and not the head count, so strong survey weights can bring the
    // warning on although many people were measured.
    if (sample.effectiveCount < kFewSubjectsWarning)
      text += " Few subjects, so the outer percentiles are uncertain.";
    lines.push_back(std::move(text));
  }
  return lines;
}

std::vector<std::string> SampleNoteLines(const Settings& settings) {
  return SampleNoteLines(settings.SelectedDimension(), settings.CurrentSmallest().population,
                         settings.CurrentLargest().population, settings.metricUnits);
}

std::string SampleNotesText(const std::vector<std::string>& lines) {
  std::string text;
  // Each line starts with its own break, so the result can be appended straight to existing notes,
  // and an empty list adds nothing.
  for (const std::string& line : lines) text += "\n" + line;
  return text;
}

std::string SampleNotes(const Settings& settings) { return SampleNotesText(SampleNoteLines(settings)); }

}  // namespace quendalrix
