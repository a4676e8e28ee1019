#include "ui/app/application.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "core/base/engine_error.h"
#include "core/design/monte_carlo_model.h"
#include "core/settings/settings.h"
#include "ui/app/correlation_checks.h"
#include "ui/app/dialog_wiring.h"
#include "ui/app/main_window.h"
#include "ui/common/app_folders.h"
#include "ui/common/qt_front_end.h"
#include "ui/common/window_factory.h"
#include "ui/design/design_windows.h"

namespace quendalrix::ui {

namespace {

RAvurudEvo* instance = nullptr;

}  // namespace

RAvurudEvo::RAvurudEvo()
    : frontEnd_(std::make_unique<QtFrontEnd>()), exportWriter_([this] { return MainSettings(); }) {
  instance = this;
  if (!Windows().hasCorrelations) InstallCorrelationChecks(Windows(), *frontEnd_);
  if (!Windows().runSettingsSheet) InstallDialogWindows(Windows());
  if (!Windows().runDesignPercentiles) InstallDesignWindows(Windows());
}

RAvurudEvo::~RAvurudEvo() {
  // The main window goes first (its settings, then both data sets), then the export writer.
  frontEnd_->SetParent(nullptr);
  mainWindow_.reset();
  exportWriter_.SetExportFile(std::nullopt);
  MonteCarloModel::ReleaseTable();
  if (instance == this) instance = nullptr;
}

RAvurudEvo* RAvurudEvo::Instance() { return instance; }

QString RAvurudEvo::SystemFolder() const {
  return systemFolder_.isEmpty() ? AppFolders::SystemFolder() : systemFolder_;
}

Settings* RAvurudEvo::MainSettings() const { return mainWindow_ ? &mainWindow_->MainSettings() : nullptr; }

TPeopleWin& RAvurudEvo::CreateMainWindow(const QString& commandLineFile, bool show) {
  SettingsEnvironment environment;
  environment.systemFolder = SystemFolder().toStdString();
  environment.startFolder =
      QDir::toNativeSeparators(startFolder_.isEmpty() ? QDir::currentPath() : startFolder_).toStdString();
  environment.commandLineFile = commandLineFile.toStdString();
  environment.reevaluateExportFile = [this] { exportWriter_.SetExportFile(std::nullopt); };
  mainWindow_ = std::make_unique<TPeopleWin>(*frontEnd_, environment);
  frontEnd_->SetParent(mainWindow_.get());
  mainWindow_->SetUp();
  if (show) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && TPeopleWin::StartsMaximisedOn(screen->geometry().width())) {
      mainWindow_->showMaximized();
    } else {
      mainWindow_->show();
      // Only now does the desktop tell how wide the window's frame is.
      if (screen != nullptr) mainWindow_->PlaceOn(screen->geometry(), screen->availableGeometry());
    }
  }
  return *mainWindow_;
}

void RAvurudEvo::DestroyMainWindow() {
  frontEnd_->SetParent(nullptr);
  mainWindow_.reset();
}

}  // namespace quendalrix::ui
