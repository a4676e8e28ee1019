/*
 * Drives the help window as a user would: it shows pages, clicks links, triggers the window's
 * actions and reads back the source, title, scroll bar and any message. Link positions are taken
 * from the browser's own document and turned into real mouse clicks, so layout and scrolling are
 * tested as well. Some tests use the shipped pages, others write small pages into a temporary
 * folder. The browser test puts a fake opener script first in PATH and compares the resulting
 * message with the script's exit code.
 */
#include "ui/common/help_window.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include "ui/common/help_page.h"
#include "ui/common/message_dialog.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Every link of the page shown, in the order of the text, with where it lies in the document.
struct Link {
  // As the page writes it, so it may be relative; a caller resolves it against the page before
  // comparing.
  QString href;
  // A character position inside the link's text, not a pixel position.
  int position;
};

// Walks the blocks and, in each, the runs of equal character format. A link whose text mixes
// formats is several runs and so gives several entries with the same address.
std::vector<Link> LinksOf(const QTextDocument& document) {
  std::vector<Link> links;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      // A named anchor such as <a name="part"> is a jump target without an address, and there is
      // nothing to click.
      if (!format.isAnchor() || format.anchorHref().isEmpty()) continue;
      // The middle of the run keeps the click away from its edges: a run at position 10 with
      // length 4 gives 12.
      links.push_back(
          {format.anchorHref(), fragment.fragment().position() + fragment.fragment().length() / 2});
    }
  }
  return links;
}

// Clicks the text at the position, as the user clicks a link.
void ClickAt(QTextBrowser& browser, int position) {
  QTextCursor cursor(browser.document());
  cursor.setPosition(position);
  browser.setTextCursor(cursor);
  // Scrolls first, because cursorRect() below answers in viewport coordinates; for text out of
  // view the click would land outside the viewport.
  browser.ensureCursorVisible();
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(cursor).center());
}

// The page's title is the file's base name, so b.htm is titled "b", which the window title check
// relies on. The file is closed when the function returns, before a window reads it.
void WritePage(const QString& path, const QByteArray& body) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<html><head><title>" + QFileInfo(path).baseName().toUtf8() + "</title></head><body>" + body +
             "</body></html>");
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The shipped contents page: each of its links, clicked, shows its page, and Back returns.
  void everyLinkOfTheContentsPageOpensItsPage() {
    HelpWindow window(QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/html"));
    window.ShowPage("intro.htm");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::vector<Link> links = LinksOf(*window.Browser()->document());
    // Without a lower bound an empty or unloaded page would give no links, and the loop would pass
    // without testing anything.
    QVERIFY(links.size() >= 8);
    for (const Link& link : links) {
      // The positions were taken from the contents page, so that page must be showing again before
      // the next click.
      window.ShowPage("intro.htm");
      ClickAt(*window.Browser(), link.position);
      const QUrl expected =
          QUrl::fromLocalFile(QUENDALRIX_SOURCE_DIR "/share/html/intro.htm").resolved(link.href);
      // Fragments are dropped on both sides, so this compares the page reached and not the place
      // within it.
      QCOMPARE(window.Source().adjusted(QUrl::RemoveFragment), expected.adjusted(QUrl::RemoveFragment));
      QVERIFY2(!window.Browser()->toPlainText().trimmed().isEmpty(), qPrintable(link.href));
      if (expected.fileName() == "intro.htm") continue;  // the contents page itself: no step to go back
      QVERIFY2(window.BackAction()->isEnabled(), qPrintable(link.href));
      window.BackAction()->trigger();
      QCOMPARE(window.Source().fileName(), QString("intro.htm"));
    }
  }

  void anchorsBackForwardAndContents() {
    QTemporaryDir folder;
    WritePage(folder.filePath("intro.htm"), "<a href=\"a.htm\">A</a>");
    WritePage(folder.filePath("a.htm"), "<p><a href=\"b.htm#part\">to the part</a></p>");
    // The 200 paragraphs push the heading far below a window 300 pixels high, and the 50 after it
    // leave room to scroll. A scroll value above 0 therefore shows that the anchor was followed.
    WritePage(folder.filePath("b.htm"), QByteArray("<p>top</p>").repeated(200) +
                                            "<h2><a name=\"part\"></a>The part</h2>" +
                                            QByteArray("<p>below</p>").repeated(50));
    HelpWindow window(folder.path());
    window.resize(400, 300);
    window.ShowPage("a.htm");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first page shown has nothing before or after it in the history.
    QVERIFY(!window.BackAction()->isEnabled());
    QVERIFY(!window.ForwardAction()->isEnabled());

    ClickAt(*window.Browser(), LinksOf(*window.Browser()->document()).at(0).position);
    QCOMPARE(window.Source().fileName(), QString("b.htm"));
    QCOMPARE(window.Source().fragment(), QString("part"));
    QVERIFY(window.Browser()->verticalScrollBar()->value() > 0);
    QVERIFY(window.windowTitle().contains("b"));

    window.BackAction()->trigger();
    QCOMPARE(window.Source().fileName(), QString("a.htm"));
    QVERIFY(window.ForwardAction()->isEnabled());
    window.ForwardAction()->trigger();
    QCOMPARE(window.Source().fileName(), QString("b.htm"));
    window.ContentsAction()->trigger();
    QCOMPARE(window.Source().fileName(), QString("intro.htm"));

    // An anchor given with the page.
    window.ShowPage("b.htm#part");
    QVERIFY(window.Browser()->verticalScrollBar()->value() > 0);
  }

  // From a running modal dialog the help window is that dialog's child, so that the dialog leaves it
  // usable; otherwise it belongs to the top window, which keeps one.
  void theHelpWindowBelongsToTheModalDialogOrTheTopWindow() {
    QWidget top;
    auto* button = new QWidget(&top);
    HelpWindow& first = HelpWindow::For(button, QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/html"));
    QCOMPARE(first.parentWidget(), &top);
    // Asked again for the same top window, For() hands back the window it made earlier, compared
    // here by address.
    QCOMPARE(&HelpWindow::For(&top, QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/html")), &first);
    QDialog dialog(&top);
    QWidget* owner = nullptr;
    // exec() blocks, so the check is queued beforehand and runs inside the dialog's own event
    // loop, while the dialog is modal.
    QTimer::singleShot(0, &dialog, [&] {
      owner = HelpWindow::For(&top, QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/html")).parentWidget();
      // Ends exec(); without it the test would hang here.
      dialog.reject();
    });
    dialog.exec();
    QCOMPARE(owner, static_cast<QWidget*>(&dialog));
  }

  // What the desktop's opener answers decides the report: nothing when it opened the page, the text
  // about the missing program when it knows none, else the cause it gave.
  void openInBrowserReportsTheCause_data() {
    // The script is the body of the fake opener. The expected parts must all occur in the message;
    // an empty list means that no message may appear.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("opened") << QByteArray("exit 0") << QStringList();
    QTest::newRow("no program") << QByteArray("exit 3") << QStringList{"no program association"};
    QTest::newRow("action failed") << QByteArray("echo 'no method available for opening' >&2; exit 4")
                                   << QStringList{"the program that was to open the file failed",
                                                  "no method available for opening"};
    QTest::newRow("file not found") << QByteArray("exit 2") << QStringList{"the file was not found"};
    QTest::newRow("killed") << QByteArray("kill -9 $$") << QStringList{"stopped unexpectedly"};
  }

  void openInBrowserReportsTheCause() {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("the desktop services answer at once here");
#endif
    QFETCH(QByteArray, script);
    QFETCH(QStringList, expected);
    QTemporaryDir pages;
    WritePage(pages.filePath("intro.htm"), "contents");
    QTemporaryDir bin;
    QFile helper(bin.filePath("xdg-open"));
    QVERIFY(helper.open(QIODevice::WriteOnly));
    helper.write("#!/bin/sh\n" + script + "\n");
    // Closed before it is run: the text must be on disk, and Linux refuses to execute a file that
    // is still open for writing.
    helper.close();
    helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so the fake xdg-open is found before an installed one.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    HelpWindow window(pages.path());
    window.ShowPage("intro.htm");
    const int before = MessageDialog::RunCount();
    MessageDialog::AnswerNext();
    window.OpenInBrowserAction()->trigger();
    if (expected.isEmpty()) {
      // The absence of a message gives no event to wait for, so the test allows half a second and
      // then checks that the count has not moved.
      QTest::qWait(500);
      QCOMPARE(MessageDialog::RunCount(), before);
    } else {
      // The opener is a separate process and its result arrives later, so the count is polled for
      // up to five seconds.
      QTRY_COMPARE_WITH_TIMEOUT(MessageDialog::RunCount(), before + 1, 5000);
      QCOMPARE(MessageDialog::LastTitle(), QString("Open help file:"));
      for (const QString& part : expected)
        QVERIFY2(MessageDialog::LastText().contains(part), qPrintable(MessageDialog::LastText()));
      // The other failures must not be blamed on a missing program.
      if (!expected.contains("no program association"))
        QVERIFY(!MessageDialog::LastText().contains("no program association"));
    }
    MessageDialog::AnswerNext(false);
    qputenv("PATH", path);
  }
};

}  // namespace quendalrix::ui

// The include below brings in the meta-object code for the Q_OBJECT class defined in this .cpp; it
// has to come after the class.
QUENDALRIX_UI_TEST(quendalrix::ui::HelpWindowTest);
#include "help_window_test.moc"
