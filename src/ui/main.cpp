#include <QApplication>
#include <QIcon>
#include <iostream>
#include <memory>
#include <string_view>

#include "core/base/front_end.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/app/resources.h"
#include "ui/app/single_instance.h"

using quendalrix::ui::Application;
using quendalrix::ui::SingleInstanceGuard;

int main(int argc, char** argv) {
  // Answered before the application starts, so that it needs no display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "quendalrix " << QUENDALRIX_VERSION << '\n';
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(quendalrix::kProductName);
  // Matches packaging/org.quendalrix.Quendalrix.desktop, so the desktop shows the program's own icon and
  // name.
  QGuiApplication::setDesktopFileName("org.quendalrix.Quendalrix");
  const QStringList arguments = QApplication::arguments();
  // The only argument is a settings file to load at start.
  const QString settingsFile = arguments.size() > 1 ? arguments.at(1) : QString();

  // One copy per user: a later start hands over to the running copy and ends quietly. Without a folder of
  // the user's own there is no guard: a second copy is better than a lock another user controls.
  const QString guardFolder = SingleInstanceGuard::UserFolder();
  std::unique_ptr<SingleInstanceGuard> guard;
  if (!guardFolder.isEmpty()) {
    guard = std::make_unique<SingleInstanceGuard>(guardFolder);
    if (guard->Start(settingsFile) != SingleInstanceGuard::Outcome::Primary) return 0;
  }

  QApplication::setWindowIcon(quendalrix::ui::ProgramIcon());
  int status = 0;
  {
    Application application;
    quendalrix::ui::MainWindow& window = application.CreateMainWindow(settingsFile);
    if (guard != nullptr) {
      QObject::connect(guard.get(), &SingleInstanceGuard::ActivationRequested, &window,
                       &quendalrix::ui::MainWindow::ActivateForLaterStart);
    }
    status = app.exec();
  }
  return status;
}
