#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quendalrix::ui {

// Opens a file with the desktop's default program. Tests put a recording opener in place.
class FileOpener {
 public:
  // Why the desktop did not open a file; empty when it knows no program for the file's type.
  using Failure = std::function<void(const QString& cause)>;

  virtual ~FileOpener() = default;
  // False when the desktop found no program to open the file with.
  virtual bool Open(const QString& path) = 0;
  // Opens the file; failed runs when no program opened it, at once or once the desktop has answered
  // (where a helper program does the opening, its exit status and what it wrote are that answer). The
  // default answers at once from Open(), with no cause.
  virtual void OpenOrReport(const QString& path, const Failure& failed);

  static FileOpener& Current();
  // Not owned; null puts the desktop's opener back.
  static void Replace(FileOpener* opener);
};

// Shows a page of the help folder: in the program's help window (HelpWindow), which needs no browser.
// Tests put a recording viewer in place.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // path: the page's full path, with any "#anchor".
  virtual void Show(QWidget* parent, const QString& path) = 0;

  static HelpViewer& Current();
  // Not owned; null puts the help window back.
  static void Replace(HelpViewer* viewer);
};

// The report of a help page that the desktop did not open: for no known program, the message about the
// missing program association; otherwise the cause.
QString OpenFailureText(const QString& path, const QString& cause);

// Opens a page of the help folder, for example "intro.htm" or "settings.htm#groups", in the help
// window. A missing page reports, in a MessageDialog titled "Open help file:", that the program is not
// properly installed, and returns false.
bool OpenHelpPage(QWidget* parent, const QString& pageName);

}  // namespace quendalrix::ui
