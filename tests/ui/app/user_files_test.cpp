#include "ui/app/user_files.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/export/log.h"
#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_box.h"
#include "ui/export/clipboard_export.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// An empty home and an empty working folder, with no XDG folder set (or only XDG_DATA_HOME, in an
// empty folder of its own), for one test; all goes back after.
class UserEnvironment {
 public:
  explicit UserEnvironment(bool ownDataHome = false)
      : oldHome_(qgetenv("HOME")), oldWorking_(QDir::currentPath()) {
    for (const char* name : kVariables) oldXdg_ << qgetenv(name);
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* name : kVariables) qunsetenv(name);
    if (ownDataHome) qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    dataFolder_ = ownDataHome ? dataHome.filePath("quendalrix") : home.filePath(".local/share/quendalrix");
    QDir::setCurrent(working.path());
  }
  ~UserEnvironment() {
    QDir::setCurrent(oldWorking_);
    qputenv("HOME", oldHome_);
    for (int i = 0; i < static_cast<int>(std::size(kVariables)); ++i) {
      if (oldXdg_[i].isEmpty()) {
        qunsetenv(kVariables[i]);
      } else {
        qputenv(kVariables[i], oldXdg_[i]);
      }
    }
  }

  QString DataFolder() const { return dataFolder_; }
  QStringList WorkingFolderEntries() const {
    return QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir home;
  QTemporaryDir working;
  QTemporaryDir dataHome;

 private:
  static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                               "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR"};
  QByteArray oldHome_;
  QString oldWorking_;
  QList<QByteArray> oldXdg_;
  QString dataFolder_;
};

}  // namespace

class UserFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ClipboardExport::SetHelpPending(false);
    SetExplanationsAnsweredAtOnce(true);
  }

  // The default settings file and the default export file go to the user's data folder, never to the
  // folder the program was started from.
  void theDefaultFilesAreMadeInTheUsersDataFolder_data() {
    QTest::addColumn<bool>("ownDataHome");
    QTest::newRow("HOME alone") << false;
    QTest::newRow("XDG_DATA_HOME") << true;
  }

  void theDefaultFilesAreMadeInTheUsersDataFolder() {
    QFETCH(bool, ownDataHome);
    UserEnvironment user(ownDataHome);
    testing::MainWindowFixture fixture;
    MainWindow& window = fixture.StartInUserFolders();
    Settings& settings = window.MainSettings();
    const QString folder = QDir::toNativeSeparators(user.DataFolder()) + QDir::separator();
    QCOMPARE(QString::fromStdString(settings.SettingsFolder()), folder);

    settings.exportOptions.toFile = true;
    fixture.ClickIcon(0);
    fixture.ClickIllustration(testing::MainWindowFixture::Tip(0));
    fixture.ClickIllustration(testing::MainWindowFixture::Tip(1));
    MessageBox::SetNextAnswer(MessageAnswer::Yes);
    QTest::mouseClick(static_cast<QPushButton*>(window.OutputWindow()->Control(120)), Qt::LeftButton);
    const QFileInfo exported(QString::fromStdString(fixture.Application().GetLog().FileName()));
    QVERIFY2(exported.isFile(), qPrintable(exported.filePath()));
    QCOMPARE(exported.absolutePath(), QDir(user.DataFolder()).absolutePath());

    FileDialog::SetNextFileName(folder + "default.qdx");
    QVERIFY(window.SaveSettings());
    QVERIFY(QFileInfo(QDir(user.DataFolder()).filePath("default.qdx")).isFile());
    QCOMPARE(user.WorkingFolderEntries(), QStringList());
    if (ownDataHome) QVERIFY(!QFileInfo::exists(user.home.filePath(".local")));
  }

  // A "default.qdx" that an earlier version left in the working folder is read once and moves, with a
  // note in the status line; the next start finds it in its new place and says nothing.
  void anOldDefaultSettingsFileMovesOnce() {
    UserEnvironment user;
    testing::MainWindowFixture fixture;
    {
      MainWindow& first = fixture.Start();
      first.MainSettings().LargestSideForEdit(false).percentile = 95.0f;
      QVERIFY(first.MainSettings().SaveTo(QDir(user.working.path()).filePath("default.qdx").toStdString()));
    }
    MainWindow& window = fixture.StartInUserFolders();
    QCOMPARE(window.MainSettings().LargestSide(false).percentile, 95.0f);
    QCOMPARE(user.WorkingFolderEntries(), QStringList());
    QVERIFY(QFileInfo(QDir(user.DataFolder()).filePath("default.qdx")).isFile());
    const QString note = window.statusBar()->currentMessage();
    QVERIFY2(note.contains("default.qdx") && note.contains(QDir::toNativeSeparators(user.DataFolder())),
             qPrintable(note));

    MainWindow& again = fixture.StartInUserFolders();
    QCOMPARE(again.MainSettings().LargestSide(false).percentile, 95.0f);
    QCOMPARE(again.statusBar()->currentMessage(), QString());
  }

  // A settings file named on the command line is used where it is, and nothing moves.
  void aSettingsFileOnTheCommandLineStaysWhereItIs() {
    UserEnvironment user;
    testing::MainWindowFixture fixture;
    const QString file = QDir(user.working.path()).filePath("project.qdx");
    {
      MainWindow& first = fixture.Start();
      first.MainSettings().LargestSideForEdit(false).percentile = 90.0f;
      QVERIFY(first.MainSettings().SaveTo(file.toStdString()));
    }
    MainWindow& window = fixture.StartInUserFolders(file);
    QCOMPARE(window.MainSettings().LargestSide(false).percentile, 90.0f);
    QCOMPARE(QString::fromStdString(window.MainSettings().SettingsFileName().value_or("")), file);
    QCOMPARE(user.WorkingFolderEntries(), QStringList{"project.qdx"});
  }

  // Where the old file cannot move, it stays, and the note says so.
  void anOldFileThatCannotMoveStaysAndTheNoteSaysSo() {
    QTemporaryDir old;
    QFile file(QDir(old.path()).filePath("default.qdx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder inside a plain file cannot be written, whoever runs the test.
    const QString blocked = QDir(old.path()).filePath("default.qdx/inside");
    const QString note = UserFiles::MoveOldDefaultSettings(old.path(), blocked);
    QVERIFY2(note.contains("could not be moved"), qPrintable(note));
    QVERIFY(file.exists());
    QCOMPARE(UserFiles::MoveOldDefaultSettings(old.path(), old.path()), QString());
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::UserFilesTest);
#include "user_files_test.moc"
