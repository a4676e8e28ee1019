#pragma once

#include <functional>

class QWidget;

#include "core/export/export_record.h"

namespace quendalrix::ui {

// The export step of a calculation window: it has filled `record` and hands it over; the step sends it to
// the export file or to the clipboard as the export options say, with the illustration when
// `withIllustration` is set. Returns whether the record went out.
using ResultExport = std::function<bool(QWidget* window, const ExportRecord& record, bool withIllustration)>;

}  // namespace quendalrix::ui
