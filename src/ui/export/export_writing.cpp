#include "ui/export/export_writing.h"

#include "core/base/front_end.h"

namespace quendalrix::ui {

bool WriteAsking(Log& log, FrontEnd& person, const ExportBatch& batch) {
  OldEntries oldEntries = OldEntries::Keep;
  if (const std::optional<Question> question = log.OldEntriesQuestion()) {
    const MessageAnswer answer =
        person.Ask(question->notice.text, question->notice.caption, question->notice.icon, question->buttons,
                   question->defaultAnswer);
    if (answer == MessageAnswer::Cancel) return false;
    if (answer == MessageAnswer::Yes) oldEntries = OldEntries::Delete;
  }
  const ExportOutcome outcome = log.Write(batch, oldEntries);
  if (!outcome.written) person.Show(outcome.warning);
  return outcome.written;
}

bool WriteRecord(Log& log, FrontEnd& person, const ExportRecord& record) {
  ExportBatch batch;
  log.AddRecord(batch, record);
  return WriteAsking(log, person, batch);
}

}  // namespace quendalrix::ui
