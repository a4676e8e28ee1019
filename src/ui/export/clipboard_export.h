#pragma once

#include <QImage>
#include <QString>

#include "core/export/export_record.h"

class QWidget;

namespace quendalrix {
class Settings;
struct DibImage;
struct TriangleFile;
}  // namespace quendalrix

namespace quendalrix::ui {

// MIME types of the clipboard export. The marker says that the clipboard holds this program's export,
// so that the next export may add to it.
inline constexpr const char* kMarkerMimeType = "application/x-quendalrix-owns-this-clipboard-data";
inline constexpr const char* kPlainTextMimeType = "text/plain";
inline constexpr const char* kRtfMimeType = "text/rtf";
// The illustration as a scalable picture: a Windows metafile with its placeable header.
inline constexpr const char* kMetafileMimeType = "image/x-wmf";

// The clipboard export of the calculation windows (used when the export options say "not to file"):
//
//   IllustrationWindow* view = mainWindow.Illustration();  // may be null
//   ClipboardExport::Export(this, settings, record, view ? &view->Picture() : nullptr,
//                           view ? &view->Triangles() : nullptr);
//
// puts the marker, the record as plain text (one line, CSV or tab separated as the export format says)
// and as an RTF document, and, when an illustration is given, the picture with its red triangles as an
// image and as a metafile. With accumulation on and the marker still on the clipboard, the texts are added to
// the texts already there. The first export of a run shows the "Clipboard functions" explanation first.
class ClipboardExport {
 public:
  // picture and illustration may be null (no illustration open); they are not kept.
  static void Export(QWidget* window, const Settings& settings, const ExportRecord& record,
                     const DibImage* picture, const TriangleFile* illustration);

  // Whether the "Clipboard functions" explanation is still to be shown in this run (true at start).
  // Tests switch it off so that no modal dialog opens.
  static bool HelpPending();
  static void SetHelpPending(bool pending);
};

// The explanation shown before the first clipboard export ("Clipboard functions"); Help opens
// "export.htm". Object names: "okButton", "helpButton".
QWidget* MakeClipExplainDialog(QWidget* parent);

// The explanation shown after the Edit menu's copy of the illustration ("Export").
QWidget* MakeCopyClipDialog(QWidget* parent);

// Runs an explanation dialog modally and deletes it. Tests make the dialogs close at once; the title of
// the last one is kept either way.
void RunExplanationDialog(QWidget* dialog);
void SetExplanationsAnsweredAtOnce(bool atOnce);
QString LastExplanationTitle();

// Puts an image alone on the clipboard (the Edit menu's copy of the illustration).
void CopyImageToClipboard(const QImage& image);

}  // namespace quendalrix::ui
