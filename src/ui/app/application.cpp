#include "ui/app/application.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include "core/base/engine_error.h"
#include "core/design/monte_carlo_model.h"
#include "core/settings/settings.h"
#include "core/settings/settings_save_name.h"
#include "data_compiler/own_population.h"
#include "ui/app/main_window.h"
#include "ui/app/user_files.h"
#include "ui/common/app_folders.h"
#include "ui/common/qt_front_end.h"

namespace quendalrix::ui {

Application::Application()
    : frontEnd_(std::make_unique<QtFrontEnd>()), exportWriter_([this] { return MainSettings(); }) {}

Application::~Application() {
  // The main window goes first (its settings, then both data sets), then the export writer.
  frontEnd_->SetParent(nullptr);
  mainWindow_.reset();
  exportWriter_.SetExportFile(std::nullopt);
  MonteCarloModel::ReleaseTable();
}

QString Application::SystemFolder() const {
  return systemFolder_.isEmpty() ? AppFolders::SystemFolder() : systemFolder_;
}

QString Application::PopulationsFolder() const {
  if (!populationsFolder_.isEmpty()) return populationsFolder_;
  // The tool's folder: the application's own data folder would be named after "Quendalrix", with its
  // capital, and a group imported by one would be missing in the other.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quendalrix/populations/";
}

Settings* Application::MainSettings() const { return mainWindow_ ? &mainWindow_->MainSettings() : nullptr; }

MainWindow& Application::CreateMainWindow(const QString& commandLineFile, bool show) {
  const QString oldFolder = oldSettingsFolder_.isEmpty() ? QDir::currentPath() : oldSettingsFolder_;
  QString userFolder = userFolder_.isEmpty() ? UserFiles::DataFolder() : userFolder_;
  QString note;
  if (userFolder.isEmpty()) {
    // No folder of the user's own: the files stay where earlier versions kept them.
    userFolder = oldFolder;
  } else {
    note = UserFiles::MoveOldDefaultSettings(oldFolder, userFolder);
    // A file that could not move is still read where it is, this once.
    if (!QFileInfo::exists(QDir(userFolder).filePath(kDefaultSettingsFile)) &&
        QFileInfo::exists(QDir(oldFolder).filePath(kDefaultSettingsFile))) {
      userFolder = oldFolder;
    }
  }

  SettingsEnvironment environment;
  environment.systemFolder = SystemFolder().toStdString();
  // The user's own populations join the shipped data set; when they cannot, the program runs on the
  // shipped one and says why.
  try {
    environment.systemFolder =
        data_compiler::OwnPopulations(PopulationsFolder().toStdString(), environment.systemFolder).Refresh();
  } catch (const data_compiler::ImportError& error) {
    frontEnd_->Show({std::string("Your own populations cannot be used: ") + error.what(), "Own Populations",
                     MessageIcon::Warning});
  }
  environment.startFolder = QDir::toNativeSeparators(userFolder).toStdString();
  environment.commandLineFile = commandLineFile.toStdString();
  environment.reevaluateExportFile = [this] { exportWriter_.SetExportFile(std::nullopt); };
  mainWindow_ = std::make_unique<MainWindow>(*frontEnd_, exportWriter_, environment);
  frontEnd_->SetParent(mainWindow_.get());
  mainWindow_->SetOwnPopulationsFolders(PopulationsFolder(), SystemFolder());
  mainWindow_->SetUp();
  if (!note.isEmpty()) mainWindow_->ShowNote(note);
  if (show) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && MainWindow::StartsMaximisedOn(screen->geometry().width())) {
      mainWindow_->showMaximized();
    } else {
      mainWindow_->show();
      // Only now does the desktop tell how wide the window's frame is.
      if (screen != nullptr) mainWindow_->PlaceOn(screen->geometry(), screen->availableGeometry());
    }
  }
  return *mainWindow_;
}

void Application::DestroyMainWindow() {
  frontEnd_->SetParent(nullptr);
  mainWindow_.reset();
}

}  // namespace quendalrix::ui
