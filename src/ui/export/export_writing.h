#pragma once

#include "core/export/log.h"

namespace quendalrix {
class FrontEnd;
}

namespace quendalrix::ui {

// Writes the batch to the export file as the windows' Export does: asks `person` the question about the
// default file's old entries when the log has one, then writes all of the batch or nothing, and shows
// the warning of a failure. False when nothing was written or the person cancelled.
bool WriteAsking(Log& log, FrontEnd& person, const ExportBatch& batch);
// One record, as WriteAsking writes a batch.
bool WriteRecord(Log& log, FrontEnd& person, const ExportRecord& record);

}  // namespace quendalrix::ui
