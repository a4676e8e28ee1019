#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/table_output.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/design/monte_carlo_model.h"
#include "core/settings/user_side.h"
#include "core/study/dimension_results.h"
#include "core/study/study_figure.h"

// What the commands share: the optional item, the cells of figures and adjustments, and the checks of
// the groups and tables a command needs.
namespace quendalrix::cli {

// A report's figure: its number (null when missing) and the window's text.
Cell FigureCell(const Figure& figure);
std::string Printf(const char* format, double value);
// The side's User Group; a data error naming the user ("Smallest User") when it has none.
Population& RequiredGroup(const UserSide& side, const char* user);
OptionalItem ReadOptionalItem(const Arguments& args);
std::vector<std::string> RequiredDimensions(const Arguments& args, const char* command);
Column AdjustmentsColumn();
// The rows under the results that hold figures, or "No adjustment"; their changes in the units on display.
Cell AdjustmentsCell(const AdjustmentRows& rows, bool metric);
// A table that cannot be used ends the command: its answers would all be missing.
void RequireTable(MonteCarloModel& model, const std::string& tableFile, const Population& group);

}  // namespace quendalrix::cli
