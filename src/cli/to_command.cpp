/*
 * Answers the "to" command: for each requested dimension it takes a measurement and reports the
 * percentile found for it, one table row per dimension. The group is applied once, then each pass
 * of the loop selects a dimension in the session, runs the study on the settings and turns the
 * report into cells. With a sink, each report is also passed on as a record. Bad arguments end in
 * UsageError, a failed study in DataError.
 */
#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/study/to_study.h"

namespace quendalrix::cli {

Table ToCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "to");
  const auto values = args.Values("--value");
  if (values.empty()) throw UsageError("to needs --value V");
  // With three dimensions, one value serves all and three are paired by position; two are refused.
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
    // ToRequestOf is given no dimension, only the settings, so the selection has to come before
    // it.
    const Measurement& dimension = session.SelectDimension(names[i]);
    const std::string& value = values.size() == 1 ? values[0] : values[i];
    const double typed = ParseNumber("--value", value);
    if (typed <= 0.0)
      throw UsageError("--value \"" + value + "\" for " + dimension.name + ": a measurement above 0");
    const Result<ToReport> result = RunToStudy(ToRequestOf(settings, value, person));
    if (!result) throw DataError(result.Error().message);
    const ToReport& report = *result;
    // The text repeats the value as typed, while the literal comes from the number narrowed to
    // float.
    std::vector<Cell> row = {Cell::Word(report.dimension), Cell::Word(report.group),
                             Cell::Number(value, static_cast<float>(typed)),
                             Cell::Word(report.measurement.unit)};
    if (report.percentile.value) {
      row.push_back(FigureCell(report.percentile));
      // A bound of 0 means there is none; the empty word keeps the row at six cells.
      row.push_back(Cell::Word(report.bound != 0 ? std::string(1, report.bound) : std::string()));
    } else {
      row.push_back(Cell::Missing(report.percentile.text));
      row.push_back(Cell::Word(""));
    }
    table.AddRow(std::move(row));
    if (sink && report.available) {
      sink(RecordOf(report));
    } else if (sink) {
      // Without a sink a dimension lacking data is just a row; an export stops here, after earlier
      // records have gone out.
      throw DataError("nothing exported for " + report.dimension + ": no data for " + report.group);
    }
  }
  return table;
}

}  // namespace quendalrix::cli
