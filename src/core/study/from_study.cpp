/*
 * Works out what the Smallest and Largest User measure at their percentiles. FromRequestOf gathers
 * the settings into a request, RunFromStudy turns that into a report, and RecordOf reduces the
 * report to an exportable record. Both Users go through UserFigures, so they are always calculated
 * alike. The request only points to its dimension and populations, which must stay alive until the
 * study has run.
 */
#include "core/study/from_study.h"

#include "core/data/data_set_version.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/settings/settings.h"
#include "core/study/sample_notes.h"

namespace quendalrix {

namespace {

FromUser UserFigures(const FromRequest& request, bool largest) {
  const Measurement& dimension = *request.dimension;
  // One flag picks both the side and its optional text, which keeps one User's item out of the
  // other's total.
  const UserSide& side = largest ? request.largest : request.smallest;
  const std::string& optionalText = largest ? request.optional.largest : request.optional.smallest;
  const bool isLength = !dimension.IsMass();
  const std::optional<SideResult> result = SideValue(side, dimension, request.metric, optionalText);
  FromUser user;
  user.user = largest ? "Largest User" : "Smallest User";
  user.group = GroupText(side.population);
  // Set even when the group has no data, because RecordOf reads the stored percentile without
  // checking it.
  user.percentile = PercentileFigure(side.percentile, true);
  const auto figure = [&](std::optional<float> stored) {
    return MeasurementFigure(stored, request.metric, isLength, request.infant);
  };
  // Without a result, both the measurement and the total become "n/a".
  user.measurement = figure(result ? std::optional(result->measurement) : std::nullopt);
  user.total = figure(result ? std::optional(result->total) : std::nullopt);
  user.optionalValue = MeasurementFigure(OptionalValueInStoredUnits(optionalText, request.metric, isLength),
                                         request.metric, isLength, request.infant);
  // Replaces the formatted text with what was typed, so an entry such as "+0" keeps its sign on
  // display; value and stored keep the converted number.
  user.optionalValue.text = optionalText;
  user.assumptions = AssumptionsOf(request.clothingNames, side, dimension);
  // Repeats SideValue's check, since GroupSample takes a reference and a missing group cannot be
  // passed to it.
  if (side.population != nullptr && IsDimensionAvailable(dimension, *side.population))
    user.sample = GroupSample(dimension, *side.population);
  return user;
}

}  // namespace

Result<FromReport> RunFromStudy(const FromRequest& request) {
  // The only failure. A missing group or missing data still gives a report, with "n/a" in that
  // User's figures.
  if (request.dimension == nullptr) return Failure{"Measurements FROM percentiles: no dimension is selected"};
  const Measurement& dimension = *request.dimension;
  FromReport report;
  report.dimension = dimension.name;
  report.units = {request.metric, !dimension.IsMass(), request.infant};
  report.unit = UnitName(request.metric, report.units.isLength);
  report.smallest = UserFigures(request, false);
  report.largest = UserFigures(request, true);
  report.adjustments = BuildAdjustmentRows(request.clothingNames, request.smallest, request.largest,
                                           request.metric, dimension, true);
  report.optionalName = request.optional.name;
  // The lines are built once and used twice: joined below the dimension's notes for the window,
  // and one by one after the data set line for the record.
  const std::vector<std::string> samples =
      SampleNoteLines(dimension, request.smallest.population, request.largest.population, request.metric);
  report.notes = dimension.notes + SampleNotesText(samples);
  report.recordNotes.push_back(DataSetNote(request.systemFolder));
  report.recordNotes.insert(report.recordNotes.end(), samples.begin(), samples.end());
  return report;
}

FromRequest FromRequestOf(const Settings& settings, OptionalItem optional) {
  FromRequest request;
  // The name is tested first, so that without a selection the pointer is null and RunFromStudy can
  // answer with its failure.
  request.dimension = settings.DimensionName() ? &settings.SelectedDimension() : nullptr;
  request.clothingNames = settings.CurrentData().AdjustmentCaptions();
  request.smallest = settings.CurrentSmallest();
  request.largest = settings.CurrentLargest();
  request.metric = settings.metricUnits;
  request.infant = settings.infantMode;
  request.optional = std::move(optional);
  request.systemFolder = settings.SystemFolder();
  return request;
}

FromRecord RecordOf(const FromReport& report) {
  const auto user = [](const FromUser& figures) {
    // Records take the stored figures, free of display rounding and units. The percentile is
    // dereferenced unchecked, so the report must come from RunFromStudy; the total stays optional
    // for a User without data.
    return RecordUser{figures.group, *figures.percentile.stored, figures.total.stored,
                      figures.optionalValue.stored.value_or(0.0f), figures.assumptions};
  };
  return {report.dimension,     report.units,        user(report.smallest),
          user(report.largest), report.optionalName, report.recordNotes};
}

}  // namespace quendalrix
