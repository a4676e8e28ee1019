/*
 * Finds which percentile of a group a typed measurement reaches. ToRequestOf gathers the settings,
 * RunToStudy asks PercentileOfValue and fills the report, and RecordOf copies out what an export
 * needs. Only a missing dimension is a failure.
 */
#include "core/study/to_study.h"

#include "core/data/data_set_version.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/settings/settings.h"
#include "core/study/dimension_results.h"

namespace quendalrix {

Result<ToReport> RunToStudy(const ToRequest& request) {
  if (request.dimension == nullptr) return Failure{"Measurements TO percentiles: no dimension is selected"};
  const Measurement& dimension = *request.dimension;
  const PercentileAnswer answer =
      PercentileOfValue(request.group, dimension, request.metric, request.infant, request.measurement);
  ToReport report;
  report.dimension = dimension.name;
  report.group = GroupText(request.group);
  report.person = request.person;
  report.units = {request.metric, !dimension.IsMass(), request.infant};
  const auto typed = static_cast<float>(ParseLeadingNumber(request.measurement));
  // This figure echoes the entry in display units, so nothing is put in stored.
  report.measurement = {typed, std::nullopt, UnitName(request.metric, report.units.isLength),
                        request.measurement};
  report.percentile.unit = "%";
  report.percentile.text = answer.text;
  // Stays true when nothing was typed; only "n/a" clears it.
  report.available = answer.success;
  // Absent for both empty and "n/a" answers, which leaves value and stored unset and no bound.
  // Otherwise value takes the tabulated figure and stored keeps the group's own percentile.
  if (answer.percentile) {
    const FoundPercentile found = TabulateFoundPercentile(*answer.percentile);
    report.percentile.value = found.figure;
    report.percentile.stored = answer.percentile;
    report.bound = found.bound;
  }
  report.recordNotes.push_back(DataSetNote(request.systemFolder));
  return report;
}

ToRequest ToRequestOf(const Settings& settings, std::string measurement, std::string person) {
  ToRequest request;
  request.dimension = settings.DimensionName() ? &settings.SelectedDimension() : nullptr;
  // This question concerns one group only, and the Largest User's is taken.
  request.group = settings.CurrentLargest().population;
  request.metric = settings.metricUnits;
  request.infant = settings.infantMode;
  request.measurement = std::move(measurement);
  request.person = std::move(person);
  request.systemFolder = settings.SystemFolder();
  return request;
}

ToRecord RecordOf(const ToReport& report) {
  // The measurement goes out as typed, while the percentile is the stored one and is absent if
  // none was found.
  return {report.dimension,         report.group, report.person,     report.measurement.text,
          report.percentile.stored, report.units, report.recordNotes};
}

}  // namespace quendalrix
