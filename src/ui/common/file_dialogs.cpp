#include "ui/common/file_dialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>

#include "core/app/file_name_rules.h"
#include "core/base/folders.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"

namespace quendalrix::ui {

namespace {

struct Hooks {
  std::optional<QString> nextName;  // an empty name cancels
  FileDialog::Shown shown;
  QHash<QString, QString> lastFolders;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

QStringList NameFiltersOf(const QString& filter) {
  QStringList filters;
  for (const FileFilterPair& pair : ParseFileFilter(filter.toStdString())) {
    const QString patterns = QString::fromStdString(pair.pattern).split(';', Qt::SkipEmptyParts).join(' ');
    QString description = QString::fromStdString(pair.description).trimmed();
    // Qt reads the patterns from the parentheses at the end of the text.
    if (!description.endsWith('(' + patterns + ')')) description += " (" + patterns + ')';
    filters << description;
  }
  return filters;
}

FileDialog::FileDialog(QWidget* parent, Mode mode, FileDialogData& data, const QString& title)
    : parent_(parent), mode_(mode), data_(data), title_(title) {}

void FileDialog::SetNextFileName(const QString& name) { TheHooks().nextName = name; }
void FileDialog::SetNextCancel() { TheHooks().nextName = QString(); }
const FileDialog::Shown& FileDialog::LastShown() { return TheHooks().shown; }
QString FileDialog::LastFolder(const QString& purpose) { return TheHooks().lastFolders.value(purpose); }

QString FileDialog::StartFolder() const {
  if (!data_.initialFolder.isEmpty()) return data_.initialFolder;
  const QString last = LastFolder(data_.purpose);
  return last.isEmpty() ? QDir::currentPath() : last;
}

void FileDialog::OnInitDone(QFileDialog&) {}

bool FileDialog::Execute() {
  QFileDialog dialog(parent_, title_, StartFolder());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(mode_ == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(mode_ == Mode::Open && data_.fileMustExist ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
  dialog.setNameFilters(NameFiltersOf(data_.filter));
  dialog.setDefaultSuffix(data_.defaultExtension);
  if (!data_.fileName.isEmpty()) dialog.selectFile(data_.fileName);

  bool helpButton = false;
  if (const QString page = HelpPage(); !page.isEmpty()) {
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
      help->setObjectName("helpButton");
      SetControlId(help, kHelpControlId);
      QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                       [&dialog, page] { OpenHelpPage(&dialog, page); });
      helpButton = true;
    }
  }
  OnInitDone(dialog);

  Hooks& hooks = TheHooks();
  hooks.shown = {mode_,
                 dialog.windowTitle(),
                 dialog.nameFilters(),
                 dialog.defaultSuffix(),
                 QDir::toNativeSeparators(dialog.directory().absolutePath()),
                 dialog.labelText(QFileDialog::Accept),
                 helpButton};

  QString chosen;
  if (hooks.nextName) {
    const QString name = *hooks.nextName;
    hooks.nextName.reset();
    if (name.isEmpty()) return false;
    chosen = QFileInfo(name).isAbsolute() ? name : QDir(StartFolder()).filePath(name);
  } else {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    chosen = dialog.selectedFiles().constFirst();
  }
  const ChosenFileName result = ApplyDefaultExtension(
      QDir::toNativeSeparators(QDir::cleanPath(chosen)).toStdString(), data_.defaultExtension.toStdString());
  data_.fileName = QString::fromStdString(result.path);
  data_.extensionDiffers = result.extensionDiffers;
  if (!data_.purpose.isEmpty()) {
    hooks.lastFolders.insert(data_.purpose, QString::fromStdString(ProgramFolder(result.path)));
  }
  return true;
}

void SelectSettingsDialog::OnInitDone(QFileDialog& dialog) {
  dialog.setLabelText(QFileDialog::Accept,
                      QCoreApplication::translate("quendalrix::ui::FileDialog", "&Select"));
}

void ExportSaveDialog::OnInitDone(QFileDialog& dialog) {
  dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("quendalrix::ui::FileDialog", "&OK"));
}

void SaveSettingsDialog::OnInitDone(QFileDialog& dialog) {
  dialog.setLabelText(QFileDialog::Accept,
                      QCoreApplication::translate("quendalrix::ui::FileDialog", "&Save"));
}

}  // namespace quendalrix::ui
