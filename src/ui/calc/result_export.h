#pragma once

#include <functional>

class QWidget;

namespace quendalrix {
class ExportWriterOwner;
struct LogData;
}  // namespace quendalrix

namespace quendalrix::ui {

// The export step of a calculation window: it has filled `record` and hands it over; the step sends it to
// the export file or to the clipboard as the export options say, with the illustration when
// `withIllustration` is set. Returns whether the record went out.
using ResultExport = std::function<bool(QWidget* window, const LogData& record, bool withIllustration)>;

// The step on the application's export writer: records for the export file are written through the
// owner's Log (messages and questions shown over the window); records for the clipboard go to
// `toClipboard`, and without one nothing is exported. The illustration is the main window's business:
// the step that the main window installs adds it.
ResultExport MakeResultExport(ExportWriterOwner& owner, ResultExport toClipboard = {});

}  // namespace quendalrix::ui
