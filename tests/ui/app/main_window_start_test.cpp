#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_box.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

class MainWindowStartTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindowFixture> fixture;
  MainWindow* window = nullptr;

  // A settings file whose Largest User stands at the 95th percentile; the window's settings are then
  // at the 50th, saved or not.
  QString SavedSettings(bool modifiedAfter) {
    Settings& settings = window->MainSettings();
    settings.LargestSideForEdit(false).percentile = 95.0f;
    const std::string file = fixture->start.File("project.qdx");
    [&] { QVERIFY(settings.SaveAs(file)); }();
    if (modifiedAfter) {
      settings.LargestSideForEdit(false).percentile = 50.0f;
    } else {
      settings.LargestSide(false).percentile = 50.0f;
    }
    return QString::fromStdString(file);
  }

  float LargestPercentile() const { return window->MainSettings().LargestSide(false).percentile; }

 private slots:
  void init() {
    fixture = std::make_unique<MainWindowFixture>();
    window = &fixture->Start();
  }

  void cleanup() {
    fixture.reset();
    window = nullptr;
  }

  // The start size is that of the whole window, frame included, and it never reaches past the free part
  // of the screen.
  void theWindowFitsTheFreePartOfTheScreen_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480);
    QTest::newRow("1024 x 768, panel below")
        << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 728) << QRect(12, 82, 986, 520);
    QTest::newRow("smaller than the window")
        << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400);
    QTest::newRow("1024 x 600, panel above")
        << QRect(0, 0, 1024, 600) << QRect(0, 100, 1024, 500) << QRect(12, 100, 986, 500);
  }

  void theWindowFitsTheFreePartOfTheScreen() {
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    window->showNormal();
    window->PlaceOn(screen, available);
    MainWindowFixture::Settle();
    QCOMPARE(window->frameGeometry(), expected);
    // The status line is inside the window, not pushed below it by the pictures.
    QVERIFY(window->minimumSizeHint().height() <= expected.height());
  }

  void aSettingsFileHandedOverByALaterStartIsLoaded_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");  // to the question about the unsaved settings; -1: none asked
    QTest::addColumn<bool>("loaded");
    QTest::newRow("saved settings") << false << -1 << true;
    QTest::newRow("unsaved, No") << true << int(MessageAnswer::No) << true;
    QTest::newRow("unsaved, Cancel") << true << int(MessageAnswer::Cancel) << false;
    QTest::newRow("unsaved, Yes") << true << int(MessageAnswer::Yes) << true;
  }

  void aSettingsFileHandedOverByALaterStartIsLoaded() {
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    const QString file = SavedSettings(modified);
    const int shown = MessageBox::ShownCount();
    if (answer >= 0) MessageBox::SetNextAnswer(static_cast<MessageAnswer>(answer));
    const std::string kept = fixture->start.File("kept.qdx");
    if (answer == int(MessageAnswer::Yes)) FileDialog::SetNextFileName(QString::fromStdString(kept));
    window->ActivateForLaterStart(file);
    QCOMPARE(MessageBox::ShownCount(), shown + (answer >= 0 ? 1 : 0));
    if (answer >= 0) {
      QCOMPARE(MessageBox::LastCaption(), QString("Load settings:"));
      QVERIFY(MessageBox::LastText().contains("project.qdx"));
    }
    QCOMPARE(LargestPercentile(), loaded ? 95.0f : 50.0f);
    if (loaded) QCOMPARE(window->MainSettings().SettingsFileName().value_or(""), file.toStdString());
    if (answer == int(MessageAnswer::Yes)) QVERIFY(QFileInfo::exists(QString::fromStdString(kept)));
  }

  void aFileHandedOverWhileADialogRunsWaitsForIt() {
    const QString file = SavedSettings(false);
    QDialog dialog(window);
    dialog.setModal(true);
    dialog.show();
    window->ActivateForLaterStart(file);
    MainWindowFixture::Settle();
    QCOMPARE(LargestPercentile(), 50.0f);
    dialog.close();
    QTRY_COMPARE_WITH_TIMEOUT(LargestPercentile(), 95.0f, 2000);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::MainWindowStartTest);
#include "main_window_start_test.moc"
