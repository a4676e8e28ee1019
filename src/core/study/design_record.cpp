/*
 * Flattens a design report into an export record: group, dimension lists, percentiles and a list
 * of notes. The notes are appended in a fixed sequence, from limit effects through methods, the
 * stop notice and trace notes to the box, so moving a block changes the exported layout.
 */
#include "core/study/design_record.h"

#include "core/data/measurement.h"

namespace quendalrix {

namespace {

// A dimension without a measurement keeps its place and percentile under an empty name, so the
// list keeps its length and order.
std::vector<ExportDimension> Exported(const std::vector<MonteCarloDimension>& list) {
  std::vector<ExportDimension> dimensions;
  for (const MonteCarloDimension& dimension : list) {
    dimensions.push_back(
        {dimension.measurement != nullptr ? dimension.measurement->name : "", dimension.percentile});
  }
  return dimensions;
}

}  // namespace

DesignRecord DesignExportRecord(const DesignReport& report) {
  DesignRecord record;
  record.group = report.largest.group;
  record.correlationTable = report.largest.tableDescription;
  record.smallDimensions = Exported(report.smallest.dimensions);
  record.largeDimensions = Exported(report.largest.dimensions);
  // A side that is not done leaves its percentile in the record as it was initialised.
  if (report.smallest.done) record.lowerPercentile = report.smallest.percentile;
  if (report.largest.done) record.upperPercentile = report.largest.percentile;
  // The largest user's limits come first.
  for (const auto& [user, side] : {std::pair{"Largest user limit ", &report.largest},
                                   std::pair{"Smallest user limit ", &report.smallest}}) {
    for (const LimitEffect& effect : side->effects) record.notes.push_back(user + LimitEffectLine(effect));
  }
  const std::string methods = report.MethodsText();
  if (!methods.empty()) record.notes.push_back("Method: " + methods);
  if (report.stopped) record.notes.push_back(kDesignStoppedText);
  for (const std::string& note : report.TraceNotes()) record.notes.push_back(note);
  // The design's box comes after the design's own lines, so the record's layout stays as it was.
  if (report.box) {
    // With neither a box nor a reason for its absence, no line is added.
    for (const std::string& line : report.box->Lines()) record.notes.push_back(line);
  } else if (!report.boxNote.empty()) {
    record.notes.push_back("Box accommodation: not computed (" + report.boxNote + ")");
  }
  return record;
}

}  // namespace quendalrix
