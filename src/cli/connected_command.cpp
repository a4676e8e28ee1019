#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/design_progress.h"
#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/number_input.h"
#include "core/design/design_results.h"
#include "core/design/design_trace.h"
#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/study/dimension_results.h"
#include "core/study/sample_notes.h"

namespace quendalrix::cli {

Table ConnectedCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "connected");
  if (names.size() != 1) throw UsageError("connected takes one --dimension");
  const auto connectedNames = args.Values("--connected");
  if (connectedNames.empty()) throw UsageError("connected needs --connected NAME");
  const auto at = args.Value("--at");
  if (!at) throw UsageError("connected needs --at P (the percentile in the first dimension)");
  const float primaryPercentile = Session::ParsePercentile("--at", *at);
  float smallPercentile = settings.CurrentSmallest().percentile;
  float largePercentile = settings.CurrentLargest().percentile;
  if (const auto p = args.Value("--smallest")) smallPercentile = Session::ParsePercentile("--smallest", *p);
  if (const auto p = args.Value("--largest")) largePercentile = Session::ParsePercentile("--largest", *p);
  const OptionalItem optional = ReadOptionalItem(args);

  const Measurement& primary = session.SelectDimension(names[0]);
  Population& largestGroup = RequiredGroup(settings.CurrentLargest(), "Largest User");
  const std::string tableFile = DefaultCorrelationFile(largestGroup);
  MonteCarloModel model(session.Front(), tableFile, settings.SystemFolder(), MonteCarloParameters{});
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
                   AdjustmentsColumn()};

  for (const std::string& connectedName : connectedNames) {
    const Measurement& connected = session.FindDimension(connectedName);
    const bool length = !connected.IsMass();
    std::optional<double> correlation;
    double r = 0.0;
    if (model.Coefficient(primary.name, connected.name, r)) correlation = r;

    ConnectedInputs inputs;
    inputs.primary = &primary;
    inputs.connected = &connected;
    inputs.primaryPercentile = primaryPercentile;
    inputs.metric = settings.metricUnits;
    inputs.correlation = correlation;
    inputs.side = &settings.CurrentSmallest();
    inputs.sidePercentile = smallPercentile;
    inputs.optionalText = optional.smallest;
    const auto smallResult = ConnectedValue(inputs);
    inputs.side = &settings.CurrentLargest();
    inputs.sidePercentile = largePercentile;
    inputs.optionalText = optional.largest;
    const auto largeResult = ConnectedValue(inputs);

    std::vector<Cell> row = {Cell::Word(primary.name),
                             Cell::Word(connected.name),
                             PercentileCell(primaryPercentile, true),
                             Cell::Word(UnitName(settings.metricUnits, length)),
                             Cell::Word(GroupText(&largestGroup)),
                             PercentileCell(smallPercentile, false)};
    AddSideCells(row, smallResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(PercentileCell(largePercentile, false));
    AddSideCells(row, largeResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(AdjustmentsCell(ConnectedAdjustmentRows(settings, connected), settings.metricUnits));

    if (sink) {
      DependentData record;
      record.notes.push_back(DataSetNote(settings.SystemFolder()));
      record.dimension = primary.name;
      record.connected = &connected;
      record.largestGroup = record.smallestGroup = GroupText(&largestGroup);
      record.largestPercentile = record.smallestPercentile =
          OrdinalSuffix(FormatPercentile(primaryPercentile));
      record.smallestConnectedPercentile = FormatPercentile(smallPercentile);
      record.largestConnectedPercentile = FormatPercentile(largePercentile);
      record.smallestValue = row[7].text;
      record.largestValue = row[10].text;
      record.isLength = length;
      optional.WriteTo(record, settings.metricUnits);
      sink(record);
    }
    table.AddRow(std::move(row));
  }
  return table;
}

}  // namespace quendalrix::cli
