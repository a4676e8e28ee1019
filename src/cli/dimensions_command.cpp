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
#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/study/dimension_results.h"
#include "core/study/sample_notes.h"

namespace quendalrix::cli {

Table DimensionsCommand(Session& session, const Arguments& args) {
  session.ApplyGroup(args);
  const Population* group = session.Options().CurrentLargest().population;
  Table table;
  table.columns = {{"name", "Dimension"}, {"unit", "Unit"}, {"group", "User Group"}, {"available", "Data"}};
  const Settings& settings = session.Options();
  for (const auto& entry : session.Data().Dimensions()) {
    if (entry.get() == &session.Data().NotFound()) continue;
    const Measurement& dimension = session.Data().FindDimension(entry->name);
    const bool available = group != nullptr && IsDimensionAvailable(dimension, *group);
    table.AddRow({Cell::Word(entry->name), Cell::Word(UnitName(settings.metricUnits, !entry->IsMass())),
                  Cell::Word(GroupText(group)), Cell::Bool(available)});
  }
  return table;
}

}  // namespace quendalrix::cli
