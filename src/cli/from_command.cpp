#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/study/from_study.h"

namespace quendalrix::cli {

Table FromCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  if (const auto p = args.Value("--smallest")) {
    settings.SmallestSideForEdit(session.Infant()).percentile = Session::ParsePercentile("--smallest", *p);
  }
  if (const auto p = args.Value("--largest")) {
    settings.LargestSideForEdit(session.Infant()).percentile = Session::ParsePercentile("--largest", *p);
  }
  const OptionalItem optional = ReadOptionalItem(args);
  const auto names = RequiredDimensions(args, "from");

  Table table;
  table.blocks = true;
  table.columns = {{"dimension", "Dimension"},
                   {"unit", "Unit"},
                   {"smallest_group", "Smallest User group"},
                   Column::Figure("smallest_percentile", "Smallest User percentile"),
                   Column::Figure("smallest_measurement", "Smallest User measurement"),
                   Column::Figure("smallest_total", "Smallest User TOTAL"),
                   {"largest_group", "Largest User group"},
                   Column::Figure("largest_percentile", "Largest User percentile"),
                   Column::Figure("largest_measurement", "Largest User measurement"),
                   Column::Figure("largest_total", "Largest User TOTAL"),
                   AdjustmentsColumn(),
                   {"optional_name", "Optional item"},
                   Column::Figure("smallest_optional", "Smallest optional item"),
                   Column::Figure("largest_optional", "Largest optional item"),
                   {"notes", "Notes"}};

  for (const std::string& name : names) {
    session.SelectDimension(name);
    const Result<FromReport> result = RunFromStudy(FromRequestOf(settings, optional));
    if (!result) throw DataError(result.Error().message);
    const FromReport& report = *result;
    std::vector<Cell> row = {Cell::Word(report.dimension),
                             Cell::Word(report.unit),
                             Cell::Word(report.smallest.group),
                             FigureCell(report.smallest.percentile),
                             FigureCell(report.smallest.measurement),
                             FigureCell(report.smallest.total),
                             Cell::Word(report.largest.group),
                             FigureCell(report.largest.percentile),
                             FigureCell(report.largest.measurement),
                             FigureCell(report.largest.total),
                             AdjustmentsCell(report.adjustments, report.units.metric),
                             Cell::Word(report.optionalName),
                             FigureCell(report.smallest.optionalValue),
                             FigureCell(report.largest.optionalValue),
                             Cell::Word(report.notes)};
    if (sink) sink(RecordOf(report));
    table.AddRow(std::move(row));
  }
  return table;
}

}  // namespace quendalrix::cli
