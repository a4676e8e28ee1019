#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/table_output.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/design/monte_carlo_model.h"
#include "core/export/log_data.h"
#include "core/settings/user_side.h"
#include "core/study/dimension_results.h"

// What the commands share: the optional item, the cells of figures and adjustments, and the checks of
// the groups and tables a command needs.
namespace quendalrix::cli {

constexpr const char* kInitialOptionalName = "enter optional item";
constexpr const char* kInitialSmallestOptional = "-0";
constexpr const char* kInitialLargestOptional = "+0";

// The optional item options of both Users, checked as the windows check what is typed.
struct OptionalItem {
  std::string name = kInitialOptionalName;
  std::string smallest = kInitialSmallestOptional;
  std::string largest = kInitialLargestOptional;

  // Into an exported record (its isLength set), with the values read as the windows read them.
  void WriteTo(LogData& record, bool metric) const {
    record.optionalItem = name;
    SetOptionalValues(record, smallest, largest, metric);
  }
};

Cell PercentileCell(float percentile, bool suffix);
std::string Printf(const char* format, double value);
// The side's User Group; a data error naming the user ("Smallest User") when it has none.
Population& RequiredGroup(const UserSide& side, const char* user);
OptionalItem ReadOptionalItem(const Arguments& args);
std::vector<std::string> RequiredDimensions(const Arguments& args, const char* command);
Column AdjustmentsColumn();
// The rows under the results that hold figures, or "No adjustment"; their changes in the units on display.
Cell AdjustmentsCell(const AdjustmentRows& rows, bool metric);
// The figure cells of one side's measurement and total, in the units on display.
void AddSideCells(std::vector<Cell>& row, const std::optional<SideResult>& result, bool metric, bool length,
                  bool infant);
// A table that cannot be used ends the command: its answers would all be missing.
void RequireTable(MonteCarloModel& model, const std::string& tableFile, const Population& group);

}  // namespace quendalrix::cli
