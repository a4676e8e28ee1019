#pragma once

#include <string>
#include <utility>
#include <variant>

#include "core/base/result.h"

namespace quendalrix {

// Why a study has no report: the program's own message text, and what kind of fault it names, so that a
// front end can say where to look (the tool puts the table's name before a table's fault, for example).
struct StudyError {
  enum class Kind {
    Request,       // the request cannot be calculated as it stands (an Auto rule, no dimension)
    Group,         // a side to be calculated has no User Group
    Unachievable,  // a named percentile already lies beyond the target
    Table,         // the correlation table cannot be used
    Search,        // an Auto search found no percentile that meets its target
    Calculation,   // a run failed (missing or identical correlations, a damaged matrix)
  };
  Kind kind = Kind::Request;
  std::string text;
};

// A study's report, or the error that stopped it from having one.
template <typename Report>
using StudyOutcome = Result<Report, StudyError>;

}  // namespace quendalrix
