#include "ui/common/help_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>

#include "core/app/help_page_text.h"
#include "ui/common/help_page.h"
#include "ui/common/message_dialog.h"

namespace quendalrix::ui {

namespace {

constexpr const char* kContentsPage = "intro.htm";

}  // namespace

HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      helpFolder_(QDir::fromNativeSeparators(helpFolder)),
      browser_(new QTextBrowser(this)),
      contents_(new QAction(tr("&Contents"), this)),
      back_(new QAction(tr("&Back"), this)),
      forward_(new QAction(tr("&Forward"), this)),
      openInBrowser_(new QAction(tr("Open in &browser"), this)) {
  setObjectName("helpWindow");
  setWindowTitle(tr("Quendalrix Help"));
  browser_->setObjectName("helpBrowser");
  browser_->setOpenLinks(true);
  // Pages of the help folder open here; addresses on the web go to the desktop's browser.
  browser_->setOpenExternalLinks(true);
  browser_->setSearchPaths({helpFolder_});
  setCentralWidget(browser_);

  contents_->setObjectName("contentsAction");
  contents_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  back_->setObjectName("backAction");
  back_->setShortcut(QKeySequence::Back);
  back_->setEnabled(false);
  forward_->setObjectName("forwardAction");
  forward_->setShortcut(QKeySequence::Forward);
  forward_->setEnabled(false);
  openInBrowser_->setObjectName("openInBrowserAction");
  auto* tools = addToolBar(tr("Help"));
  tools->setObjectName("helpToolBar");
  tools->setMovable(false);
  tools->addActions({contents_, back_, forward_, openInBrowser_});

  connect(contents_, &QAction::triggered, this, [this] { ShowPage(kContentsPage); });
  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  connect(openInBrowser_, &QAction::triggered, this, &HelpWindow::OpenInBrowser);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::ShowTitle);
  resize(720, 600);
}

void HelpWindow::ShowPage(const QString& page) {
  const QString withoutAnchor = page.section('#', 0, 0);
  const QString anchor = page.contains('#') ? page.section('#', 1) : QString();
  const QString path = QFileInfo(withoutAnchor).isAbsolute() ? QDir::fromNativeSeparators(withoutAnchor)
                                                             : helpFolder_ + "/" + withoutAnchor;
  QUrl url = QUrl::fromLocalFile(QDir::cleanPath(path));
  if (!anchor.isEmpty()) url.setFragment(anchor);
  browser_->setSource(url);
}

QUrl HelpWindow::Source() const { return browser_->source(); }

void HelpWindow::ShowTitle() {
  const QString title = browser_->documentTitle();
  setWindowTitle(title.isEmpty() ? tr("Quendalrix Help") : tr("Quendalrix Help - %1").arg(title));
}

void HelpWindow::OpenInBrowser() {
  const QString path = QDir::toNativeSeparators(Source().toLocalFile());
  if (path.isEmpty()) return;
  FileOpener::Current().OpenOrReport(path, [window = QPointer<QWidget>(this), path](const QString& cause) {
    MessageDialog::Run(window, kOpenHelpFileCaption, OpenFailureText(path, cause));
  });
}

HelpWindow& HelpWindow::For(QWidget* window, const QString& helpFolder) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr && window != nullptr) owner = window->window();
  HelpWindow* help =
      owner != nullptr ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (help == nullptr) {
    help = new HelpWindow(helpFolder, owner);
    help->setAttribute(Qt::WA_DeleteOnClose);
  }
  return *help;
}

}  // namespace quendalrix::ui
