#include "ui/common/help_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/app/help_page_text.h"
#include "ui/common/app_folders.h"
#include "ui/common/help_window.h"
#include "ui/common/message_dialog.h"

namespace quendalrix::ui {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The exit statuses of the desktop's opener (xdg-open); 3, no program for the type, has no cause of
// its own.
QString OpenerStatusText(int code) {
  switch (code) {
    case 1:
      return QCoreApplication::translate("quendalrix::ui::FileOpener",
                                         "the opener did not understand its command line");
    case 2:
      return QCoreApplication::translate("quendalrix::ui::FileOpener", "the file was not found");
    case 3:
      return {};
    case 4:
      return QCoreApplication::translate("quendalrix::ui::FileOpener",
                                         "the program that was to open the file failed");
    default:
      return QCoreApplication::translate("quendalrix::ui::FileOpener", "the opener ended with status %1")
          .arg(code);
  }
}
#endif

class DesktopOpener : public FileOpener {
 public:
  bool Open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // The desktop's own opener says whether a program took the file only in its exit status, which the
  // desktop services do not wait for: a started helper counts as success there.
  void OpenOrReport(const QString& path, const Failure& failed) override {
    const QString helper = QStandardPaths::findExecutable("xdg-open");
    if (helper.isEmpty()) {
      FileOpener::OpenOrReport(path, failed);
      return;
    }
    // Not owned by a window: a helper that waits for the program it started outlives any of them.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(
        process, &QProcess::finished, [process, failed, helper](int code, QProcess::ExitStatus status) {
          process->deleteLater();
          if (status == QProcess::NormalExit && code == 0) return;
          if (status != QProcess::NormalExit) {
            failed(QCoreApplication::translate("quendalrix::ui::FileOpener", "%1 stopped unexpectedly")
                       .arg(helper));
            return;
          }
          QString cause = OpenerStatusText(code);
          const QString said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
          if (!cause.isEmpty() && !said.isEmpty()) cause += ":\n" + said;
          failed(cause);
        });
    QObject::connect(
        process, &QProcess::errorOccurred, [process, failed, helper](QProcess::ProcessError error) {
          if (error != QProcess::FailedToStart) return;
          process->deleteLater();
          failed(QCoreApplication::translate("quendalrix::ui::FileOpener", "%1 could not be started: %2")
                     .arg(helper, process->errorString()));
        });
    process->start(helper, {path});
  }
#endif
};

class WindowViewer : public HelpViewer {
 public:
  void Show(QWidget* parent, const QString& path) override {
    HelpWindow& window = HelpWindow::For(parent, AppFolders::HelpFolder());
    window.ShowPage(path);
    window.show();
    window.raise();
    window.activateWindow();
  }
};

FileOpener*& ReplacedOpener() {
  static FileOpener* opener = nullptr;
  return opener;
}

HelpViewer*& ReplacedViewer() {
  static HelpViewer* viewer = nullptr;
  return viewer;
}

}  // namespace

FileOpener& FileOpener::Current() {
  static DesktopOpener desktop;
  return ReplacedOpener() != nullptr ? *ReplacedOpener() : desktop;
}

void FileOpener::Replace(FileOpener* opener) { ReplacedOpener() = opener; }

void FileOpener::OpenOrReport(const QString& path, const Failure& failed) {
  if (!Open(path)) failed(QString());
}

HelpViewer& HelpViewer::Current() {
  static WindowViewer window;
  return ReplacedViewer() != nullptr ? *ReplacedViewer() : window;
}

void HelpViewer::Replace(HelpViewer* viewer) { ReplacedViewer() = viewer; }

QString OpenFailureText(const QString& path, const QString& cause) {
  if (cause.isEmpty()) {
    return QString::fromStdString(HelpOpenFailureText(path.toStdString(), HelpOpenFailure::NoAssociation));
  }
  return QCoreApplication::translate("quendalrix::ui::FileOpener",
                                     "Unable to open the file \n'%1'\nbecause %2.")
      .arg(path, cause);
}

bool OpenHelpPage(QWidget* parent, const QString& pageName) {
  const QString path = AppFolders::HelpFolder() + pageName;
  if (!QFileInfo(path.section('#', 0, 0)).isFile()) {
    MessageDialog::Run(
        parent, kOpenHelpFileCaption,
        QString::fromStdString(HelpOpenFailureText(path.toStdString(), HelpOpenFailure::Other)));
    return false;
  }
  HelpViewer::Current().Show(parent, path);
  return true;
}

}  // namespace quendalrix::ui
