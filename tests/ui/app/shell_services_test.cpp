#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/app/about_dialog.h"
#include "ui/common/app_folders.h"
#include "ui/common/dialog_base.h"
#include "ui/common/help_page.h"
#include "ui/common/message_dialog.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

class RecordingOpener : public FileOpener, public HelpViewer {
 public:
  bool answer = true;
  QStringList opened;
  QStringList shown;
  bool Open(const QString& path) override {
    opened << path;
    return answer;
  }
  void Show(QWidget*, const QString& path) override { shown << path; }
};

// Closes the next modal dialog with its default button, once it shows; keeps its caption and label texts.
struct ModalCloser {
  QString caption;
  QStringList texts;
  void Arm() {
    QTimer::singleShot(0, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return Arm();
      caption = modal->windowTitle();
      for (const QLabel* label : modal->findChildren<QLabel*>()) texts << label->text();
      modal->findChild<QPushButton*>("okButton")->click();
    });
  }
};

}  // namespace

class ShellServicesTest : public QObject {
  Q_OBJECT

  QTemporaryDir programFolder_;
  RecordingOpener opener_;

 private slots:
  void initTestCase() {
    QVERIFY(programFolder_.isValid());
    AppFolders::SetProgramFolder(programFolder_.path());
    QDir(programFolder_.path()).mkpath("html");
    QFile page(AppFolders::HelpFolder() + "intro.htm");
    QVERIFY(page.open(QIODevice::WriteOnly));
    FileOpener::Replace(&opener_);
    HelpViewer::Replace(&opener_);
  }

  void cleanupTestCase() {
    HelpViewer::Replace(nullptr);
    FileOpener::Replace(nullptr);
    AppFolders::SetProgramFolder({});
  }

  void foldersLieBesideTheProgram() {
    const QString program = QDir::toNativeSeparators(programFolder_.path()) + QDir::separator();
    QCOMPARE(AppFolders::ProgramFolder(), program);
    QCOMPARE(AppFolders::SystemFolder(), program + "SYSTEM" + QDir::separator());
    QCOMPARE(AppFolders::HelpFolder(), program + "html" + QDir::separator());
  }

  void helpPagesShowInTheHelpWindowOrReportWhyNot() {
    const QString missing = AppFolders::HelpFolder() + "export.htm";
    opener_.opened.clear();
    const int before = MessageDialog::RunCount();
    QVERIFY(OpenHelpPage(nullptr, "intro.htm"));
    QCOMPARE(opener_.shown, QStringList{AppFolders::HelpFolder() + "intro.htm"});
    QVERIFY(opener_.opened.isEmpty());  // no desktop program is needed
    QCOMPARE(MessageDialog::RunCount(), before);

    // A page that is not there: the program is not properly installed.
    opener_.shown.clear();
    MessageDialog::AnswerNext();
    QVERIFY(!OpenHelpPage(nullptr, "export.htm"));
    QVERIFY(opener_.shown.isEmpty());
    QCOMPARE(
        MessageDialog::LastText(),
        "Unable to open the file \n\n'" + missing +
            "'\n\nThis may be because Quendalrix is not properly installed.\nTry reinstalling Quendalrix.");
    QCOMPARE(MessageDialog::RunCount(), before + 1);
  }

  void messageDialogShowsTitleAndTextAndClosesOnOk() {
    ModalCloser closer;
    closer.Arm();
    MessageDialog::Run(nullptr, "Open current export file:", "Unable to open the file \n\n'x.rtf'");
    QCOMPARE(closer.caption, QString("Open current export file:"));
    QCOMPARE(closer.texts, QStringList{"Unable to open the file \n\n'x.rtf'"});
  }

  void messageDialogShowsItsHelpDisabledUntilAsked() {
    MessageDialog dialog(nullptr, "t", "x");
    auto* help = dialog.findChild<QPushButton*>("helpButton");
    QVERIFY(help != nullptr);
    QVERIFY(!help->isEnabled());
    QVERIFY(!help->isHidden());
    dialog.SetHelpEnabled(true);
    opener_.shown.clear();
    help->click();
    QCOMPARE(opener_.shown, QStringList{AppFolders::HelpFolder() + "intro.htm"});
  }

  void dialogsPlaceThemselvesInTheParentClientArea_data() {
    // Where the dialog lies in the room its client area leaves it, in halves: 0 left or top, 1 centred,
    // 2 right or bottom.
    QTest::addColumn<int>("placement");
    QTest::addColumn<QPoint>("halves");
    QTest::newRow("centred") << 0 << QPoint(1, 1);
    QTest::newRow("top left") << (kPlaceTop | kPlaceLeft) << QPoint(0, 0);
    QTest::newRow("bottom right") << (kPlaceBottom | kPlaceRight) << QPoint(2, 2);
    QTest::newRow("right wins") << (kPlaceLeft | kPlaceRight) << QPoint(2, 1);
  }

  void dialogsPlaceThemselvesInTheParentClientArea() {
    QFETCH(int, placement);
    QFETCH(QPoint, halves);
    QMainWindow parent;
    auto* client = new QWidget;
    parent.setCentralWidget(client);
    parent.setGeometry(40, 30, 500, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    DialogBase dialog(&parent, static_cast<std::uint8_t>(placement));
    dialog.setFixedSize(client->width() - 200, client->height() - 100);
    dialog.show();
    const QSize room = client->size() - dialog.frameGeometry().size();
    const QPoint expected = client->mapToGlobal(QPoint(0, 0)) +
                            QPoint(room.width() * halves.x() / 2, room.height() * halves.y() / 2);
    QCOMPARE(dialog.frameGeometry().topLeft(), expected);

    // Moved away by the user, Reposition puts it back.
    dialog.move(0, 0);
    dialog.Reposition();
    QCOMPARE(dialog.frameGeometry().topLeft(), expected);
  }

  void dialogsWithoutParentUseTheScreenAndStayOnIt() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    DialogBase corner(nullptr, kPlaceBottom | kPlaceRight);
    corner.setFixedSize(120, 80);
    corner.show();
    QCOMPARE(corner.frameGeometry().bottomRight(), screen.bottomRight());

    // Larger than its parent: centred over it, then pulled back onto the screen, never negative.
    QWidget parent;
    parent.setGeometry(screen.x() + 5, screen.y() + 5, 100, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    DialogBase large(&parent);
    large.setFixedSize(300, 200);
    large.show();
    QCOMPARE(large.frameGeometry().topLeft(), screen.topLeft());
  }

  void aboutBoxNamesTheProgramAndItsVersion() {
    AboutDialog about;
    QCOMPARE(about.findChild<QLabel*>("productName")->text(), QString("Quendalrix"));
    QCOMPARE(about.findChild<QLabel*>("versionText")->text(), QString("Version " QUENDALRIX_VERSION));
    QVERIFY(!about.findChild<QLabel*>("programIcon")->pixmap().isNull());
    QCOMPARE(about.findChild<QPushButton*>("okButton")->text(), QString("&OK"));
    QCOMPARE(about.Placement(), std::uint8_t(kPlaceCentred));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::ShellServicesTest);
#include "shell_services_test.moc"
