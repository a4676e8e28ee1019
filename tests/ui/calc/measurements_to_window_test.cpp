/*
 * Drives the window that turns a typed measurement into a percentile, working through its named
 * child widgets as a user would, and checks what it shows, exports and keeps. The tests set up a
 * settings fixture and a window, send keys and clicks, then read the result boxes or the record
 * caught by the export callback. Unit and group changes are written straight into the settings, so
 * Refresh() has to follow before the window is read again. Focus and activation arrive through the
 * event loop, which is why those checks wait with QTRY macros instead of comparing at once.
 */
#include "ui/calc/measurements_to_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/data/measurement_format.h"
#include "core/data/population.h"
#include "core/export/export_record.h"
#include "ui/common/beep.h"
#include "ui/help_pages.h"
#include "ui/layout_checks.h"
#include "ui/settings/greyable_list_view.h"
#include "ui/settings/people_page.h"
#include "ui/settings/settings_sheet.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Aborts the whole run when the object name is unknown, so callers use the result without a null
// check.
QLineEdit* Box(QWidget* dialog, const char* name) {
  auto* edit = dialog->findChild<QLineEdit*>(name);
  if (edit == nullptr) qFatal("no box %s", name);
  return edit;
}

// Types into the measurement box as the user does, after emptying it.
QString Percentile(QWidget* dialog, const QString& typed) {
  // Deleting the selection sends a real key event. setText() would not emit textEdited, so a
  // window listening for edits would miss the change. With an empty text only the deletion
  // happens.
  QLineEdit* box = Box(dialog, "measurementBox");
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, typed);
  // Read straight after the last key with no event loop in between, so the window has to compute
  // while it handles the keystroke.
  return Box(dialog, "percentileResult")->text();
}

// Keeps the latest export only; the count tells "nothing exported" from "exported again".
struct ExportedRecord {
  int count = 0;
  ToRecord record;
  bool withIllustration = false;
};

// The window with a current dimension over a stand-in main window; exports are caught.
struct PercentileWindow {
  // The dimension is selected before the window is built, so the window opens on it without a
  // Refresh().
  explicit PercentileWindow(const std::string& dimension = "Stature") {
    fixture.settings->SelectDimension(dimension);
    dialog = new MeasurementsToWindow(&mainWindow, *fixture.settings, nullptr);
    dialog->SetResultExport([this](QWidget*, const ExportRecord& record, bool withIllustration) {
      ++exported.count;
      // std::get throws if the window hands over another kind of record, so a wrong type cannot
      // pass unnoticed.
      exported.record = std::get<ToRecord>(record);
      exported.withIllustration = withIllustration;
      return true;
    });
    QObject::connect(dialog, &MeasurementsToWindow::Closed, [this] { ++closings; });
  }
  // The destructor body runs before the members go, so the window is deleted while the main window
  // and the settings it was given still exist. If it is already gone the QPointer is null and the
  // delete does nothing.
  ~PercentileWindow() { delete dialog.data(); }

  testing::UiSettingsFixture fixture;
  QWidget mainWindow;
  // Turns null by itself if the window is deleted, which lets the closing test tell hiding from
  // deleting.
  QPointer<MeasurementsToWindow> dialog;
  ExportedRecord exported;
  // How often the window told the main window that it closed.
  int closings = 0;
};

}  // namespace

// Qt Test runs each private slot as a test and takes the rows of a test from the slot of the same
// name ending in _data. The tests build their own windows, so none depends on what an earlier one
// left behind.
class MeasurementsToWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOnTheCurrentDimension() {
    PercentileWindow w;
    QCOMPARE(w.dialog->windowTitle(), QString("Measurements TO Percentiles"));
    QCOMPARE(Box(w.dialog, "dimensionName")->text(), QString("Stature"));
    QCOMPARE(Box(w.dialog, "measurementBox")->text(), QString("0"));
    // The opening 0 counts as no measurement yet, so there is no percentile beside it.
    QCOMPARE(Box(w.dialog, "percentileResult")->text(), QString());
    QCOMPARE(Box(w.dialog, "groupText")->text(), QString("UK Male 19-65 years"));
    QCOMPARE(w.dialog->findChild<QPlainTextEdit*>("dimensionNotes")->toPlainText(),
             QString("Standing height."));
    QVERIFY(Box(w.dialog, "measurementBox")->font().pointSizeF() >
            Box(w.dialog, "personName")->font().pointSizeF());
  }

  void typedMeasurementsFindTheirPercentile() {
    PercentileWindow w;
    QCOMPARE(Percentile(w.dialog, "1740"), QString("50"));  // the mean
    // Outside the percentile table the window shows the limit with a sign instead of a figure.
    QCOMPARE(Percentile(w.dialog, "100"), QString("<0.01"));
    QCOMPARE(Percentile(w.dialog, "9999"), QString(">99.99"));
    QCOMPARE(Percentile(w.dialog, ""), QString());
    // Zero is treated like an empty box, not as a tiny measurement that would give "<0.01".
    QCOMPARE(Percentile(w.dialog, "0"), QString());
  }

  void imperialTextsConvertBeforeTheLookUp() {
    PercentileWindow w;
    // Looked up in mm first, to have a reference figure before the units change.
    const QString at1778 = Percentile(w.dialog, "1778");
    w.fixture.settings->metricUnits = false;
    w.dialog->Refresh();
    QCOMPARE(w.dialog->findChild<QLabel*>("unitName")->text(), QString("in"));
    QCOMPARE(Percentile(w.dialog, "70"), at1778);  // 70 in = 1778 mm
    // The same digits must now mean another length than they did in mm, so a look-up that ignores
    // the unit fails here.
    QVERIFY(Percentile(w.dialog, "70") != Percentile(w.dialog, "1778"));

    PercentileWindow weight("Weight");
    const QString at70 = Percentile(weight.dialog, "70");
    // Shows that 70 and 154 differ as kilograms; otherwise the match after the switch to pounds
    // would prove nothing.
    QVERIFY(at70 != Percentile(weight.dialog, "154"));
    weight.fixture.settings->metricUnits = false;
    weight.dialog->Refresh();
    QCOMPARE(weight.dialog->findChild<QLabel*>("unitName")->text(), QString("lbs"));
    // 154 lbs is about 69.85 kg, not exactly 70, so this compares the shown texts and not the
    // exact weights.
    QCOMPARE(Percentile(weight.dialog, "154"), at70);  // 154 lbs = 70 kg
  }

  void invalidKeystrokesRestoreTheLastValidText_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter after 12") << true << "Stature"
                                     << "12a"
                                     << "12";
    // Only the refused key is lost and typing goes on: 12 stays when the point is refused, then
    // the 5 is added and gives 125.
    QTest::newRow("point in mm") << true << "Stature"
                                 << "12.5"
                                 << "125";
    QTest::newRow("point in inches") << false << "Stature"
                                     << "12.5"
                                     << "12.5";
    // Imperial units alone do not allow a point: inches take it, an adult's weight in pounds does
    // not.
    QTest::newRow("point in pounds") << false << "Weight"
                                     << "12.5"
                                     << "125";
    // Four digits are the limit in mm, so the 5 is dropped and 1234 stays.
    QTest::newRow("five digits in mm") << true << "Stature"
                                       << "12345"
                                       << "1234";
    QTest::newRow("second point") << false << "Stature"
                                  << "1.2."
                                  << "1.2";
  }

  void invalidKeystrokesRestoreTheLastValidText() {
    QFETCH(bool, metric);
    QFETCH(QString, dimension);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PercentileWindow w(dimension.toStdString());
    w.fixture.settings->metricUnits = metric;
    w.dialog->Refresh();
    // The counter is compared with its value just before typing, because beeps of earlier rows may
    // already be in it.
    const int beeps = BeepCount();
    Percentile(w.dialog, typed);
    QLineEdit* box = Box(w.dialog, "measurementBox");
    QCOMPARE(box->text(), shown);
    // A beep is expected exactly when a character was lost. "12.5" in inches keeps its length, so
    // that row also checks that valid typing stays silent.
    QCOMPARE(BeepCount() > beeps, typed.size() != shown.size());
    // The cursor is checked only where the end of the typing was refused: "12a" leaves 12 with the
    // cursor at 2. "12.5" turning into 125 is no such case, since 125 is not how the typed text
    // begins.
    if (shown.size() < typed.size() && shown == typed.left(shown.size()))
      QCOMPARE(box->cursorPosition(), shown.size());
  }

  void compositeGroupAddsItsConstituentsPercentiles() {
    // 1650 mm is the 10th percentile of the men and the 30th of these women.
    testing::UiSettingsFixture fixture([](testing::DataFixture& data) {
      data.adults.dimensions[0].means[1] = 1683.0f;
      data.percentiles.push_back({20.0f, {-0.842f, -0.8f, -0.78f}});
      data.percentiles.push_back({30.0f, {-0.524f, -0.5f, -0.48f}});
      // The two new rows were appended at the end, so the table is sorted back into ascending
      // percentiles.
      std::sort(data.percentiles.begin(), data.percentiles.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
    });
    MultiplePopulation& mix =
        fixture.AddComposite(false, "Half and half", {{"UK Male", 50}, {"UK Female", 50}});
    fixture.settings->LargestSide(false).population = &mix;
    fixture.settings->SelectDimension("Stature");
    QWidget mainWindow;
    MeasurementsToWindow dialog(&mainWindow, *fixture.settings, nullptr);
    // The text ends in the blank after which a simple group shows its ages, as in "UK Male 19-65
    // years".
    QCOMPARE(Box(&dialog, "groupText")->text(), QString("Half and half "));
    // Each half counts by its share: 0.5 x 10 + 0.5 x 30 = 20.
    QCOMPARE(Percentile(&dialog, "1650"), QString("20"));
  }

  void groupWithoutDataShowsNotAvailableAndExportsNothing() {
    PercentileWindow w("Sitting height");
    w.fixture.settings->LargestSide(false).population = &w.fixture.Group(false, "UK Boys");
    w.dialog->Refresh();
    QCOMPARE(Percentile(w.dialog, "800"), QString("n/a"));
    QTest::mouseClick(w.dialog->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCOMPARE(w.exported.count, 0);
    // A successful export changes the title to the Tab key hint, so the old title confirms that
    // the click exported nothing.
    QCOMPARE(w.dialog->windowTitle(), QString("Measurements TO Percentiles"));
  }

  void exportHandsOverTheRecordAndReturnsToTheBox() {
    PercentileWindow w;
    w.dialog->show();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus check below needs the window active first.
    QApplication::setActiveWindow(w.dialog);
    QVERIFY(QTest::qWaitForWindowActive(w.dialog));
    QTest::keyClicks(Box(w.dialog, "personName"), "Ann");
    Percentile(w.dialog, "1740");
    QPushButton* exportButton = w.dialog->findChild<QPushButton*>("exportButton");
    // Moves the focus away from the box, so that finding it there afterwards proves the window put
    // it back.
    exportButton->setFocus();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(w.exported.count, 1);
    QCOMPARE(w.dialog->windowTitle(), QString("try the Tab key for repeat entries"));
    const ToRecord& r = w.exported.record;
    QCOMPARE(r.dimension, std::string("Stature"));
    QCOMPARE(r.group, std::string("UK Male 19-65 years"));
    QVERIFY(r.percentile.has_value());
    QCOMPARE(FormatFoundPercentile(*r.percentile), std::string("50"));
    // The measurement travels as the typed text, while the percentile travels as a number that
    // still has to be formatted.
    QCOMPARE(r.measurement, std::string("1740"));
    QCOMPARE(r.person, std::string("Ann"));
    QVERIFY(r.units.isLength);
    QVERIFY(!w.exported.withIllustration);  // the export file gets no picture
    QTRY_COMPARE(QApplication::focusWidget(), Box(w.dialog, "measurementBox"));
    // Nothing typed: still a record, with no percentile.
    Percentile(w.dialog, "");
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(w.exported.count, 2);
    QVERIFY(!w.exported.record.percentile.has_value());
    // The clipboard gets the illustration.
    w.fixture.settings->exportOptions.toFile = false;
    // No Refresh() comes between the change and the click, so the window has to look at the export
    // options at the moment of the export.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(w.exported.withIllustration);
  }

  // The first export asks which file to use; when that question ends the main window becomes active.
  void afterAnExportQuestionTheWindowTakesBackTheFocus() {
    PercentileWindow w;
    w.mainWindow.show();
    // Plays the question inside the callback: another dialog takes the activation, closes, and the
    // main window becomes active while the export is still running.
    w.dialog->SetResultExport([&](QWidget*, const ExportRecord&, bool) {
      QDialog question(&w.mainWindow);
      question.show();
      if (!QTest::qWaitForWindowActive(&question)) return false;
      question.close();
      w.mainWindow.activateWindow();
      return true;
    });
    w.dialog->show();
    w.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.dialog));
    Percentile(w.dialog, "1740");
    QTest::mouseClick(w.dialog->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.dialog));
    QTRY_COMPARE(QApplication::focusWidget(), Box(w.dialog, "measurementBox"));
    // Typing goes on in the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    // End drops any selection, so Backspace removes one digit, 1740 to 174, and not the whole
    // text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(Box(w.dialog, "measurementBox")->text(), QString("174"));
  }

  void everyTextFitsAndTheGroupShowsItsStart_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("default font") << false;
    QTest::newRow("1.5 x font") << true;
  }

  void everyTextFitsAndTheGroupShowsItsStart() {
    QFETCH(bool, large);
    // Set up before the window so that the layout is made with the large font, and declared first
    // so that it outlives the window.
    std::optional<testing::LargeFont> font;
    if (large) font.emplace();
    PercentileWindow w;
    w.fixture.settings->LargestSide(false).population = &w.fixture.Group(false, "UK Boys");
    w.dialog->Refresh();
    w.dialog->show();
    // Lets the pending show and layout events run, so the texts are measured at their final sizes.
    QCoreApplication::processEvents();
    // A line edit scrolls to its cursor, so position 0 is what keeps the start of a long group
    // name in view.
    QCOMPARE(Box(w.dialog, "groupText")->cursorPosition(), 0);
    const QStringList clipped = testing::TextsThatDoNotFit(w.dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
  }

  void helpPages() {
    PercentileWindow w;
    testing::HelpPages help({"meas2perc.htm", "howtomeasure.htm"});
    QTest::mouseClick(w.dialog->findChild<QPushButton*>("helpButton"), Qt::LeftButton);
    QTest::mouseClick(w.dialog->findChild<QPushButton*>("howToMeasureButton"), Qt::LeftButton);
    QCOMPARE(help.opened, QStringList({"meas2perc.htm", "howtomeasure.htm"}));
  }

  void enterComputesAndKeepsTheWindowOpen() {
    PercentileWindow w;
    w.dialog->show();
    QLineEdit* box = Box(w.dialog, "measurementBox");
    box->setText("1740");  // set without the change notification
    // As the box was filled without an edit, the figure can only come from the Return key itself.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Box(w.dialog, "percentileResult")->text(), QString("50"));
    QVERIFY(w.dialog->isVisible());
  }

  void refreshKeepsTheTypedTexts() {
    PercentileWindow w;
    QTest::keyClicks(Box(w.dialog, "personName"), "Bob");
    Percentile(w.dialog, "1740");
    w.fixture.settings->LargestSide(false).population = &w.fixture.Group(false, "UK Female");
    w.dialog->Refresh();
    QTRY_COMPARE(Box(w.dialog, "groupText")->text(), QString("UK Female 19-65 years"));
    QCOMPARE(Box(w.dialog, "measurementBox")->text(), QString("1740"));
    QCOMPARE(Box(w.dialog, "personName")->text(), QString("Bob"));
    // 1740 is the mean of the men, so a 50 here would be the old group's figure left standing.
    QVERIFY(Box(w.dialog, "percentileResult")->text() != QString("50"));
  }

  void closingHidesTheWindowWithItsTextsAndBringsBackTheFromWindow() {
    PercentileWindow w;
    w.dialog->show();
    QTest::keyClicks(Box(w.dialog, "personName"), "Ann");
    Percentile(w.dialog, "1740");
    QTest::mouseClick(w.dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    // Closing must hide the window, not delete it, or the typed texts would be lost.
    QVERIFY(w.dialog != nullptr);
    QVERIFY(!w.dialog->isVisible());
    QCOMPARE(w.closings, 1);
    // Shown again as the main window does: the texts are still there.
    w.dialog->Refresh();
    w.dialog->show();
    QCoreApplication::processEvents();
    QCOMPARE(Box(w.dialog, "measurementBox")->text(), QString("1740"));
    QCOMPARE(Box(w.dialog, "personName")->text(), QString("Ann"));
    QCOMPARE(Box(w.dialog, "percentileResult")->text(), QString("50"));
    // The right button closes it too, every time.
    QTest::mouseClick(w.dialog, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!w.dialog->isVisible());
    QCOMPARE(w.closings, 2);
  }

  void changeGroupRunsTheSheetForTheCurrentDataSet() {
    PercentileWindow w;
    w.dialog->show();
    int changes = 0;
    connect(w.dialog, &MeasurementsToWindow::SettingsChanged, [&] { ++changes; });
    bool hiddenMeanwhile = false;
    bool onlyCurrentSide = false;
    // The click on the button does not return until the modal sheet ends, so this timer is started
    // first and runs inside the sheet's own event loop.
    QTimer::singleShot(50, [&] {
      auto* sheet = qobject_cast<SettingsSheet*>(QApplication::activeModalWidget());
      QVERIFY(sheet != nullptr);
      hiddenMeanwhile = !w.dialog->isVisible();
      onlyCurrentSide = w.fixture.settings->CurrentSideOnly() && sheet->InfantPeoplePage() == nullptr;
      auto* groups = sheet->AdultPeoplePage()->findChild<GreyableComboBox*>("groupBox");
      const int female = groups->findText("UK Female");
      groups->setCurrentIndex(female);
      // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user,
      // so the signal is sent by hand.
      emit groups->activated(female);
      sheet->accept();
    });
    QTest::mouseClick(w.dialog->findChild<QPushButton*>("changeGroupButton"), Qt::LeftButton);
    QVERIFY(hiddenMeanwhile);
    QVERIFY(onlyCurrentSide);
    // The restriction to the current side applies only while the sheet runs and must be gone
    // afterwards.
    QVERIFY(!w.fixture.settings->CurrentSideOnly());
    QVERIFY(w.dialog->isVisible());
    QCOMPARE(changes, 1);
    QCOMPARE(Box(w.dialog, "groupText")->text(), QString("UK Female 19-65 years"));

    // A click on the group text opens it too; Cancel changes nothing.
    bool sheetSeen = false;
    QTimer::singleShot(50, w.dialog, [&] {
      auto* sheet = qobject_cast<SettingsSheet*>(QApplication::activeModalWidget());
      sheetSeen = sheet != nullptr;
      if (sheet != nullptr) sheet->reject();
    });
    QTest::mouseClick(Box(w.dialog, "groupText"), Qt::LeftButton);
    // Waits because the sheet may open only after the click has returned. The next check then
    // waits until it has ended and the window is back.
    QTRY_VERIFY(sheetSeen);
    QTRY_VERIFY(!w.fixture.settings->CurrentSideOnly() && w.dialog->isVisible());
    QCOMPARE(changes, 1);
  }
};

}  // namespace quendalrix::ui

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QUENDALRIX_UI_TEST(quendalrix::ui::MeasurementsToWindowTest);
#include "measurements_to_window_test.moc"
