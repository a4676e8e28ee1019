#pragma once

#include <QMainWindow>
#include <QUrl>

class QAction;
class QTextBrowser;

namespace quendalrix::ui {

// The program's help: the shipped pages of the help folder in a browser of its own, so that help needs
// no program of the desktop. Links between pages and to anchors inside them are followed; Back and
// Forward go through the pages seen; Contents goes to the first page ("intro.htm"). "Open in browser"
// hands the page shown to the desktop's browser and reports why, when that fails.
class HelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  // helpFolder: the folder of the pages, with or without its trailing separator.
  explicit HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);

  // Shows a page of the help folder, or a file path; "page.htm#anchor" scrolls to the anchor.
  void ShowPage(const QString& page);
  // The page shown, as a file URL with any anchor.
  QUrl Source() const;
  QTextBrowser* Browser() const { return browser_; }
  QAction* ContentsAction() const { return contents_; }
  QAction* BackAction() const { return back_; }
  QAction* ForwardAction() const { return forward_; }
  QAction* OpenInBrowserAction() const { return openInBrowser_; }

  // The help window that the window's pages go to: one per top window (or the running modal dialog,
  // whose child it then is, so that the dialog leaves it usable), made on first use.
  static HelpWindow& For(QWidget* window, const QString& helpFolder);

 private:
  void OpenInBrowser();
  void ShowTitle();

  QString helpFolder_;
  QTextBrowser* browser_;
  QAction* contents_;
  QAction* back_;
  QAction* forward_;
  QAction* openInBrowser_;
};

}  // namespace quendalrix::ui
