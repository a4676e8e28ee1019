#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/study/from_study.h"

namespace quendalrix::cli {

namespace {

// The columns of one side's sample: where its figures come from, n, effective n and the standard errors of
// the 5th and 95th percentiles (in the units on display); null where the data set does not say.
void AddSampleColumns(std::vector<Column>& columns, const std::string& side) {
  for (const char* figure : {"source", "n", "effective_n", "se_p5", "se_p95"})
    columns.push_back(Column::Hidden(side + "_" + figure));
}

void AddSampleCells(std::vector<Cell>& row, const SampleFigures& sample, bool metric, bool length) {
  row.push_back(sample.source.empty() ? Cell::Missing() : Cell::Word(sample.source));
  if (!sample.Known()) {
    for (int i = 0; i < 4; ++i) row.push_back(Cell::Missing());
    return;
  }
  row.push_back(Cell::Integer(sample.count));
  row.push_back(Cell::Number(FixedText(sample.effectiveCount, 1), sample.effectiveCount));
  for (const float error : {sample.standardErrorP5, sample.standardErrorP95}) {
    const float shown = InUnits(error, metric, length);
    row.push_back(error > 0.0f ? Cell::Number(FixedText(shown, 1), shown) : Cell::Missing());
  }
}

}  // namespace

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
  AddSampleColumns(table.columns, "smallest");
  AddSampleColumns(table.columns, "largest");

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
    AddSampleCells(row, report.smallest.sample, report.units.metric, report.units.isLength);
    AddSampleCells(row, report.largest.sample, report.units.metric, report.units.isLength);
    if (sink) sink(RecordOf(report));
    table.AddRow(std::move(row));
  }
  return table;
}

}  // namespace quendalrix::cli
