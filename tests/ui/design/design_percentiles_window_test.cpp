/*
 * Drives the design percentiles window as a user would, with mouse clicks and keystrokes, and
 * checks its texts, the settings it writes and the records it exports. DesignWindow builds the
 * window on fixture data, with SelectHost taking the place of the main window when a slot asks for
 * a dimension. Calculations and searches run on a worker, so the tests wait in the event loop for
 * them to end. Where a button opens a modal window, its click returns only after that window
 * closes, so timers started beforehand do the work inside it. Further tests cover the study's
 * parameters dialog, the layout under a larger font and how promptly the window thread answers
 * during a long run.
 */
#include "ui/design/design_percentiles_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "core/data/database_writer.h"
#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/design/design_results.h"
#include "core/design/monte_carlo_model.h"
#include "core/export/export_record.h"
#include "core/settings/monte_carlo_settings.h"
#include "core/study/design_record.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/common/beep.h"
#include "ui/common/message_box.h"
#include "ui/common/select_request.h"
#include "ui/design/design_parameters_dialog.h"
#include "ui/design/design_results_window.h"
#include "ui/export/clipboard_export.h"
#include "ui/help_pages.h"
#include "ui/layout_checks.h"
#include "ui/main_window_fixture.h"
#include "ui/settings/people_page.h"
#include "ui/settings/settings_sheet.h"
#include "ui/typing.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// A symmetric matrix with ones on the diagonal, tab separated, its first cell empty. Weight is
// left out on purpose: one test starts from a current dimension that has no correlations.
const char* kTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0.8\t0.4\n"
    "Sitting height\t0.8\t1\t0.3\n"
    "Hand breadth\t0.4\t0.3\t1\n";

// Stands in for the main window in select mode: keeps the last request and counts them.
struct SelectHost : QObject {
  // Empty until a slot button has asked for a pick, which is how Pick notices that no request
  // came.
  std::optional<SelectRequest> request;
  int begun = 0;
};

// Answers every report with "go on".
struct Silent : MonteCarloProgress {
  bool Report(int) override { return false; }
};

// Given to the window and to the model that recomputes its figures. The stopped run looks for the
// literal text "Seed: 4242", so the two have to be changed together.
constexpr std::int32_t kSeed = 4242;

// Returns the first visible top-level widget of type T, or null. A window that exists but is
// hidden does not count, which lets a test tell a sheet that has made way from one still on
// screen.
template <typename T>
T* VisibleTopLevel() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<T*>(top); found && found->isVisible()) return found;
  }
  return nullptr;
}

// Sets up tables and settings, then the window, and collects what the window sends out: select
// requests in host, design records in exported. The helpers find controls by object name.
struct DesignWindow {
  explicit DesignWindow(bool designMode = true, const std::string& current = "Stature",
                        const std::function<void(Settings&)>& prepare = {})
      : fixture(testing::UseNormalPercentiles) {
    // The Smallest User is the UK female group and the Largest the UK male one, and each side
    // reads its own group's table, so both files are needed. They get the same contents.
    for (const char* table : {"male.cor", "ukfemale.cor"})
      WriteBinaryFile(fixture.data.folder.File(table), kTable);
    Settings& settings = *fixture.settings;
    settings.dataPointsPerSample = 2000;
    settings.numberOfSamples = 5;
    settings.consistency = 5.0f;
    settings.CurrentSmallest().percentile = 5.0f;
    settings.CurrentLargest().percentile = 95.0f;
    // An empty name leaves the fixture's own selection alone; the automatic tests use this and
    // fill the saved dimensions instead.
    if (!current.empty()) settings.SelectDimension(current);
    // Runs after the defaults, so a test can override them, and before the window is constructed,
    // which takes its first slots and targets from the settings.
    if (prepare) prepare(settings);
    dialog = std::make_unique<DesignPercentilesWindow>(
        nullptr, &host, settings, designMode, false,
        [this](QWidget*, const ExportRecord& record, bool) {
          if (auto* design = std::get_if<DesignRecord>(&record)) exported.push_back(*design);
          return true;
        },
        kSeed);
    // With host as the context object the connection ends when host is destroyed.
    QObject::connect(dialog.get(), &DesignPercentilesWindow::SelectModeRequested, &host,
                     [this](const SelectRequest& asked) {
                       host.request = asked;
                       ++host.begun;
                     });
    dialog->show();
  }

  template <typename T>
  T* Find(const QString& name) const {
    // A misspelt name ends the program with that name in the output, so callers can use the result
    // without a null check.
    T* widget = dialog->findChild<T*>(name);
    if (widget == nullptr) qFatal("no control %s", qPrintable(name));
    return widget;
  }
  // Tries the kinds of control in turn and returns the text of the first one with that name; a
  // name that fits none of them is fatal.
  QString Text(const QString& name) const {
    if (auto* edit = dialog->findChild<QLineEdit*>(name)) return edit->text();
    if (auto* box = dialog->findChild<QComboBox*>(name)) return box->currentText();
    if (auto* button = dialog->findChild<QPushButton*>(name)) return button->text();
    if (auto* text = dialog->findChild<QPlainTextEdit*>(name)) return text->toPlainText();
    qFatal("no control %s", qPrintable(name));
  }
  void Click(const QString& name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
  void Tick(const QString& name) {
    // A check box reacts only on its indicator and label, and the centre of a wide one may lie
    // beyond both. A point near the top left corner hits the indicator. The click toggles, so
    // ticking a checked box clears it.
    QTest::mouseClick(Find<QCheckBox>(name), Qt::LeftButton, {}, QPoint(4, 4));
  }
  // Sends real keystrokes, so the box's validation and completion take part, but does not leave
  // the field. Tests that need the focus to move on use TypeAndLeave.
  void Type(const QString& name, const QString& text) {
    QLineEdit* edit = Find<QComboBox>(name)->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // The side constants double as tab indexes. Both sides share the same slot controls, so a read
  // through Text refers to the side shown last.
  void ShowSide(int side) { Find<QTabBar>("sideTabs")->setCurrentIndex(side); }
  // Select mode: the host gets the request, the illustration's pick comes back.
  void Pick(int slot, const std::string& name) {
    // Slots count from 0 in code and from 1 in the object names: slot 1 presses slotButton2. The
    // slot must be empty, for on a named one the same button clears it.
    Click(QString("slotButton%1").arg(slot + 1));
    // QVERIFY returns from this helper only; the failure is recorded, yet the calling test goes
    // on.
    QVERIFY(host.request.has_value());
    // An empty name stands for a selection that was cancelled.
    dialog->EndSelectMode(!name.empty(), QString::fromStdString(name));
    QCoreApplication::processEvents();
  }
  // Returns null both when no results window was opened and when the study did not end within 20
  // seconds. A stopped study is finished too, so callers also check Completed().
  DesignResultsWindow* WaitForResults() {
    DesignResultsWindow* results = dialog->ResultsWindow();
    if (results == nullptr) return nullptr;
    // The posted start begins the study on its worker; its report arrives by signal.
    if (!QTest::qWaitFor([results] { return results->Finished(); }, 20000)) return nullptr;
    return results;
  }
  // A search runs on the worker; the window answers until it ends.
  bool WaitForSearch() {
    return QTest::qWaitFor([this] { return !dialog->Searching(); }, 20000);
  }

  // Destruction runs from the bottom up: the window goes first, while the record list, the host
  // and the settings it refers to are still there.
  testing::UiSettingsFixture fixture;
  SelectHost host;
  std::vector<DesignRecord> exported;
  std::unique_ptr<DesignPercentilesWindow> dialog;
};

QString ResultText(const QWidget* results, const char* name) {
  return results->findChild<QLineEdit*>(name)->text();
}

}  // namespace

class DesignPercentilesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void designModeStartsWithTheCurrentDimension() {
    DesignWindow w;
    QCOMPARE(w.dialog->windowTitle(), QString("Design Percentiles"));
    QCOMPARE(w.Text("slotName1"), QString("Stature"));
    QCOMPARE(w.Text("slotButton1"), QString("Clear"));
    QCOMPARE(w.Text("slotPercentile1"), QString("5"));
    QCOMPARE(w.Text("slotButton2"), QString("Select..."));
    // The percentile of an unnamed slot shows one space and not an empty text.
    QCOMPARE(w.Text("slotPercentile2"), QString(" "));
    QCOMPARE(w.Text("closeButton"), QString("&Cancel"));
    QVERIFY(w.Text("messages").startsWith("Correlation file being used is: "));
    QVERIFY(!w.Find<QComboBox>("targetSmallest")->isEnabled());
    QCOMPARE(w.Text("targetLargest"), QString("95"));
    QVERIFY(!w.Find<QCheckBox>("updateSettings")->isEnabled());
    QVERIFY(w.Find<QPushButton>("calculateButton")->isEnabled());  // one named slot on each side is enough
    // The value is a bit mask: 1 for the Smallest side, 2 for the Largest, so 3 means that both
    // can be calculated.
    QCOMPARE(w.dialog->SidesValid(), 3);
    w.ShowSide(DesignPercentilesWindow::kLargest);
    QCOMPARE(w.Text("slotName1"), QString("Stature"));
    QCOMPARE(w.Text("slotPercentile1"), QString("95"));
  }

  void aDimensionWithoutCorrelationsStartsEmpty() {
    // Weight has no row in the correlation table, so it cannot fill the first slot and neither
    // side is valid.
    DesignWindow w(true, "Weight");
    QCOMPARE(w.Text("slotName1"), QString(""));
    QVERIFY(
        w.Text("messages").contains("Must have more than one small dimension to perform small correlation"));
    QVERIFY(w.Text("messages").contains("Correlation file being used is: "));
    QVERIFY(!w.Find<QPushButton>("calculateButton")->isEnabled());
    QVERIFY(!w.Find<QCheckBox>("calculateSmallest")->isChecked());
    QCOMPARE(w.dialog->SidesValid(), 0);
  }

  void selectModePicksAndClearsSlots() {
    DesignWindow w;
    w.Click("slotButton3");
    QCOMPARE(w.host.begun, 1);
    // The window hides itself while the dimension is picked elsewhere; EndSelectMode brings it
    // back.
    QVERIFY(!w.dialog->isVisible());
    QCOMPARE(w.host.request->slot, 2);
    // The request carries the names this side already uses, here just the Stature it started with.
    QCOMPARE(w.host.request->names, std::vector<std::string>({"Stature"}));
    QCOMPARE(w.host.request->restrictToList, std::uint8_t{0});
    w.dialog->EndSelectMode(true, "Sitting height");
    QCoreApplication::processEvents();
    QVERIFY(w.dialog->isVisible());
    QCOMPARE(w.dialog->Request().pickedName, std::string("Sitting height"));
    QCOMPARE(w.Text("slotName3"), QString("Sitting height"));
    QCOMPARE(w.Text("slotButton3"), QString("Clear"));
    QCOMPARE(w.Text("slotPercentile3"), QString("5"));  // the Smallest User's percentile
    QCOMPARE(w.dialog->Name(DesignPercentilesWindow::kSmallest, 2), std::string("Sitting height"));
    // Picked on the other side, the Largest User's percentile.
    w.ShowSide(DesignPercentilesWindow::kLargest);
    w.Pick(1, "Hand breadth");
    QCOMPARE(w.Text("slotPercentile2"), QString("95"));
    // The sides keep separate slots: Hand breadth went into the Largest side's second slot, and
    // the Smallest side's stays empty.
    QCOMPARE(w.dialog->Name(DesignPercentilesWindow::kSmallest, 1), std::string(""));
    // Cancelled select mode leaves the slot empty; the window comes back all the same.
    w.Pick(2, "");
    QCOMPARE(w.Text("slotName3"), QString(""));
    QVERIFY(w.dialog->isVisible());
    // Three requests: the click on slotButton3 and two calls of Pick, the cancelled one included.
    // The next click falls on a named slot, so it clears that slot.
    QCOMPARE(w.host.begun, 3);
    w.Click("slotButton2");
    QCOMPARE(w.Text("slotName2"), QString(""));
    QCOMPARE(w.Text("slotButton2"), QString("Select..."));
    QCOMPARE(w.Text("slotPercentile2"), QString(" "));
    QCOMPARE(w.dialog->Name(DesignPercentilesWindow::kLargest, 1), std::string(""));
  }

  // The lists hold 90 and 97.5: a typed 9 or 97 must not be completed to them.
  void typedPercentilesStayAsTyped() {
    DesignWindow w;
    w.ShowSide(DesignPercentilesWindow::kLargest);
    // 97 and 9 are beginnings of list entries, the case where completion could step in; 99.9
    // checks that a value with a decimal is kept as well.
    for (const char* typed : {"97", "9", "99.9"}) {
      QVERIFY(testing::TypeAndLeave(w.Find<QComboBox>("slotPercentile1"), typed));
      QCOMPARE(w.Text("slotPercentile1"), QString(typed));
      // Both sides of the comparison come from converting the same text to float, so no rounding
      // difference can arise.
      QCOMPARE(w.dialog->Percentile(DesignPercentilesWindow::kLargest, 0), QString(typed).toFloat());
    }
    // The target boxes are disabled until Adjust is ticked.
    w.Tick("adjustAuto");
    QVERIFY(testing::TypeAndLeave(w.Find<QComboBox>("targetLargest"), "9"));
    QCOMPARE(w.Text("targetLargest"), QString("9"));
  }

  // A percentile the user typed is never changed behind their back: a text that is no percentile
  // stays as typed, the message line says what is allowed, and that side cannot be calculated.
  void aTypedPercentileOutOfRangeStaysAndIsReported_data() {
    // 100 and 0 lie just outside the open ends of the scale. 97.5x begins with a good number, so
    // it shows that the whole text has to be one. An empty field gets a message of its own.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString range = "Stature: Invalid input: value is not in the range 0.001 to 99.999";
    QTest::newRow("100") << "100" << range;
    QTest::newRow("150") << "150" << range;
    QTest::newRow("0") << "0" << range;
    QTest::newRow("abc") << "abc" << range;
    QTest::newRow("97.5x") << "97.5x" << range;
    QTest::newRow("empty") << ""
                           << "Stature: Invalid input: value missing";
  }

  void aTypedPercentileOutOfRangeStaysAndIsReported() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    DesignWindow w;
    w.ShowSide(DesignPercentilesWindow::kLargest);
    QVERIFY(w.Find<QPushButton>("calculateButton")->isEnabled());
    QVERIFY(testing::TypeAndLeave(w.Find<QComboBox>("slotPercentile1"), typed));
    QCOMPARE(w.Text("slotPercentile1"), typed);
    QVERIFY2(w.Text("messages").contains(message), qPrintable(w.Text("messages")));
    // The window clears the side's check box by itself as soon as the text is no percentile.
    QVERIFY(!w.Find<QCheckBox>("calculateLargest")->isChecked());
    // The other side may still be calculated; this one may not, even when ticked again.
    w.Tick("calculateLargest");
    QVERIFY(!w.Find<QCheckBox>("calculateLargest")->isChecked());
    // Away and back on the tabs, the text is still the one typed.
    w.ShowSide(DesignPercentilesWindow::kSmallest);
    // The slot controls are filled anew at each change of tab, so the bad text has to be
    // remembered with its side and not just left in the field.
    w.ShowSide(DesignPercentilesWindow::kLargest);
    QCOMPARE(w.Text("slotPercentile1"), typed);
    // Put right, the side is whole again.
    QVERIFY(testing::TypeAndLeave(w.Find<QComboBox>("slotPercentile1"), "99"));
    QVERIFY(!w.Text("messages").contains("Invalid input"));
    QCOMPARE(w.dialog->Percentile(DesignPercentilesWindow::kLargest, 0), 99.0f);
  }

  // Picking and clearing slots changes captions and texts, never the window's width: not even after the
  // window manager gave the window a size of its own (it hides and shows again for each pick).
  void theWindowKeepsItsWidthThroughPicks() {
    DesignWindow w;
    QCoreApplication::processEvents();
    // As under a window manager: the window was never resized by the program, and the manager made it
    // wider than its layout asks.
    w.dialog->setAttribute(Qt::WA_Resized, false);
    // Resizing through the QWindow stands in for the window manager; 18 pixels make the width
    // differ from what the layout asks for.
    w.dialog->windowHandle()->resize(w.dialog->width() + 18, w.dialog->height());
    QCoreApplication::processEvents();
    const int width = w.dialog->width();
    w.Pick(1, "Sitting height");
    QCOMPARE(w.Text("slotButton2"), QString("Clear"));
    QCoreApplication::processEvents();
    QCOMPARE(w.dialog->width(), width);
    // Clearing turns both captions back to "Select...", which is longer than "Clear" and so could
    // widen the column.
    w.Click("slotButton1");
    w.Click("slotButton2");
    QCoreApplication::processEvents();
    QCOMPARE(w.Text("slotButton1"), QString("Select..."));
    QCOMPARE(w.dialog->width(), width);
  }

  void aTypedTargetOutOfRangeStaysAndIsReported() {
    DesignWindow w;
    // Needed first, because the target field cannot be typed into while Adjust is off.
    w.Tick("adjustAuto");
    QVERIFY(testing::TypeAndLeave(w.Find<QComboBox>("targetLargest"), "100"));
    QCOMPARE(w.Text("targetLargest"), QString("100"));
    QVERIFY2(w.Text("messages")
                 .contains("Largest User target: Invalid input: value is not in the range 0.001 to 99.999"),
             qPrintable(w.Text("messages")));
    QVERIFY(!w.Find<QCheckBox>("calculateLargest")->isChecked());
  }

  void adjustModeTurnsNamedSlotsAutoAndChecksTargets() {
    DesignWindow w;
    w.Pick(1, "Sitting height");
    // Only named slots turn to Auto. The Smallest side has two of them by now, the Largest only
    // Stature.
    w.Tick("adjustAuto");
    QCOMPARE(w.Text("slotPercentile1"), QString("Auto"));
    QCOMPARE(w.Text("slotPercentile2"), QString("Auto"));
    // An Auto slot reports -1 in place of a percentile.
    QCOMPARE(w.dialog->Percentile(DesignPercentilesWindow::kLargest, 0), -1.0f);
    QVERIFY(w.Find<QComboBox>("targetLargest")->isEnabled());
    QVERIFY(w.Find<QCheckBox>("updateSettings")->isEnabled());
    QCOMPARE(w.dialog->SidesValid(), 3);
    // A fixed Largest dimension below the target cannot be met.
    w.ShowSide(DesignPercentilesWindow::kLargest);
    // The target is still 95. The people within all limits can be no more than those within any
    // one of them, so a limit at 90 holds the side to 90 at best.
    w.Type("slotPercentile1", "90");
    QVERIFY(w.Find<QCheckBox>("adjustAuto")->isChecked());  // another slot is still Auto
    QVERIFY(
        w.Text("messages")
            .contains(
                "Unachievable: A specified Dimension %ile is already bigger than the target People %ile"));
    // Only the Smallest side's bit is left.
    QCOMPARE(w.dialog->SidesValid(), 1);
    QVERIFY(!w.Find<QCheckBox>("calculateLargest")->isChecked());
    // Clearing Adjust in design mode puts the User Group's percentiles back in the Auto slots.
    w.Tick("adjustAuto");
    // The typed 90 is kept, as only slots showing Auto are given the group's percentile again.
    QCOMPARE(w.Text("slotPercentile1"), QString("90"));
    w.ShowSide(DesignPercentilesWindow::kSmallest);
    QCOMPARE(w.Text("slotPercentile1"), QString("5"));
    QCOMPARE(w.Text("slotPercentile2"), QString("5"));
    QCOMPARE(w.dialog->SidesValid(), 3);
    QVERIFY(!w.Find<QComboBox>("targetLargest")->isEnabled());
  }

  void calculatesBothSidesInTheResultsWindowAndExports() {
    DesignWindow w;
    // The sides get different second dimensions, so a mix-up between them would show in the
    // figures and in the record.
    w.Pick(1, "Sitting height");
    w.ShowSide(DesignPercentilesWindow::kLargest);
    w.Pick(1, "Hand breadth");
    w.ShowSide(DesignPercentilesWindow::kSmallest);
    w.Click("calculateButton");
    // The results window exists as soon as the click returns; only the study itself is still to
    // come.
    QVERIFY(w.dialog->ResultsWindow() != nullptr);
    QVERIFY(!w.Find<QPushButton>("calculateButton")->isEnabled());  // the design window waits
    QVERIFY(!w.Find<QPushButton>("closeButton")->isEnabled());
    // Export closes and deletes the results window, so a QPointer is used: it turns null and the
    // test can check that.
    QPointer<DesignResultsWindow> results = w.WaitForResults();
    QVERIFY(results != nullptr && results->Completed());
    QCOMPARE(results->windowTitle(), QString("Design Percentile, results"));
    // A modal window over the Design window, which every window manager keeps above it.
    QVERIFY(results->isWindow());
    QVERIFY(results->windowHandle() != nullptr);
    QCOMPARE(results->windowHandle()->transientParent(), w.dialog->windowHandle());
    QCOMPARE(results->windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), results.data());

    // The same figures as the engine gives for that seed: the Largest side first, then the Smallest.
    testing::DataFixture& data = w.fixture.data;
    // The model reads male.cor for both runs although the Smallest side uses ukfemale.cor. This
    // gives the same figures only because DesignWindow writes one table to both files.
    MonteCarloModel model("male.cor", data.folder.Path(), w.fixture.settings->DesignParameters(), kSeed);
    PeopleData& adults = *w.fixture.adults;
    Silent silent;
    MonteCarloResult upper, lower;
    // The last argument names the side: false for the upper limits of the Largest side, true for
    // the lower limits of the Smallest.
    QVERIFY(model.Run(
        silent, {{95.0f, &adults.FindDimension("Stature")}, {95.0f, &adults.FindDimension("Hand breadth")}},
        upper, false));
    QVERIFY(model.Run(
        silent, {{5.0f, &adults.FindDimension("Stature")}, {5.0f, &adults.FindDimension("Sitting height")}},
        lower, true));
    // Compared as text, through the same formatting function, since the field shows a rounded
    // figure.
    QCOMPARE(ResultText(results, "upperPercentile"),
             QString::fromStdString(DesignPercentileText(upper.percentile)));
    QCOMPARE(ResultText(results, "lowerPercentile"),
             QString::fromStdString(DesignPercentileText(lower.percentile)));
    QCOMPARE(ResultText(results, "accommodated"),
             QString::fromStdString(AccommodatedText(results->UpperResult(), results->LowerResult())));
    QVERIFY(!results->findChild<QProgressBar*>("progressBar")->isVisible());
    QVERIFY(results->findChild<QPushButton*>("exportButton")->isEnabled());
    // The exact method is the default, and the window says so.
    const QString method(
        "Lower: exact method, error below 0.001 percentage points; "
        "Upper: exact method, error below 0.001 percentage points");
    QCOMPARE(results->findChild<QLabel*>("method")->text(), method);

    // View stats shows what the method reports for both sides: the exact method's error estimate and no
    // samples (before, "standard error = 0.00, sample count = 0" of the last side alone).
    QTest::mouseClick(results->findChild<QPushButton*>("statsButton"), Qt::LeftButton);
    QVERIFY(results->findChild<QLabel*>("statistics")->isVisible());
    // One line a side, Lower first.
    const QStringList statistics = results->findChild<QLabel*>("statistics")->text().split('\n');
    QCOMPARE(statistics.size(), 2);
    for (int side = 0; side < 2; ++side) {
      const QString& line = statistics[side];
      QVERIFY2(line.startsWith(side == 0 ? "Lower: Percentile = " : "Upper: Percentile = "),
               qPrintable(line));
      QVERIFY2(line.contains("error estimate = 0.00 (exact method), no samples"), qPrintable(line));
      QVERIFY2(!line.contains("sample count"), qPrintable(line));
    }
    QCOMPARE(results->findChild<QPushButton*>("statsButton")->text(), QString("Hide stats"));

    const QString trace = results->findChild<QLabel*>("trace")->text();
    const std::string table = results->Report()->largest.TableName();
    // Each side correlates by its own group's table (before, both took the Largest User's).
    const std::string smallestTable = results->Report()->smallest.TableName();
    QCOMPARE(smallestTable, std::string("ukfemale.cor"));
    // The texts and results are copied now, because the click on Export below destroys the window
    // they are read from.
    const QString lowerText = ResultText(results, "lowerPercentile");
    const QString upperText = ResultText(results, "upperPercentile");
    const float upperResult = results->UpperResult();
    const float lowerResult = results->LowerResult();
    QTest::mouseClick(results->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(results == nullptr);  // export closes the window
    QCOMPARE(w.exported.size(), std::size_t{1});
    const DesignRecord& record = w.exported.front();
    // The record's group is the Largest User's; the groups of both sides are named in the notes
    // checked further down.
    QCOMPARE(record.group, std::string("UK Male 19-65 years"));
    QCOMPARE(record.smallDimensions.size(), std::size_t{2});
    QCOMPARE(record.smallDimensions[1].name, std::string("Sitting height"));
    QCOMPARE(record.largeDimensions[1].name, std::string("Hand breadth"));
    QCOMPARE(record.largeDimensions[1].percentile, 95.0f);
    QVERIFY(record.lowerPercentile && record.upperPercentile);
    QCOMPARE(QString::fromStdString(DesignPercentileText(*record.lowerPercentile)), lowerText);
    QCOMPARE(QString::fromStdString(DesignPercentileText(*record.upperPercentile)), upperText);
    // Counting, and not just finding, also catches a note that was written twice.
    QVERIFY(std::count(record.notes.begin(), record.notes.end(), "Method: " + method.toStdString()) == 1);
    // Mixed Users: each side's group and table is named, in the trace and the record (before, only the
    // Largest User's).
    for (const std::string& side :
         {"Smallest User: UK Female 19-65 years, correlation table: " + smallestTable,
          "Largest User: UK Male 19-65 years, correlation table: " + table}) {
      QVERIFY2(trace.contains(QString::fromStdString(side)), qPrintable(trace));
      QVERIFY2(std::count(record.notes.begin(), record.notes.end(), side) == 1, side.c_str());
    }

    // Back in the design window: the combined percentile of the side shown, and Close.
    QVERIFY(w.Find<QPushButton>("calculateButton")->isEnabled());
    QCOMPARE(w.Text("closeButton"), QString("&Close"));
    QVERIFY(w.Find<QLineEdit>("combinedPercentile")->isVisible());
    // The tab still shows the Smallest side, so the lower result appears first and the upper one
    // after the change of tab.
    QCOMPARE(w.Text("combinedPercentile"), lowerText);
    w.ShowSide(DesignPercentilesWindow::kLargest);
    QCOMPARE(w.Text("combinedPercentile"), upperText);
    // The window keeps each side's result snapped by SnapToTabulated, while the field shows the
    // figure as the results window gave it.
    QCOMPARE(w.dialog->AutoLarge(), SnapToTabulated(upperResult));
    QCOMPARE(w.dialog->AutoSmall(), SnapToTabulated(lowerResult));
  }

  void oneDimensionSidesAreReportedWithoutARun() {
    DesignWindow w;
    // The Smallest side now has two dimensions and the Largest one. A single limit needs no
    // combining: its own percentile, 95, is the side's result.
    w.Pick(1, "Sitting height");
    w.Click("calculateButton");
    DesignResultsWindow* results = w.WaitForResults();
    QVERIFY(results != nullptr && results->Completed());
    QCOMPARE(ResultText(results, "upperPercentile"), QString("95.0"));  // one Largest dimension at 95
    QVERIFY(!ResultText(results, "lowerPercentile").isEmpty());
    QTest::mouseClick(results->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    // Close, unlike Export, hands over no record.
    QVERIFY(w.exported.empty());
  }

  void aMonteCarloRunAtItsMostSamplesIsMarkedNotSettled() {
    // The wanted consistency of 0.01 is far too fine for 100 samples of 2000 points, so the run
    // ends on the maximum and not because it has settled.
    DesignWindow w(true, "Stature", [](Settings& settings) {
      settings.designMethod = DesignMethod::MonteCarlo;
      settings.consistency = 0.01f;
      settings.maximumSamples = 100;
    });
    w.Pick(1, "Sitting height");
    // The box starts ticked, so this click clears it.
    w.Tick("calculateLargest");  // the Smallest side only
    w.Click("calculateButton");
    QPointer<DesignResultsWindow> results = w.WaitForResults();
    QVERIFY(results != nullptr && results->Completed());
    const QString method = results->findChild<QLabel*>("method")->text();
    // Only the beginning and the end are compared; the standard error between them comes out of
    // the sampling and is not fixed here.
    QVERIFY2(method.startsWith("Lower: Monte Carlo, standard error ") &&
                 method.endsWith(" after 100 samples, not settled"),
             qPrintable(method));
    QVERIFY(!ResultText(results, "lowerPercentile").isEmpty());
    QTest::mouseClick(results->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w.exported.size(), std::size_t{1});
    const std::vector<std::string>& notes = w.exported.front().notes;
    QVERIFY(std::count(notes.begin(), notes.end(), "Method: " + method.toStdString()) == 1);
  }

  void pauseThenStopEndsTheRunAndSaysSo() {
    // Up to 1000 samples and a very fine consistency keep the study going long enough for the
    // timers below to reach it.
    DesignWindow w(true, "Stature", [](Settings& settings) {
      settings.designMethod = DesignMethod::MonteCarlo;
      settings.numberOfSamples = 1000;
      settings.consistency = 0.01f;
    });
    w.Pick(1, "Sitting height");
    w.Tick("calculateLargest");  // the Smallest side only
    w.Click("calculateButton");
    DesignResultsWindow* results = w.dialog->ResultsWindow();
    QVERIFY(results != nullptr);
    bool wasPaused = false;
    QString pausedCaption;
    QStringList enabledDuringTheRun;
    // Fires inside the wait further down, when the study is under way. What it sees is stored in
    // locals and checked afterwards, because a failed check in here would leave only the lambda.
    QTimer::singleShot(50, results, [&] {
      // Every control of the Design window is locked while the results window runs.
      for (QWidget* control : w.dialog->findChildren<QWidget*>()) {
        // Restricted to the kinds of control a user can operate; labels and frames may stay
        // enabled without harm.
        const bool acts = qobject_cast<QAbstractButton*>(control) != nullptr ||
                          qobject_cast<QComboBox*>(control) != nullptr ||
                          qobject_cast<QTabBar*>(control) != nullptr;
        // findChildren also descends into the results window, which belongs to the Design window.
        // Comparing window() leaves that window's own buttons out.
        if (acts && control->window() == w.dialog.get() && control->isEnabled())
          enabledDuringTheRun << control->objectName();
      }
      QTest::mouseClick(results->findChild<QPushButton*>("pauseButton"), Qt::LeftButton);
      wasPaused = results->Paused();
      pausedCaption = results->findChild<QPushButton*>("pauseButton")->text();
      // Not while running.
      QTest::mouseClick(results->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
      // Covers the way out that the Escape key takes as well as the button. Both must be ignored,
      // which the check for a visible window confirms later.
      results->reject();
      // Stop is pressed while the study is still paused, so a paused worker has to wake up and
      // end.
      QTimer::singleShot(30, results, [results] {
        QTest::mouseClick(results->findChild<QPushButton*>("stopButton"), Qt::LeftButton);
      });
    });
    // Both conditions are needed: before the timer has fired wasPaused is false, and a study not
    // yet started is not running either.
    QTRY_VERIFY_WITH_TIMEOUT(wasPaused && !results->Running(), 20000);
    QCOMPARE(pausedCaption, QString("Restart"));
    QVERIFY2(enabledDuringTheRun.isEmpty(), qPrintable(enabledDuringTheRun.join(", ")));
    QVERIFY(!results->Completed());
    QVERIFY(results->isVisible());
    // A stop says so, in the figure, the method line and the record, and the seed stays in the trace
    // (before, the fields were blank, the seed went, and the record had empty figures and no method).
    QCOMPARE(ResultText(results, "lowerPercentile"), QString("stopped"));
    QVERIFY2(results->findChild<QLabel*>("method")->text().contains(kDesignStoppedText),
             qPrintable(results->findChild<QLabel*>("method")->text()));
    QVERIFY2(results->findChild<QLabel*>("trace")->text().contains("Seed: 4242"),
             qPrintable(results->findChild<QLabel*>("trace")->text()));
    // Close and Export come back after a stop.
    QVERIFY(results->findChild<QPushButton*>("exportButton")->isEnabled());
    QVERIFY(results->findChild<QPushButton*>("closeButton")->isEnabled());
    QTest::mouseClick(results->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w.exported.size(), std::size_t{1});
    const DesignRecord& record = w.exported.front();
    // A stopped side has no figure at all in the record, so that it cannot be taken for a result
    // of 0.
    QVERIFY(!record.lowerPercentile.has_value());
    QVERIFY(std::count(record.notes.begin(), record.notes.end(), std::string(kDesignStoppedText)) == 1);
    QVERIFY(std::count(record.notes.begin(), record.notes.end(), std::string("Seed: 4242")) == 1);
    // Nothing was calculated, so the button keeps the caption Cancel; after a completed study it
    // reads Close.
    QCOMPARE(w.Text("closeButton"), QString("&Cancel"));
    QVERIFY(!w.Find<QLineEdit>("combinedPercentile")->isVisible());
  }

  void automaticModeSearchesAndWritesBack() {
    // Automatic mode takes its dimensions from the saved settings and not from a current
    // dimension. Here two Largest slots are Auto (-1) and have to let 90 % of people through
    // together.
    DesignWindow w(false, "", [](Settings& settings) {
      MonteCarloSettings& saved = settings.MonteCarloFor(false);
      // The count has to agree with the slots filled below.
      saved.largestCount = 2;
      saved.dimensionNames[kLargestRow][0] = "Stature";
      saved.dimensionNames[kLargestRow][1] = "Sitting height";
      saved.dimensionPercentiles[kLargestRow][0] = -1.0f;
      saved.dimensionPercentiles[kLargestRow][1] = -1.0f;
      saved.targetTo = 90.0f;
      saved.TakeSnapshot(settings);
    });
    QCOMPARE(w.dialog->windowTitle(), QString("Automatic Dimension Percentiles"));
    QVERIFY(w.Find<QCheckBox>("updateSettings")->isChecked());
    QVERIFY(w.Find<QCheckBox>("adjustAuto")->isChecked());
    QCOMPARE(w.Text("targetLargest"), QString("90"));
    QCOMPARE(w.Text("targetSmallest"), QString("5"));
    // Only the Largest side's bit is set.
    QCOMPARE(w.dialog->SidesValid(), 2);  // no Smallest dimension
    w.ShowSide(DesignPercentilesWindow::kLargest);
    QCOMPARE(w.Text("slotPercentile1"), QString("Auto"));
    w.Click("calculateButton");
    // The search has begun when the click returns, so WaitForSearch cannot mistake a search not
    // yet started for one that has ended.
    QVERIFY(w.dialog->Searching());
    QVERIFY(w.WaitForSearch());
    QCOMPARE(w.Text("calculateButton"), QString("Complete"));
    QVERIFY(!w.Find<QPushButton>("calculateButton")->isEnabled());
    QCOMPARE(w.Text("closeButton"), QString("&Close"));
    const float found = w.dialog->AutoLarge();
    // Each limit has to lie above 90, because two limits together let through fewer people than
    // either alone. At 95 each they exclude at most 5 + 5, so 90 is reached there at the latest,
    // apart from the search's own tolerance.
    QVERIFY2(found > 90.0f && found < 99.999f, qPrintable(QString::number(found)));
    // All Auto slots of a side share the one percentile found.
    QCOMPARE(w.dialog->Percentile(DesignPercentilesWindow::kLargest, 1), found);
    QCOMPARE(w.Text("slotPercentile2"), QString::number(found));
    // The message line ends on the pair found: the percentile set and the people percentile it reaches.
    const QString line = w.Text("messages");
    const QString pair = QString::asprintf("Dim percentile = %3.2f, People percentile = ", found);
    QVERIFY2(line.contains(pair), qPrintable(line));
    // Takes the number between the end of the pair's text and the next comma. It must not fall
    // below the target of 90.
    QVERIFY2(line.mid(line.indexOf(pair) + pair.size()).section(',', 0, 0).toDouble() >= 90.0,
             qPrintable(line));
    w.Click("closeButton");
    const Settings& settings = *w.fixture.settings;
    // Read after Close, which is what writes the percentile found to the people settings. The side
    // that was not searched keeps its 5.
    QCOMPARE(settings.LargestSide(false).percentile, found);
    QCOMPARE(settings.SmallestSide(false).percentile, 5.0f);
    const MonteCarloSettings& saved = settings.MonteCarloFor(false);
    QCOMPARE(saved.largestCount, 2);
    QCOMPARE(saved.dimensionPercentiles[kLargestRow][1], found);
    QCOMPARE(saved.targetTo, 90.0f);
    // The Auto slots now hold fixed percentiles, so Adjust is saved as off.
    QVERIFY(!saved.adjustAuto);
  }

  // One Auto dimension needs no run; the line names the pair set (before, "Dim percentile = 0.00,
  // People percentile = 0.00" while the slot became 90).
  void anAutoSearchOfOneDimensionReportsThePairItSet() {
    DesignWindow w(false, "", [](Settings& settings) {
      MonteCarloSettings& saved = settings.MonteCarloFor(false);
      saved.largestCount = 1;
      saved.dimensionNames[kLargestRow][0] = "Stature";
      saved.dimensionPercentiles[kLargestRow][0] = -1.0f;
      saved.targetTo = 90.0f;
      saved.TakeSnapshot(settings);
    });
    w.Click("calculateButton");
    QVERIFY(w.WaitForSearch());
    // With a single limit the share of people equals the limit's percentile, so the target of 90
    // is the answer itself.
    QCOMPARE(w.dialog->AutoLarge(), 90.0f);
    QVERIFY2(w.Text("messages").startsWith("Dim percentile = 90.00, People percentile = 90.00"),
             qPrintable(w.Text("messages")));
  }

  void thePeoplePagesAutoButtonSearchesAndReloadsThePercentiles() {
    // The page opens the window through the factory, as the application wires it.
    testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
    WriteBinaryFile(fixture.data.folder.File("male.cor"), kTable);
    Settings& settings = *fixture.settings;
    settings.dataPointsPerSample = 2000;
    settings.consistency = 5.0f;
    MonteCarloSettings& saved = settings.MonteCarloFor(false);
    saved.largestCount = 2;
    saved.dimensionNames[kLargestRow][0] = "Stature";
    saved.dimensionNames[kLargestRow][1] = "Hand breadth";
    saved.dimensionPercentiles[kLargestRow][0] = -1.0f;
    saved.dimensionPercentiles[kLargestRow][1] = 50.0f;
    saved.targetTo = 90.0f;
    saved.TakeSnapshot(settings);
    // The sheet is built after the settings are complete, so its pages start from these values.
    SettingsSheet sheet(nullptr, settings, nullptr);
    // The page asks the sheet, and the sheet whoever runs it (the main window in the program).
    QObject::connect(&sheet, &SettingsSheet::AutomaticPercentilesRequested, [&](bool infant) {
      // The window gets no host for select mode, which is why its slot buttons are disabled, and
      // an empty export callback. Run keeps the emitting click waiting until the window closes.
      DesignPercentilesWindow dialog(&sheet, nullptr, settings, false, infant, {});
      dialog.Run();
    });
    sheet.show();
    PeoplePage* page = sheet.AdultPeoplePage();
    bool seen = false;
    bool canSelect = true;
    QTimer poll;
    poll.setInterval(10);
    // Works inside the event loop of the modal window, the only place where the test can act while
    // the click on autoButton has not returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<DesignPercentilesWindow*>(top);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        // Stopped first, because the wait below runs the event loop and a further tick would start
        // the same steps again.
        poll.stop();
        seen = true;
        // The tab is changed to the Largest side, the one that has saved dimensions, before its
        // slot button is looked at.
        dialog->findChild<QTabBar*>("sideTabs")->setCurrentIndex(DesignPercentilesWindow::kLargest);
        canSelect = dialog->findChild<QPushButton*>("slotButton3")->isEnabled();
        QTest::mouseClick(dialog->findChild<QPushButton*>("calculateButton"), Qt::LeftButton);
        if (!QTest::qWaitFor([dialog] { return !dialog->Searching(); }, 20000))
          qWarning("the search did not end");
        QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
      }
    });
    poll.start();
    // A way out if the steps above never close the window: it is ended after 10 seconds, so that
    // the test fails and does not hang.
    QTimer::singleShot(10000, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<DesignPercentilesWindow*>(top)) found->done(2);
      }
    });
    // Returns once the window has closed. The timers have to be running before this line.
    QTest::mouseClick(page->findChild<QPushButton*>("autoButton"), Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(!canSelect);  // no main window here, so no select mode
    const float found = settings.LargestSide(false).percentile;
    QVERIFY2(found > 90.0f, qPrintable(QString::number(found)));
    // The page must take up the new percentile while it stays open, both in its value and in the
    // text of its box.
    QCOMPARE(page->LargestPercentile(), found);
    QCOMPARE(page->findChild<QComboBox*>("largestPercentileBox")->currentText(),
             QString::fromStdString(FormatPercentile(found)));
  }

  void aSecondPressCancelsTheSearch() {
    // Sampling with these settings takes long enough for a second press 50 ms later to find the
    // search still going.
    DesignWindow w(true, "Stature", [](Settings& settings) {
      settings.designMethod = DesignMethod::MonteCarlo;
      settings.numberOfSamples = 1000;
      settings.consistency = 0.01f;
    });
    w.Pick(1, "Sitting height");
    w.Tick("adjustAuto");
    // Clears the Largest side, leaving a search of the Smallest side with two Auto slots.
    w.Tick("calculateLargest");
    // Set up before the first press. The same button serves both purposes, so its caption is
    // checked before it is pressed again.
    QTimer::singleShot(50, w.dialog.get(), [&w] {
      QCOMPARE(w.Text("calculateButton"), QString("Cancel calculation"));
      w.Click("calculateButton");
    });
    w.Click("calculateButton");
    QVERIFY(w.WaitForSearch());
    // A cancelled search leaves no trace: the slots stay Auto, the side has no percentile found
    // (-1), and closing does not change the settings.
    QCOMPARE(w.Text("slotPercentile1"), QString("Auto"));
    QCOMPARE(w.Text("calculateButton"), QString("Calculate..."));
    QCOMPARE(w.Text("closeButton"), QString("&Cancel"));
    QCOMPARE(w.dialog->AutoSmall(), -1.0f);
    w.Click("closeButton");
    QCOMPARE(w.fixture.settings->SmallestSide(false).percentile, 5.0f);
  }

  void theFromWindowOpensItAndTheIllustrationFillsASlot() {
    ClipboardExport::SetHelpPending(false);
    SetExplanationsAnsweredAtOnce(true);
    auto fixture = std::make_unique<testing::MainWindowFixture>();
    MainWindow& window = fixture->Start();
    fixture->ClickIcon(0);
    // A measurement is picked by clicking its two end points. Tips 0 and 1 give Stature here, and
    // tips 2 and 3 give Sitting height.
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(0));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(1));
    MeasurementsFromWindow* output = window.OutputWindow();
    QVERIFY(output != nullptr);
    QString first, picked;
    bool seen = false;
    bool enabled = false;
    QTimer poll;
    poll.setInterval(10);
    // Runs within the modal window that the last click opens. Results go into locals, as a failed
    // check here would not end the test.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      DesignPercentilesWindow* dialog = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<DesignPercentilesWindow*>(top); found && found->isVisible())
          dialog = found;
      }
      if (dialog == nullptr) return;
      // Settle and the clicks below handle events, so the timer must not fire again in the
      // meantime.
      poll.stop();
      seen = true;
      // The dimension being measured in the From window fills the first slot.
      first = dialog->findChild<QLineEdit*>("slotName1")->text();
      QTest::mouseClick(dialog->findChild<QPushButton*>("slotButton2"), Qt::LeftButton);
      testing::MainWindowFixture::Settle();
      // Hidden for select mode, yet still running.
      fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
      fixture->ClickIllustration(testing::MainWindowFixture::Tip(3));
      testing::MainWindowFixture::Settle();
      // Read through the pointer found at the start: the window was hidden for the pick, not
      // destroyed.
      picked = dialog->findChild<QLineEdit*>("slotName2")->text();
      enabled = dialog->findChild<QPushButton*>("closeButton")->isEnabled();
      QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    });
    poll.start();
    QTimer::singleShot(10000, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<DesignPercentilesWindow*>(top)) found->done(2);
      }
    });
    // Opens the Design window and returns after it has closed, so the timers above have to be
    // started first.
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(128)), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(first, QString("Stature"));
    QCOMPARE(picked, QString("Sitting height"));
    QVERIFY(enabled);  // the main window leaves select mode disabled; the window is its child
    const MonteCarloSettings& saved = window.MainSettings().MonteCarloFor(false);
    // Closing the window stored its slots, so the picked dimension appears in the saved settings
    // next to the first one.
    QCOMPARE(saved.smallestCount, 2);
    QCOMPARE(saved.dimensionNames[kSmallestRow][1], std::string("Sitting height"));
    fixture.reset();
  }

  // Opened from the settings sheet: the sheet makes way, an empty slot of either side is picked on the
  // illustration as in design mode, and the sheet comes back.
  void theAutomaticWindowPicksOnTheIllustrationInPlaceOfTheSheet() {
    ClipboardExport::SetHelpPending(false);
    SetExplanationsAnsweredAtOnce(true);
    auto fixture = std::make_unique<testing::MainWindowFixture>();
    MainWindow& window = fixture->Start();
    fixture->ClickIcon(0);
    // These start with the values that make the checks fail, so a timer that never finds its
    // window cannot let the test pass.
    bool sheetShownWithIt = true;
    bool sheetBack = false;
    std::array<bool, 2> selectable{};
    QString picked;
    QTimer sheetPoll;
    sheetPoll.setInterval(10);
    QTimer dialogPoll;
    dialogPoll.setInterval(10);
    // The second of two chained timers. It waits until the automatic window is visible, works
    // through it and closes it, which lets the click on autoButton return.
    QObject::connect(&dialogPoll, &QTimer::timeout, [&] {
      auto* dialog = VisibleTopLevel<DesignPercentilesWindow>();
      if (dialog == nullptr) return;
      dialogPoll.stop();
      testing::MainWindowFixture::Settle();
      sheetShownWithIt = VisibleTopLevel<SettingsSheet>() != nullptr;
      // The side constants serve as indexes into the array of two. The loop ends on the Largest
      // side, so the pick that follows goes into that side's first slot.
      for (int side : {DesignPercentilesWindow::kSmallest, DesignPercentilesWindow::kLargest}) {
        dialog->findChild<QTabBar*>("sideTabs")->setCurrentIndex(side);
        selectable[side] = dialog->findChild<QPushButton*>("slotButton1")->isEnabled();
      }
      QTest::mouseClick(dialog->findChild<QPushButton*>("slotButton1"), Qt::LeftButton);
      testing::MainWindowFixture::Settle();
      fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
      fixture->ClickIllustration(testing::MainWindowFixture::Tip(3));
      testing::MainWindowFixture::Settle();
      picked = dialog->findChild<QLineEdit*>("slotName1")->text();
      QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    });
    QObject::connect(&sheetPoll, &QTimer::timeout, [&] {
      auto* sheet = VisibleTopLevel<SettingsSheet>();
      if (sheet == nullptr) return;
      sheetPoll.stop();
      // Started before the click below, which does not return until the automatic window has
      // closed.
      dialogPoll.start();
      QTest::mouseClick(sheet->AdultPeoplePage()->findChild<QPushButton*>("autoButton"), Qt::LeftButton);
      // Looked at right after the automatic window has gone; the sheet is then rejected so that
      // the menu action can return.
      sheetBack = sheet->isVisible();
      sheet->reject();
    });
    sheetPoll.start();
    QTimer::singleShot(10000, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        // Takes any dialog, because either the sheet or the automatic window may be the one left
        // open.
        if (auto* dialog = qobject_cast<QDialog*>(top)) dialog->done(2);
      }
    });
    // Does not return until the sheet closes, so everything in between is done by the two timers.
    window.findChild<QAction*>("editSettingsAction")->trigger();
    QVERIFY(!sheetShownWithIt);
    QVERIFY(selectable[DesignPercentilesWindow::kSmallest]);
    QVERIFY(selectable[DesignPercentilesWindow::kLargest]);
    QCOMPARE(picked, QString("Sitting height"));
    QVERIFY(sheetBack);
    fixture.reset();
  }

  void theWindowsKeepTheirGeometryAndEveryTextFits_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("default font") << false;
    QTest::newRow("1.5 x font") << true;
  }

  // Picks, a run and its figures, the progress bar and the statistics line change no window's layout.
  void theWindowsKeepTheirGeometryAndEveryTextFits() {
    QFETCH(bool, large);
    // Declared before the window, so the larger font is in force when the window is laid out and
    // lasts until after it is destroyed.
    std::optional<testing::LargeFont> font;
    if (large) font.emplace();
    DesignWindow w;
    QCoreApplication::processEvents();
    // The layout before anything was done; the window is compared with it after the picks and
    // again after the study.
    const auto fresh = testing::Geometries(w.dialog.get());
    QStringList clipped = testing::TextsThatDoNotFit(w.dialog.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
    w.Pick(1, "Sitting height");
    w.ShowSide(DesignPercentilesWindow::kLargest);
    w.Pick(1, "Hand breadth");
    w.ShowSide(DesignPercentilesWindow::kSmallest);
    QCoreApplication::processEvents();
    QStringList moved = testing::Moved(fresh, testing::Geometries(w.dialog.get()));
    QVERIFY2(moved.isEmpty(), qPrintable("after the picks: " + moved.join(", ")));
    w.Click("calculateButton");
    QPointer<DesignResultsWindow> results = w.WaitForResults();
    QVERIFY(results != nullptr && results->Completed());
    QCoreApplication::processEvents();
    clipped = testing::TextsThatDoNotFit(results);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
    // The results window gets a starting layout of its own, taken after the study so that only the
    // statistics line can account for a difference.
    const auto finished = testing::Geometries(results);
    QTest::mouseClick(results->findChild<QPushButton*>("statsButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    clipped = testing::TextsThatDoNotFit(results);
    QVERIFY2(clipped.isEmpty(), qPrintable("with the statistics: " + clipped.join(" | ")));
    moved = testing::Moved(finished, testing::Geometries(results));
    QVERIFY2(moved.isEmpty(), qPrintable("with the statistics: " + moved.join(", ")));
    QTest::mouseClick(results->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The combined percentile is shown in room kept for it.
    QVERIFY(w.Find<QLineEdit>("combinedPercentile")->isVisible());
    moved = testing::Moved(fresh, testing::Geometries(w.dialog.get()));
    QVERIFY2(moved.isEmpty(), qPrintable("with the combined percentile: " + moved.join(", ")));

    DesignParametersDialog page(nullptr, *w.fixture.settings);
    page.show();
    QCoreApplication::processEvents();
    clipped = testing::TextsThatDoNotFit(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
  }

  // The study runs on a worker: a timer on the window thread keeps its time while five dimensions are
  // sampled, and Stop ends the run at once.
  void theWindowAnswersThroughoutAFiveDimensionRun() {
    testing::UiSettingsFixture fixture([](testing::DataFixture& data) {
      testing::UseNormalPercentiles(data);
      // The fifth dimension is added to the fixture's group. Its name must match the last row and
      // column of the table written below, as correlations go by name.
      data.adults.dimensions.push_back({"Foot length",
                                        5,
                                        0.0f,
                                        0.0f,
                                        0,
                                        {"", "", "", "", ""},
                                        {265.0f, 240.0f, 0.0f},
                                        {12.0f, 11.0f, 0.0f},
                                        ""});
    });
    WriteBinaryFile(fixture.data.folder.File("male.cor"),
                    "\tStature\tSitting height\tWeight\tHand breadth\tFoot length\n"
                    "Stature\t1\t0.8\t0.5\t0.4\t0.7\n"
                    "Sitting height\t0.8\t1\t0.4\t0.3\t0.5\n"
                    "Weight\t0.5\t0.4\t1\t0.3\t0.4\n"
                    "Hand breadth\t0.4\t0.3\t0.3\t1\t0.4\n"
                    "Foot length\t0.7\t0.5\t0.4\t0.4\t1\n");
    Settings& settings = *fixture.settings;
    settings.designMethod = DesignMethod::MonteCarlo;
    // At up to 1000 samples of 20000 points the study outlasts the measurement; a check further
    // down makes sure that it did.
    settings.dataPointsPerSample = 20000;
    settings.numberOfSamples = 1000;
    settings.consistency = 0.01f;
    std::vector<MonteCarloDimension> large;
    for (const char* name : {"Stature", "Sitting height", "Weight", "Hand breadth", "Foot length"})
      large.push_back({95.0f, &fixture.adults->FindDimension(name)});
    // Built directly, with no Design window behind it: no Smallest side, seed 5 and no export
    // callback.
    DesignResultsWindow results(nullptr, settings, false, {}, large, kCalcLargest, 5, {});
    results.show();
    QVERIFY(QTest::qWaitFor([&] { return results.Running(); }, 5000));

    constexpr int kInterval = 20;
    QTimer timer;
    // Qt's default timers are coarse and may move a tick by a few per cent, which would count as
    // lateness here.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kInterval);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 latest = 0;  // the most a tick came after its time
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      // Lateness is the gap since the previous tick less the interval: ticks at 20 and 75 ms give
      // 75 - 20 - 20 = 35 ms. Measuring from the last tick keeps one delay from counting again in
      // those that follow.
      latest = std::max(latest, now - last - kInterval);
      last = now;
      ++ticks;
    });
    clock.start();
    timer.start();
    // Waits with the event loop running, so the timer can tick and the worker's progress can
    // arrive.
    QTest::qWait(1500);
    timer.stop();
    QVERIFY2(results.Running(), "the run must last through the measurement");
    QVERIFY2(latest <= 50, qPrintable(QString("a tick came %1 ms late").arg(latest)));
    // 1500 / 20 is 75 ticks, and half of them, 37, is enough. Without this check a timer that
    // hardly ticked could pass on few measurements.
    QVERIFY(ticks >= 1500 / kInterval / 2);
    QVERIFY(results.findChild<QProgressBar*>("progressBar")->value() > 0);

    QTest::mouseClick(results.findChild<QPushButton*>("stopButton"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return results.Finished(); }, 5000));
    QVERIFY(!results.Completed());
  }

  void helpPages() {
    DesignWindow w;
    testing::HelpPages help({"designpercentiles.htm", "selectingdims.htm"});
    w.Click("helpButton");
    w.Click("howToSelectButton");
    QCOMPARE(help.opened, QStringList({"designpercentiles.htm", "selectingdims.htm"}));
  }

  void parametersWindow() {
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    // Values that differ from the defaults, so the fields show that they were read from the
    // settings and the reset at the end has something to change.
    settings.dataPointsPerSample = 50000;
    settings.consistency = 0.25f;
    DesignParametersDialog page(nullptr, settings);
    page.show();
    QCOMPARE(page.findChild<QLineEdit*>("dataPointsPerSample")->text(), QString("50000"));
    QCOMPARE(page.findChild<QLineEdit*>("consistency")->text(), QString("0.25"));
    QCOMPARE(page.findChild<QLineEdit*>("sampleSizeFactor")->text(), QString("2"));
    // The exact method needs none of the sampling fields.
    auto* method = page.findChild<QComboBox*>("method");
    QCOMPARE(method->currentText(), QString("Exact (computed at once)"));
    QVERIFY(!page.findChild<QLineEdit*>("consistency")->isEnabled());
    // Index 1 is the Monte Carlo method, which enables the sampling fields.
    method->setCurrentIndex(1);
    QVERIFY(page.findChild<QLineEdit*>("consistency")->isEnabled());
    QCOMPARE(page.findChild<QLineEdit*>("maximumSamples")->text(), QString("10000"));
    // Keystrokes outside a number are refused as they are typed.
    struct Typed {
      const char* field;
      const char* typed;
      const char* shown;
    };
    // Each key is judged on its own and the good ones around it stay: the second point of 0.2.3 is
    // dropped and leaves 0.23, the comma of 1,5 leaves 15, and the minus of -5 leaves 5.
    for (const Typed& t :
         {Typed{"dataPointsPerSample", "20000abc", "20000"}, Typed{"consistency", "0.2.3", "0.23"},
          Typed{"sampleSizeFactor", "1,5", "15"}, Typed{"numberOfSamples", "-5", "5"}}) {
      auto* edit = page.findChild<QLineEdit*>(t.field);
      edit->clear();
      QTest::keyClicks(edit, t.typed);
      QCOMPARE(edit->text(), QString(t.shown));
    }
    // Out of range: the message names the range, the window stays open and nothing is stored.
    struct Case {
      const char* field;
      const char* text;
      const char* message;
    };
    for (const Case& c :
         {Case{"dataPointsPerSample", "5000", "Invalid input: value is not in the range 10000 to 10000000 "},
          Case{"numberOfSamples", "1001", "Invalid input: value is not in the range 5 to 1000 "},
          Case{"consistency", "0.001", "Invalid input: value is not in the range 0.01 to 5 "},
          Case{"sampleSizeFactor", "", "Invalid input: value missing"},
          Case{"sampleRange", "11", "Invalid input: value is not in the range 3 to 10 "}}) {
      // Puts the stored values back, so that the field under test is the only wrong one. The
      // stored method is still Exact, hence Monte Carlo is chosen again on the next line.
      page.ShowValues();
      method->setCurrentIndex(1);
      // setText bypasses the checks made on keystrokes, so the value reaches the range check
      // behind OK.
      page.findChild<QLineEdit*>(c.field)->setText(c.text);
      const int shown = MessageBox::ShownCount();
      // The answer has to be set before the click, because the message box is shown from within
      // it.
      MessageBox::SetNextAnswer(MessageAnswer::Ok);
      QTest::mouseClick(page.findChild<QPushButton*>("okButton"), Qt::LeftButton);
      QVERIFY2(page.isVisible(), c.field);
      QCOMPARE(MessageBox::ShownCount(), shown + 1);
      QCOMPARE(MessageBox::LastText(), QString(c.message));
      // Checked after each case: a refused dialog must not store part of its values.
      QCOMPARE(settings.dataPointsPerSample, 50000u);
    }
    page.ShowValues();
    // 3 is the lowest value the range allows, so this also shows that the lower end itself is
    // accepted.
    page.findChild<QLineEdit*>("sampleRange")->setText("3");
    page.findChild<QLineEdit*>("sampleSizeFactor")->setText("1");
    page.findChild<QLineEdit*>("maximumSamples")->setText("5000");
    method->setCurrentIndex(1);
    QTest::mouseClick(page.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    QVERIFY(!page.isVisible());
    QCOMPARE(settings.designMethod, DesignMethod::MonteCarlo);
    QCOMPARE(settings.maximumSamples, 5000);
    QCOMPARE(settings.sampleRange, std::int16_t{3});
    QCOMPARE(settings.sampleSizeFactor, 1.0f);
    // Reset writes the defaults at once; Cancel does not undo it.
    page.show();
    QTest::mouseClick(page.findChild<QPushButton*>("resetButton"), Qt::LeftButton);
    // The fields show the defaults at once, without the dialog being opened again.
    QCOMPARE(page.findChild<QLineEdit*>("consistency")->text(), QString("0.1"));
    QTest::mouseClick(page.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    // The settings hold the defaults although the dialog was left by Cancel. The values stored by
    // OK before, such as the 5000 samples and the Monte Carlo method, are gone too.
    QCOMPARE(settings.dataPointsPerSample, 20000u);
    QCOMPARE(settings.consistency, 0.1f);
    QCOMPARE(settings.sampleRange, std::int16_t{5});
    QCOMPARE(settings.designMethod, DesignMethod::Exact);
    QCOMPARE(settings.maximumSamples, 10000);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignPercentilesWindowTest);
#include "design_percentiles_window_test.moc"
