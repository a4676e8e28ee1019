#include "ui/common/app_folders.h"

#include <QCoreApplication>
#include <QDir>

#include "core/base/folders.h"

namespace quendalrix::ui {

namespace {

QString& OverriddenFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString AppFolders::ProgramFolder() {
  if (!OverriddenFolder().isEmpty()) return OverriddenFolder();
  const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  return QString::fromStdString(quendalrix::ProgramFolder(executable.toStdString()));
}

QString AppFolders::SystemFolder() {
  return QString::fromStdString(SystemFolderOf(ProgramFolder().toStdString()));
}

QString AppFolders::HelpFolder() {
  return QString::fromStdString(HelpFolderOf(ProgramFolder().toStdString()));
}

void AppFolders::SetProgramFolder(const QString& folder) {
  OverriddenFolder() =
      folder.isEmpty()
          ? QString()
          : QString::fromStdString(WithTrailingSeparator(QDir::toNativeSeparators(folder).toStdString()));
}

}  // namespace quendalrix::ui
