#include "ui/app/user_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/settings/settings_save_name.h"

namespace quendalrix::ui {

namespace {

// The folder's name under the data folder: fixed, whatever name the running executable has.
constexpr const char* kDataFolderName = "quendalrix";

}  // namespace

QString UserFiles::DataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return {};
  const QString folder = QDir(base).filePath(kDataFolderName);
  if (!QDir().mkpath(folder)) return {};
  return QDir::toNativeSeparators(folder) + QDir::separator();
}

QString UserFiles::MoveOldDefaultSettings(const QString& oldFolder, const QString& dataFolder) {
  const QString from = QDir(oldFolder).absoluteFilePath(kDefaultSettingsFile);
  const QString to = QDir(dataFolder).absoluteFilePath(kDefaultSettingsFile);
  if (QFileInfo(from) == QFileInfo(to) || !QFileInfo(from).isFile() || QFileInfo::exists(to)) return {};
  // A rename keeps the file whole; across file systems it is copied, and the old one goes only once the
  // copy is complete.
  bool moved = QFile::rename(from, to);
  if (!moved && QFile::copy(from, to)) {
    moved = true;
    if (!QFile::remove(from)) {
      return QCoreApplication::translate(
                 "quendalrix::ui::UserFiles",
                 "The settings file %1 was copied to %2; the old one could not be removed.")
          .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
    }
  }
  if (!moved) {
    QFile::remove(to);
    return QCoreApplication::translate("quendalrix::ui::UserFiles",
                                       "The settings file %1 could not be moved to %2.")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(dataFolder));
  }
  return QCoreApplication::translate("quendalrix::ui::UserFiles", "The settings file %1 moved to %2.")
      .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
}

}  // namespace quendalrix::ui
