/*
 * Computes the value of a second dimension for a smallest and a largest user, given a percentile
 * in a first one, and turns the outcome into an export record. ConnectedRequestOf gathers the
 * inputs from the settings, RunConnectedStudy builds the report with one UserFigures call for each
 * user, and RecordOf reduces that report to the fields of the record. The figures carry both
 * stored values and text; the record takes the stored ones.
 */
#include "core/study/connected_study.h"

#include "core/data/data_set_version.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/settings/settings.h"

namespace quendalrix {

namespace {

// The flag selects both the user's side and the matching optional text; everything else in the
// request is shared by the two users.
ConnectedUser UserFigures(const ConnectedRequest& request, bool largest) {
  const Measurement& y = *request.connected;
  const UserSide& side = largest ? request.largest : request.smallest;
  const std::string& optionalText = largest ? request.optional.largest : request.optional.smallest;
  const bool isLength = !y.IsMass();
  ConnectedInputs inputs;
  inputs.primary = request.primary;
  inputs.connected = request.connected;
  inputs.side = &side;
  inputs.primaryPercentile = request.primaryPercentile;
  inputs.sidePercentile = side.percentile;
  inputs.optionalText = optionalText;
  inputs.metric = request.metric;
  inputs.correlation = request.correlation;
  // An empty result is not an error here: value and total are then made from nullopt, and the
  // report is still completed.
  const std::optional<SideResult> result = ConnectedValue(inputs);
  const auto figure = [&](std::optional<float> stored) {
    return MeasurementFigure(stored, request.metric, isLength, request.infant);
  };
  ConnectedUser user;
  user.user = largest ? "Largest User" : "Smallest User";
  user.percentile = PercentileFigure(side.percentile, false);
  user.value = figure(result ? std::optional(result->measurement) : std::nullopt);
  user.total = figure(result ? std::optional(result->total) : std::nullopt);
  user.optionalValue = figure(OptionalValueInStoredUnits(optionalText, request.metric, isLength));
  // Must follow the assignment above, which replaces the whole figure; the text then shows what
  // was entered instead of a formatted number.
  user.optionalValue.text = optionalText;
  user.assumptions = AssumptionsOf(request.clothingNames, side, y);
  return user;
}

}  // namespace

Result<ConnectedReport> RunConnectedStudy(const ConnectedRequest& request) {
  // Only the second dimension is required. Without a first one the report's dimension name stays
  // empty.
  if (request.connected == nullptr) return Failure{"Connected dimension: no second dimension is given"};
  const Measurement& y = *request.connected;
  ConnectedReport report;
  report.dimension = request.primary != nullptr ? request.primary->name : std::string();
  report.connected = y.name;
  report.group = GroupText(request.largest.population);
  report.primaryPercentile = PercentileFigure(request.primaryPercentile, true);
  report.units = {request.metric, !y.IsMass(), request.infant};
  // Reads isLength from the units set on the line before, so the two must stay in this order.
  report.unit = UnitName(request.metric, report.units.isLength);
  report.smallest = UserFigures(request, false);
  report.largest = UserFigures(request, true);
  report.adjustments =
      BuildAdjustmentRows(request.clothingNames, request.smallest, request.largest, request.metric, y, false);
  report.optionalName = request.optional.name;
  report.correlation = request.correlation;
  report.recordNotes.push_back(DataSetNote(request.systemFolder));
  return report;
}

// The request keeps pointers to the selected dimension and to connected, so both have to outlive
// it.
ConnectedRequest ConnectedRequestOf(const Settings& settings, const Measurement& connected,
                                    float primaryPercentile, std::optional<double> correlation,
                                    OptionalItem optional) {
  ConnectedRequest request;
  // The selected dimension is asked for only when the settings have a dimension name; otherwise
  // the pointer is null.
  request.primary = settings.DimensionName() ? &settings.SelectedDimension() : nullptr;
  request.connected = &connected;
  request.clothingNames = settings.CurrentData().AdjustmentCaptions();
  request.smallest = settings.CurrentSmallest();
  request.largest = settings.CurrentLargest();
  request.primaryPercentile = primaryPercentile;
  request.correlation = correlation;
  request.metric = settings.metricUnits;
  request.infant = settings.infantMode;
  request.optional = std::move(optional);
  request.systemFolder = settings.SystemFolder();
  return request;
}

// Both percentiles in Y and the one in X are dereferenced without a test, so the report must hold
// stored values for them, as one filled by RunConnectedStudy is meant to.
ConnectedRecord RecordOf(const ConnectedReport& report) {
  // Both Users are of the Largest User's group, as the window shows it.
  const auto user = [&report](const ConnectedUser& figures) {
    // A missing optional value is recorded as 0, while the total is passed on as stored.
    return RecordUser{report.group, *figures.percentile.stored, figures.total.stored,
                      figures.optionalValue.stored.value_or(0.0f), figures.assumptions};
  };
  return {report.dimension,    report.connected,      *report.primaryPercentile.stored,
          report.units,        user(report.smallest), user(report.largest),
          report.optionalName, report.recordNotes};
}

}  // namespace quendalrix
