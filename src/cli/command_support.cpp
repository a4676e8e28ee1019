#include "cli/command_support.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/design_progress.h"
#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/number_input.h"
#include "core/design/design_results.h"
#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/study/dimension_results.h"
#include "core/study/sample_notes.h"

namespace quendalrix::cli {

Cell FigureCell(const Figure& figure) {
  return figure.value ? Cell::Number(figure.text, *figure.value) : Cell::Missing(figure.text);
}

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

Population& RequiredGroup(const UserSide& side, const char* user) {
  if (side.population == nullptr) throw DataError(std::string("the ") + user + " has no User Group");
  return *side.population;
}

OptionalItem ReadOptionalItem(const Arguments& args) {
  OptionalItem item;
  if (const auto name = args.Value("--optional-name")) item.name = *name;
  if (item.name.size() >= kLogNameSize) throw UsageError("--optional-name: at most 254 characters");
  if (const auto value = args.Value("--optional-smallest")) item.smallest = *value;
  if (const auto value = args.Value("--optional-largest")) item.largest = *value;
  // The engine adds any number; the windows' narrower typing rules are theirs.
  ParseNumber("--optional-smallest", item.smallest);
  ParseNumber("--optional-largest", item.largest);
  return item;
}

std::vector<std::string> RequiredDimensions(const Arguments& args, const char* command) {
  auto names = args.Values("--dimension");
  if (names.empty()) throw UsageError(std::string(command) + " needs --dimension NAME");
  return names;
}

Column AdjustmentsColumn() {
  return Column::List("adjustments", "Adjustment",
                      {Column("label"), Column::Figure("smallest", " Smallest User"),
                       Column::Figure("largest", " Largest User")},
                      std::tuple_size_v<AdjustmentRows>, true);
}

// The rows under the results that hold figures, or "No adjustment"; their changes in the units on display.
Cell AdjustmentsCell(const AdjustmentRows& rows, bool metric) {
  const auto change = [metric](const std::string& text, const std::optional<float>& value) {
    return value ? Cell::Number(text, InUnits(*value, metric, true)) : Cell::Missing(text);
  };
  std::vector<std::vector<Cell>> items;
  std::string shown;
  for (const AdjustmentRow& row : rows) {
    if (row.label.empty()) continue;
    // " (none)" only fills the window's empty first row.
    if (!row.smallestChange && !row.largestChange && row.smallest.empty() && row.label != "No adjustment") {
      shown = row.label;
      continue;
    }
    items.push_back({Cell::Word(row.label), change(row.smallest, row.smallestChange),
                     change(row.largest, row.largestChange)});
  }
  return Cell::List(shown, std::move(items));
}

// A table that cannot be used ends the command: its answers would all be missing.
void RequireTable(MonteCarloModel& model, const std::string& tableFile, const Population& group) {
  try {
    model.Table();
  } catch (const EngineError& error) {
    throw DataError("correlation table " + tableFile + " of " + GroupText(&group) + ": " + error.what());
  }
}

}  // namespace quendalrix::cli
