#include "ui/export/clipboard_export.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/engine_error.h"
#include "core/export/clipboard_text.h"
#include "core/export/export_record.h"
#include "core/export/metafile.h"
#include "core/pictures/dib_file.h"
#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/dialog_base.h"
#include "ui/common/help_page.h"
#include "ui/pictures/picture_painting.h"

namespace quendalrix::ui {

namespace {

bool helpPending = true;
bool answeredAtOnce = false;
QString lastExplanationTitle;

QLabel* InformationIcon(QWidget* parent) {
  auto* icon = new QLabel(parent);
  icon->setObjectName("icon");
  icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  return icon;
}

// A wrapped text of a fixed width, so that the dialog's layout knows its height.
QLabel* Text(const QString& text, QWidget* parent, int width = 300) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setFixedWidth(width);
  label->setMinimumHeight(label->heightForWidth(width));
  return label;
}

std::optional<std::string> TextOf(const QMimeData* data, const char* mimeType) {
  if (data == nullptr || !data->hasFormat(mimeType)) return std::nullopt;
  return data->data(mimeType).toStdString();
}

}  // namespace

bool ClipboardExport::HelpPending() { return helpPending; }
void ClipboardExport::SetHelpPending(bool pending) { helpPending = pending; }

void ClipboardExport::Export(QWidget* window, const Settings& settings, const ExportRecord& record,
                             const DibImage* picture, const TriangleFile* illustration) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* current = clipboard->mimeData();
  const bool marker = current != nullptr && current->hasFormat(kMarkerMimeType) &&
                      IsClipboardMarker(current->data(kMarkerMimeType).toStdString());
  KeptClipboardTexts kept;
  if (KeepClipboardTexts(settings.exportOptions.accumulateClipboard, marker)) {
    kept.plain = TextOf(current, kPlainTextMimeType);
    kept.rtf = TextOf(current, kRtfMimeType);
  }
  if (helpPending) {
    helpPending = false;
    RunExplanationDialog(MakeClipExplainDialog(window));
  }
  const ClipboardTexts texts = ComposeClipboardTexts(settings, record, kept);
  auto* data = new QMimeData;
  data->setData(kMarkerMimeType, QByteArray(kClipboardMarkerContent, kClipboardMarkerSize));
  data->setData(kPlainTextMimeType, QByteArray::fromStdString(texts.plain));
  data->setData(kRtfMimeType, QByteArray::fromStdString(texts.rtf));
  if (picture != nullptr) {
    const QImage image = IllustrationImage(*picture, illustration);
    if (!image.isNull()) data->setImageData(image);
    try {
      // The picture's pixels count as screen pixels, 96 to the inch.
      const std::vector<std::uint8_t> metafile =
          WithPlaceableHeader(MakeMetafile(*picture, illustration), picture->width, picture->height, 96);
      data->setData(kMetafileMimeType, QByteArray(reinterpret_cast<const char*>(metafile.data()),
                                                  static_cast<qsizetype>(metafile.size())));
    } catch (const EngineError&) {
      // Too large for a metafile's 16-bit coordinates: the image alone goes.
    }
  }
  clipboard->setMimeData(data);
}

QWidget* MakeClipExplainDialog(QWidget* parent) {
  auto* dialog = new DialogBase(parent, kPlaceCentred);
  dialog->setObjectName("clipExplainDialog");
  dialog->setWindowTitle(
      QCoreApplication::translate("quendalrix::ui::ClipboardExport", "Clipboard functions"));
  auto* box = new QGroupBox(dialog);
  auto* grid = new QGridLayout(box);
  grid->addWidget(InformationIcon(dialog), 0, 0, Qt::AlignTop);
  grid->addWidget(Text(QCoreApplication::translate(
                           "quendalrix::ui::ClipboardExport",
                           "The Clipboard is a memory facility.  Data and drawings that you export to the "
                           "clipboard can be Pasted into any Windows application."),
                       dialog, 240),
                  0, 1);
  grid->addWidget(
      Text(QCoreApplication::translate(
               "quendalrix::ui::ClipboardExport",
               "IMPORTANT\nTo paste pictures you must select the Edit, Paste SPECIAL menu option in "
               "your target application.  Then choose Bitmap or Picture for the graphic format you "
               "prefer.  (Picture is a windows metafile format which is more scalable and takes less "
               "memory than a bitmap). "),
           dialog),
      1, 0, 1, 2);
  grid->addWidget(
      Text(QCoreApplication::translate(
               "quendalrix::ui::ClipboardExport",
               "Normally, only one item at a time is held on the clipboard, and any existing content "
               "is replaced by each new item.  But in Settings, you can choose to Append text items.  "
               "Then you accumulate many data outputs that you can Paste all at once (though only ONE "
               "Picture is held at a time)."),
           dialog),
      2, 0, 1, 2);
  auto* ok = new QPushButton(QCoreApplication::translate("quendalrix::ui::ClipboardExport", "OK"), dialog);
  ok->setObjectName("okButton");
  SetControlId(ok, kOkControlId);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* help =
      new QPushButton(QCoreApplication::translate("quendalrix::ui::ClipboardExport", "Help"), dialog);
  help->setObjectName("helpButton");
  SetControlId(help, kHelpControlId);
  QObject::connect(help, &QPushButton::clicked, dialog, [dialog] { OpenHelpPage(dialog, "export.htm"); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(box);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return dialog;
}

QWidget* MakeCopyClipDialog(QWidget* parent) {
  auto* dialog = new DialogBase(parent, kPlaceCentred);
  dialog->setObjectName("copyClipDialog");
  dialog->setWindowTitle(QCoreApplication::translate("quendalrix::ui::ClipboardExport", "Export"));
  auto* top = new QGroupBox(dialog);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(InformationIcon(dialog), 0, Qt::AlignTop);
  topLayout->addWidget(Text(QCoreApplication::translate("quendalrix::ui::ClipboardExport",
                                                        "The illustration has been copied.\n Note that the "
                                                        "Clipboard only holds one picture at a time."),
                            dialog, 200),
                       1);
  auto* ok = new QPushButton(QCoreApplication::translate("quendalrix::ui::ClipboardExport", "&OK"), dialog);
  ok->setObjectName("okButton");
  SetControlId(ok, kOkControlId);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  topLayout->addWidget(ok, 0, Qt::AlignTop);
  auto* part = new QGroupBox(dialog);
  (new QVBoxLayout(part))
      ->addWidget(Text(QCoreApplication::translate(
                           "quendalrix::ui::ClipboardExport",
                           "You can copy a part of the illustration, by dragging a rectangle with the mouse, "
                           "before using the Edit, Copy menu."),
                       dialog));
  auto* red = new QGroupBox(dialog);
  (new QVBoxLayout(red))
      ->addWidget(
          Text(QCoreApplication::translate("quendalrix::ui::ClipboardExport",
                                           "The Illustrations are exported with only the Red triangles."),
               dialog));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(top);
  layout->addWidget(part);
  layout->addWidget(red);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return dialog;
}

void RunExplanationDialog(QWidget* dialog) {
  lastExplanationTitle = dialog->windowTitle();
  if (!answeredAtOnce) static_cast<QDialog*>(dialog)->exec();
  delete dialog;
}

void SetExplanationsAnsweredAtOnce(bool atOnce) { answeredAtOnce = atOnce; }
QString LastExplanationTitle() { return lastExplanationTitle; }

void CopyImageToClipboard(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

}  // namespace quendalrix::ui
