#pragma once

#include "core/export/export_record.h"
#include "core/study/design_study.h"

namespace quendalrix {

// The exported record of a design, from the report's figures: both Users' dimensions with their
// percentiles, the Lower and Upper Design Percentiles of the sides done, the Largest User's group and
// table, and as notes what each limit costs, the method, the trace and, for a stopped design, that it
// stopped. The picture is the window's to add.
DesignRecord DesignExportRecord(const DesignReport& report);

// The note of a stopped design, in the results window and its record.
inline constexpr const char* kDesignStoppedText =
    "Stopped: the calculation was stopped before its end; the figures left empty were not computed";

}  // namespace quendalrix
