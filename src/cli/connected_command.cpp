/*
 * Runs one connected-dimension study per --connected name and returns a table with a row for each.
 * The group is applied and the options are read first, then the first dimension is selected and
 * one correlation model is opened for the whole loop. Each pass looks up a coefficient, builds a
 * request from the settings, runs the study and hands the report to both the row and the sink.
 * Mistakes in the call end in UsageError, a failed study in DataError.
 */
#include <optional>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/design/monte_carlo_model.h"
#include "core/study/connected_study.h"

namespace quendalrix::cli {

Table ConnectedCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  // Comes before the settings are read: the percentiles, the Largest User's group and the requests
  // are all taken from them afterwards.
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "connected");
  if (names.size() != 1) throw UsageError("connected takes one --dimension");
  const auto connectedNames = args.Values("--connected");
  if (connectedNames.empty()) throw UsageError("connected needs --connected NAME");
  const auto at = args.Value("--at");
  if (!at) throw UsageError("connected needs --at P (the percentile in the first dimension)");
  const float primaryPercentile = Session::ParsePercentile("--at", *at);
  // The settings supply both percentiles unless the call overrides them. Here --smallest takes a
  // bare percentile, as in --smallest 5, while design expects NAME=P under the same option.
  float smallPercentile = settings.CurrentSmallest().percentile;
  float largePercentile = settings.CurrentLargest().percentile;
  if (const auto p = args.Value("--smallest")) smallPercentile = Session::ParsePercentile("--smallest", *p);
  if (const auto p = args.Value("--largest")) largePercentile = Session::ParsePercentile("--largest", *p);
  const OptionalItem optional = ReadOptionalItem(args);

  const Measurement& primary = session.SelectDimension(names[0]);
  // The coefficients come from the Largest User's group alone, even if the Smallest User has
  // another group.
  Population& largestGroup = RequiredGroup(settings.CurrentLargest(), "Largest User");
  const std::string tableFile = DefaultCorrelationFile(largestGroup);
  MonteCarloModel model(tableFile, settings.SystemFolder(), MonteCarloParameters{});
  RequireTable(model, tableFile, largestGroup);

  Table table;
  table.blocks = true;
  table.columns = {{"dimension", "Dimension"},
                   {"connected", "Connected dimension"},
                   Column::Figure("percentile", "Percentile in dimension"),
                   {"unit", "Unit"},
                   {"group", "User Group"},
                   Column::Figure("smallest_percentile", "Smallest %ile"),
                   Column::Figure("smallest_value", "Smallest value"),
                   Column::Figure("smallest_total", "Smallest TOTAL"),
                   Column::Figure("largest_percentile", "Largest %ile"),
                   Column::Figure("largest_value", "Largest value"),
                   Column::Figure("largest_total", "Largest TOTAL"),
                   AdjustmentsColumn(),
                   {"optional_name", "Optional item"},
                   Column::Figure("smallest_optional", "Smallest optional item"),
                   Column::Figure("largest_optional", "Largest optional item")};

  for (const std::string& connectedName : connectedNames) {
    const Measurement& connected = session.FindDimension(connectedName);
    // Stays empty when the model has no coefficient for the pair, so the study can tell "unknown"
    // from a real correlation of 0. Passing r itself would lose that difference.
    std::optional<double> correlation;
    double r = 0.0;
    if (model.Coefficient(primary.name, connected.name, r)) correlation = r;
    ConnectedRequest request =
        ConnectedRequestOf(settings, connected, primaryPercentile, correlation, optional);
    // Replaces the percentiles in the request, which was built from the settings and knows nothing
    // of --smallest and --largest.
    request.smallest.percentile = smallPercentile;
    request.largest.percentile = largePercentile;
    const Result<ConnectedReport> result = RunConnectedStudy(request);
    // The first failure ends the command: no table is returned, though the sink has already
    // received the records of earlier names.
    if (!result) throw DataError(result.Error().message);
    const ConnectedReport& report = *result;

    // Cells are matched to columns by position, so a new column needs its cell at the same place
    // here.
    std::vector<Cell> row = {Cell::Word(report.dimension),
                             Cell::Word(report.connected),
                             FigureCell(report.primaryPercentile),
                             Cell::Word(report.unit),
                             Cell::Word(report.group),
                             FigureCell(report.smallest.percentile),
                             FigureCell(report.smallest.value),
                             FigureCell(report.smallest.total),
                             FigureCell(report.largest.percentile),
                             FigureCell(report.largest.value),
                             FigureCell(report.largest.total),
                             AdjustmentsCell(report.adjustments, report.units.metric),
                             Cell::Word(report.optionalName),
                             FigureCell(report.smallest.optionalValue),
                             FigureCell(report.largest.optionalValue)};
    if (sink) sink(RecordOf(report));
    table.AddRow(std::move(row));
  }
  return table;
}

}  // namespace quendalrix::cli
