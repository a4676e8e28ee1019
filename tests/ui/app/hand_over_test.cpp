// A settings file handed to the running copy by a real later start of the program, with every answer
// to the question about unsaved settings: this test process is the running copy.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>

#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/app/single_instance.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_box.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

namespace {

// Answers the boxes the running copy shows, as a user would: by pressing their buttons while they run.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
    connect(&timer_, &QTimer::timeout, this, [this] { AnswerShownBox(); });
    timer_.start(20);
  }

  QStringList captions;
  QStringList texts;

 private:
  void AnswerShownBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || answers_.isEmpty()) return;
    captions << box->windowTitle();
    texts << box->text();
    QAbstractButton* button = box->button(answers_.takeFirst());
    if (button == nullptr) {
      box->reject();
      return;
    }
    button->click();
  }

  QList<QMessageBox::StandardButton> answers_;
  QTimer timer_;
};

}  // namespace

class HandOverTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindowFixture> fixture;
  MainWindow* window = nullptr;
  std::unique_ptr<QTemporaryDir> runtime;
  std::unique_ptr<SingleInstanceGuard> guard;

  float LargestPercentile() const { return window->MainSettings().LargestSide(false).percentile; }

  // Starts the program as a file manager would, with the file as its argument; it must hand over and end.
  void StartLaterCopy(const QStringList& arguments) {
    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime->path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(environment);
    later.start(QUENDALRIX_PROGRAM, arguments);
    QVERIFY2(later.waitForStarted(5000), qPrintable(later.errorString()));
    // The running copy answers while the later one waits, so events run here meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 10000);
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
  }

 private slots:
  void init() {
    // The boxes here are answered by pressing their buttons, not by an answer another test left behind.
    MessageBox::ClearNextAnswer();
    fixture = std::make_unique<MainWindowFixture>();
    window = &fixture->Start();
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::setPermissions(runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    guard = std::make_unique<SingleInstanceGuard>(runtime->path());
    QCOMPARE(guard->Start({}), SingleInstanceGuard::Outcome::Primary);
    connect(guard.get(), &SingleInstanceGuard::ActivationRequested, window,
            &MainWindow::ActivateForLaterStart);
  }

  void cleanup() {
    guard.reset();
    runtime.reset();
    fixture.reset();
    window = nullptr;
  }

  void everyAnswerToTheQuestionLeavesTheProgramRunning_data() {
    QTest::addColumn<bool>("refused");  // the handed-over file is damaged: its percentile is not a number
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Yes") << false << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << false << int(QMessageBox::No) << true;
    QTest::newRow("Cancel") << false << int(QMessageBox::Cancel) << false;
    QTest::newRow("No, refused file") << true << int(QMessageBox::No) << false;
  }

  void everyAnswerToTheQuestionLeavesTheProgramRunning() {
    QFETCH(bool, refused);
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    Settings& settings = window->MainSettings();
    settings.LargestSideForEdit(false).percentile = 95.0f;
    const std::string file = fixture->start.File("project.qdx");
    QVERIFY(settings.SaveAs(file));
    if (refused) {
      QFile damaged(QString::fromStdString(file));
      QVERIFY(damaged.open(QIODevice::ReadWrite));
      QByteArray bytes = damaged.readAll();
      const float notANumber = std::nanf("");
      // The first User side record follows the header line; its percentile lies 8 bytes in.
      std::memcpy(bytes.data() + bytes.indexOf('\n') + 1 + 8, &notANumber, 4);
      QVERIFY(damaged.seek(0));
      QCOMPARE(damaged.write(bytes), bytes.size());
    }
    // Unsaved settings, as after Settings > Edit and OK.
    settings.LargestSideForEdit(false).percentile = 50.0f;
    QVERIFY(settings.IsModified());
    const std::string kept = fixture->start.File("kept.qdx");
    if (answer == QMessageBox::Yes) FileDialog::SetNextFileName(QString::fromStdString(kept));

    QList<QMessageBox::StandardButton> answers{static_cast<QMessageBox::StandardButton>(answer)};
    if (refused) answers << QMessageBox::Ok;
    BoxAnswerer answerer(answers);
    StartLaterCopy({QString::fromStdString(file)});
    QTRY_COMPARE_WITH_TIMEOUT(answerer.captions.size(), answers.size(), 5000);
    // What the question's own event loop left to do runs now; a crash ends the test here.
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
    QCOMPARE(answerer.captions.first(), QString("Load settings:"));
    QVERIFY(answerer.texts.first().contains("project.qdx"));
    if (refused) {
      QCOMPARE(answerer.captions.last(), QString("Settings Error"));
      QVERIFY2(answerer.texts.last().contains("percentile is nan"), qPrintable(answerer.texts.last()));
    }
    QCOMPARE(LargestPercentile(), loaded ? 95.0f : 50.0f);
    if (answer == QMessageBox::Yes) QVERIFY(QFile::exists(QString::fromStdString(kept)));

    // Still running, and still taking later starts.
    QSignalSpy requests(guard.get(), &SingleInstanceGuard::ActivationRequested);
    StartLaterCopy({});
    QTRY_COMPARE(requests.size(), 1);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::HandOverTest);
#include "hand_over_test.moc"
