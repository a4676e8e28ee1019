
/*
 * Drives the main window through a fixture to check how the calculation windows and the settings
 * sheet work together. Each test starts from a fresh fixture, picks a dimension by clicking an
 * icon and two arrow tips, and goes on from the FROM window to the TO window. The tests then check
 * the hand-back on closing, the export, and a group change made in the modal settings sheet. The
 * picking steps build on each other, so their order matters.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/export/log.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/calc/measurements_to_window.h"
#include "ui/common/message_box.h"
#include "ui/common/message_dialog.h"
#include "ui/export/clipboard_export.h"
#include "ui/main_window_fixture.h"
#include "ui/settings/greyable_list_view.h"
#include "ui/settings/people_page.h"
#include "ui/settings/settings_sheet.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

// The settings sheet and the calculation windows, opened by the main window.
class DialogWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainWindowFixture> fixture;
  // Comes from the fixture's Start(), so it is set anew in init() and cleared once the fixture is
  // gone.
  MainWindow* window = nullptr;

  void PickStature() {
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(0));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(1));
  }

  // Control 201 of the FROM window opens the TO window. The cast gives null if no such window came
  // up, which the first test checks before using it.
  MeasurementsToWindow* OpenPercentileWindow() {
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(201)), Qt::LeftButton);
    fixture->Settle();
    return qobject_cast<MeasurementsToWindow*>(window->PercentileWindow());
  }

 private slots:
  void init() {
    ClipboardExport::SetHelpPending(false);
    SetExplanationsAnsweredAtOnce(true);
    fixture = std::make_unique<testing::MainWindowFixture>();
    window = &fixture->Start();
  }

  void cleanup() {
    fixture.reset();
    window = nullptr;
  }

  void theToWindowOpensFromTheFromWindowAndHandsBack() {
    MeasurementsToWindow* percentile = OpenPercentileWindow();
    QVERIFY(percentile != nullptr);
    QVERIFY(percentile->isVisible());
    QCOMPARE(percentile->findChild<QLineEdit*>("dimensionName")->text(), QString("Stature"));
    QVERIFY(!window->OutputWindow()->isVisible());
    percentile->findChild<QPushButton*>("closeButton")->click();
    fixture->Settle();
    // Hidden, not gone: the main window shows the same window again, with its texts.
    QCOMPARE(window->PercentileWindow(), static_cast<QWidget*>(percentile));
    QVERIFY(!percentile->isVisible());
    QVERIFY(window->OutputWindow()->isVisible());
  }

  void theToWindowExportsToTheExportFile() {
    MeasurementsToWindow* percentile = OpenPercentileWindow();
    window->MainSettings().exportOptions.toFile = true;
    QTest::keyClicks(percentile->findChild<QLineEdit*>("measurementBox"), "1740");
    // Set before the click, because click() runs the export handler before it returns.
    MessageBox::SetNextAnswer(MessageAnswer::Yes);
    percentile->findChild<QPushButton*>("exportButton")->click();
    QVERIFY(fixture->Application().ExportWriter().HasLog());
    QVERIFY(fixture->Application().GetLog().HasExported());
  }

  void aChangedGroupReachesTheOpenWindows() {
    MeasurementsToWindow* percentile = OpenPercentileWindow();
    bool sheetSeen = false;
    // Scheduled before EditSettings(), which holds this function up while the sheet is open; the
    // lambda runs inside the sheet's event loop. Without a sheet, sheetSeen stays false and the
    // test fails below.
    QTimer::singleShot(50, window, [&] {
      auto* sheet = qobject_cast<SettingsSheet*>(QApplication::activeModalWidget());
      sheetSeen = sheet != nullptr;
      if (sheet == nullptr) return;
      auto* groups = sheet->AdultPeoplePage()->findChild<GreyableComboBox*>("groupBox");
      const int female = groups->findText("UK Female");
      groups->setCurrentIndex(female);
      // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so it is
      // emitted by hand.
      emit groups->activated(female);
      sheet->accept();
    });
    window->EditSettings();
    QVERIFY(sheetSeen);
    fixture->Settle();
    QCOMPARE(percentile->findChild<QLineEdit*>("groupText")->text(), QString("UK Female 19-65 years"));
    QCOMPARE(window->MainSettings().CurrentSmallest().population,
             window->MainSettings().CurrentLargest().population);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DialogWindowsTest);
#include "calculation_windows_test.moc"
