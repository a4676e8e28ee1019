#include "ui/calc/result_export.h"

#include "core/base/engine_error.h"
#include "core/export/export_record.h"
#include "core/export/export_writer_owner.h"
#include "core/settings/settings.h"
#include "ui/common/qt_front_end.h"
#include "ui/export/export_writing.h"

namespace quendalrix::ui {

ResultExport MakeResultExport(ExportWriterOwner& owner, ResultExport toClipboard) {
  return [&owner, toClipboard](QWidget* window, const ExportRecord& record, bool withIllustration) {
    Settings* settings = owner.MainSettings();
    QtFrontEnd frontEnd(window);
    if (settings == nullptr) return false;
    if (!settings->exportOptions.toFile) {
      return toClipboard ? toClipboard(window, record, withIllustration) : false;
    }
    try {
      return WriteRecord(owner.GetLog(), frontEnd, record);
    } catch (const EngineError& error) {
      frontEnd.ShowMessage(error.what(), kExportFileCaption, MessageIcon::Warning);
      return false;
    }
  };
}

}  // namespace quendalrix::ui
