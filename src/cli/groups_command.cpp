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

Table GroupsCommand(Session& session) {
  Table table;
  table.columns = {{"name", "User Group"},
                   {"age", "Age"},
                   {"sex_code", "Sex"},
                   {"child", "Child"},
                   {"infant", "Infant"},
                   {"composite", "Composite"},
                   {"correlation_table", "Correlation table"}};
  for (const auto& group : session.Data().Populations()) {
    table.AddRow({Cell::Word(group->name), Cell::Word(group->age), Cell::Integer(group->sexCode),
                  Cell::Bool(group->isChild), Cell::Bool(group->isInfant),
                  Cell::Bool(AsComposite(*group) != nullptr), Cell::Word(DefaultCorrelationFile(*group))});
  }
  return table;
}

}  // namespace quendalrix::cli
