#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_session.h"
#include "cli/table_output.h"
#include "core/export/export_record.h"

namespace quendalrix::cli {

// Called with each result's export record while its dimension is still the current one.
using RecordSink = std::function<void(const ExportRecord&)>;

Table GroupsCommand(Session& session);
// The data sets of the data folder: one row each with its counts (json and csv).
Table SummaryCommand(Session& session);
// The same as text, with the groups of each data set.
void WriteSummaryText(std::ostream& out, Session& session);
Table DimensionsCommand(Session& session, const Arguments& args);
Table FromCommand(Session& session, const Arguments& args, const RecordSink& sink);
Table ToCommand(Session& session, const Arguments& args, const RecordSink& sink);
Table ConnectedCommand(Session& session, const Arguments& args, const RecordSink& sink);
// The boundary cases of an accommodation level for 2 to 5 dimensions of one group.
Table CasesCommand(Session& session, const Arguments& args);
// Exit status 130 when Ctrl+C stopped it (`stopped` set), otherwise the table.
Table DesignCommand(Session& session, const Arguments& args, const RecordSink& sink, bool& stopped);

// Own populations: imports a survey or a summary table, lists or removes them (the list as a table, the
// rest as text on out). The data set is built from shippedFolder.
Table ImportCommand(const Arguments& args, const std::string& shippedFolder, std::ostream& out);

}  // namespace quendalrix::cli
