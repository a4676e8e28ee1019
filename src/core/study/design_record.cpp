#include "core/study/design_record.h"

#include "core/data/measurement.h"
#include "core/design/design_results.h"

namespace quendalrix {

namespace {

std::vector<ExportDimension> Exported(const std::vector<MonteCarloDimension>& list) {
  std::vector<ExportDimension> dimensions;
  for (const MonteCarloDimension& dimension : list) {
    dimensions.push_back(
        {dimension.measurement != nullptr ? dimension.measurement->name : "", dimension.percentile});
  }
  return dimensions;
}

// A figure of the record: the window's text, cut to the record's capacity.
std::string Figure(const std::string& text) { return text.substr(0, kLogFigureSize - 1); }

}  // namespace

MultipleData DesignRecord(const DesignReport& report) {
  MultipleData record;
  record.largestGroup = report.largest.group;
  record.smallDimensions = Exported(report.smallest.dimensions);
  record.largeDimensions = Exported(report.largest.dimensions);
  if (report.smallest.done) record.combinedSmall = Figure(DesignPercentileText(report.smallest.percentile));
  if (report.largest.done) record.combinedLarge = Figure(DesignPercentileText(report.largest.percentile));
  if (report.accommodated) record.usersCovered = Figure(DesignPercentileText(*report.accommodated));
  record.correlationTable = report.largest.tableDescription;
  for (const auto& [user, side] : {std::pair{"Largest user limit ", &report.largest},
                                   std::pair{"Smallest user limit ", &report.smallest}}) {
    for (const LimitEffect& effect : side->effects) record.notes.push_back(user + LimitEffectLine(effect));
  }
  const std::string methods = report.MethodsText();
  if (!methods.empty()) record.notes.push_back("Method: " + methods);
  if (report.stopped) record.notes.push_back(kDesignStoppedText);
  for (const std::string& note : report.TraceNotes()) record.notes.push_back(note);
  return record;
}

}  // namespace quendalrix
