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

Table ToCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "to");
  const auto values = args.Values("--value");
  if (values.empty()) throw UsageError("to needs --value V");
  if (values.size() != 1 && values.size() != names.size()) {
    throw UsageError("give one --value for all dimensions or one for each --dimension");
  }
  const std::string person = args.Value("--name").value_or("");
  // The person's name box of the window holds 49 characters.
  if (person.size() > 49) throw UsageError("--name: at most 49 characters");

  Table table;
  table.columns = {{"dimension", "Dimension"},
                   {"group", "User Group"},
                   Column::Figure("value", "Measurement"),
                   {"unit", "Unit"},
                   Column::Figure("percentile", "Percentile"),
                   Column::Hidden("bound")};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Measurement& dimension = session.SelectDimension(names[i]);
    const std::string& value = values.size() == 1 ? values[0] : values[i];
    const bool length = settings.IsLength();
    const double typed = ParseNumber("--value", value);
    if (typed <= 0.0)
      throw UsageError("--value \"" + value + "\" for " + dimension.name + ": a measurement above 0");
    const PercentileAnswer answer = ComputePercentile(settings, value);
    const Population* group = settings.CurrentLargest().population;
    std::vector<Cell> row = {Cell::Word(dimension.name), Cell::Word(GroupText(group)),
                             Cell::Number(value, static_cast<float>(typed)),
                             Cell::Word(UnitName(settings.metricUnits, length))};
    if (answer.percentile) {
      const FoundPercentile found = TabulateFoundPercentile(*answer.percentile);
      row.push_back(Cell::Number(answer.text, found.figure));
      row.push_back(Cell::Word(found.bound != 0 ? std::string(1, found.bound) : std::string()));
    } else {
      row.push_back(Cell::Missing(answer.text));
      row.push_back(Cell::Word(""));
    }
    table.AddRow(std::move(row));
    if (sink && answer.success) {
      LogData record;
      record.notes.push_back(DataSetNote(settings.SystemFolder()));
      record.dimension = dimension.name;
      record.largestGroup = GroupText(group);
      record.largestPercentile = OrdinalSuffix(answer.text);
      record.largestValue = value;
      record.smallestGroup = person;
      record.isLength = length;
      sink(record);
    } else if (sink) {
      throw DataError("nothing exported for " + dimension.name + ": no data for " + GroupText(group));
    }
  }
  return table;
}

}  // namespace quendalrix::cli
