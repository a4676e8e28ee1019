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
                   {"notes", "Notes"}};

  for (const std::string& name : names) {
    const Measurement& dimension = session.SelectDimension(name);
    const bool length = settings.IsLength();
    const UserSide& smallest = settings.CurrentSmallest();
    const UserSide& largest = settings.CurrentLargest();
    const auto smallResult = ComputeSide(settings, false, optional.smallest);
    const auto largeResult = ComputeSide(settings, true, optional.largest);

    std::vector<Cell> row = {Cell::Word(dimension.name), Cell::Word(UnitName(settings.metricUnits, length)),
                             Cell::Word(GroupText(smallest.population)),
                             PercentileCell(smallest.percentile, true)};
    AddSideCells(row, smallResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(Cell::Word(GroupText(largest.population)));
    row.push_back(PercentileCell(largest.percentile, true));
    AddSideCells(row, largeResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(AdjustmentsCell(FillAdjustmentRows(settings), settings.metricUnits));
    row.push_back(Cell::Word(dimension.notes + SampleNotes(settings)));

    if (sink) {
      LogData record;
      record.notes.push_back(DataSetNote(settings.SystemFolder()));
      for (std::string& line : SampleNoteLines(settings)) record.notes.push_back(std::move(line));
      record.dimension = dimension.name;
      record.largestGroup = GroupText(largest.population);
      record.largestPercentile = OrdinalSuffix(FormatPercentile(largest.percentile));
      record.largestValue = row[9].text;
      record.smallestGroup = GroupText(smallest.population);
      record.smallestPercentile = OrdinalSuffix(FormatPercentile(smallest.percentile));
      record.smallestValue = row[5].text;
      record.isLength = length;
      optional.WriteTo(record, settings.metricUnits);
      sink(record);
    }
    table.AddRow(std::move(row));
  }
  return table;
}

}  // namespace quendalrix::cli
