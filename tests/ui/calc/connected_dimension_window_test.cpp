/*
 * Drives the connected dimension window through its named controls and compares the texts it shows
 * and the record it exports. A helper struct builds the data, the settings and the dialog, and
 * stands in for the correlation table and the export, so that a test chooses the coefficient and
 * sees what was asked and handed over. Typing goes key by key, and the figures are read straight
 * back from the controls. The last tests also run the real correlation reader, the help page, the
 * ways to close, and the settings sheet opened from the window.
 */
#include "ui/calc/connected_dimension_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/database_writer.h"
#include "core/data/measurement_format.h"
#include "core/export/export_record.h"
#include "ui/common/beep.h"
#include "ui/common/message_box.h"
#include "ui/help_pages.h"
#include "ui/layout_checks.h"
#include "ui/settings/settings_sheet.h"
#include "ui/typing.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// X is the current dimension, Y the connected one; the coefficient is whatever the test sets.
struct ConnectedWindow {
  // Data and settings must be complete before the dialog is made, since the figures are worked out
  // as it opens. The prepare function can change the data first, and the extra row is added after
  // it.
  ConnectedWindow(const std::string& x, const std::string& y, std::optional<double> r,
                  const std::function<void(testing::DataFixture&)>& prepare = {})
      : fixture(prepare), coefficient(r) {
    // The window starts at the 97th percentile of X, which the small table then holds too.
    auto& rows = fixture.data.percentiles;
    rows.push_back({97.0f, {1.881f, 2.1f, 2.2f}});
    // The new row was put at the end; sorting brings the percentiles back into rising order before
    // the table is written.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    fixture.data.Write();
    fixture.settings->CurrentSmallest().percentile = 5.0f;
    fixture.settings->CurrentLargest().percentile = 95.0f;
    fixture.settings->SelectDimension(x);
    // The outer function makes a lookup from the settings and counts how often that happens; the
    // inner one notes the pair asked for and returns the coefficient as it is at that moment. Both
    // hold this struct's address, so a test can change the coefficient later, and the struct must
    // not be moved or copied.
    dialog = std::make_unique<ConnectedDimensionWindow>(
        nullptr, *fixture.settings, y,
        [this](const Settings&) {
          ++tablesMade;
          return [this](const std::string& row, const std::string& column) {
            asked = row + "/" + column;
            return coefficient;
          };
        },
        nullptr);
    // The record can be of several kinds, and std::get throws on the wrong one, so the kind is
    // checked first. The parameter hides the field of the same name, hence this->record.
    dialog->SetResultExport([this](QWidget*, const ExportRecord& record, bool picture) {
      exported = std::holds_alternative<ConnectedRecord>(record);
      if (exported) this->record = std::get<ConnectedRecord>(record);
      withPicture = picture;
      return true;
    });
  }

  // Looks for a line edit, a combo box and a label of that name in turn. An unknown name ends the
  // program, so a misspelt one cannot pass where a test expects an empty text.
  QString Text(const char* name) const {
    if (auto* edit = dialog->findChild<QLineEdit*>(name)) return edit->text();
    if (auto* box = dialog->findChild<QComboBox*>(name)) return box->currentText();
    if (auto* label = dialog->findChild<QLabel*>(name)) return label->text();
    qFatal("no control %s", name);
  }
  // Empties the box and sends one key at a time, so the window handles every text on the way: "95"
  // passes through an empty box and "9". A combo box must be editable, as the keys go to its line
  // edit.
  void Type(const char* name, const QString& text) {
    QLineEdit* edit = dialog->findChild<QLineEdit*>(name);
    if (edit == nullptr) edit = dialog->findChild<QComboBox*>(name)->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  void Click(const char* name) { QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton); }

  testing::UiSettingsFixture fixture;
  std::optional<double> coefficient;
  int tablesMade = 0;
  std::string asked;
  bool exported = false;
  bool withPicture = false;
  ConnectedRecord record;
  // Declared last and so destroyed first, while the settings and the fields its callbacks write to
  // still exist.
  std::unique_ptr<ConnectedDimensionWindow> dialog;
};

}  // namespace

class ConnectedDimensionWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialog is not shown here, so these figures have to be there from its construction, with
  // the table made just once.
  void figuresShowAsSoonAsTheWindowOpens() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    QCOMPARE(w.Text("primaryName"), QString("Sitting height"));
    QCOMPARE(w.Text("connectedName"), QString("Stature"));
    QCOMPARE(w.Text("primaryPercentile"), QString("97"));
    QCOMPARE(w.Text("smallestPercentile"), QString("5"));
    QCOMPARE(w.Text("largestPercentile"), QString("95"));
    QCOMPARE(w.Text("largestOptional"), QString("+0"));
    QCOMPARE(w.Text("smallestOptional"), QString("-0"));
    QCOMPARE(w.Text("optionalCaption"), QString("enter optional item"));
    QCOMPARE(w.Text("unitName"), QString("mm"));
    QCOMPARE(w.Text("groupText"), QString("UK Male 19-65 years"));
    QVERIFY(w.Text("largestValue") != "n/a" && !w.Text("largestValue").isEmpty());
    QVERIFY(w.Text("smallestTotal") != "n/a");
    QCOMPARE(w.tablesMade, 1);
    QCOMPARE(w.asked, std::string("Sitting height/Stature"));  // X's name is the row
    QCOMPARE(w.dialog->findChild<QComboBox*>("primaryPercentile")->count(), 17);
  }

  // An editable combo box completes typed text from its list by default. The 9 is the start of 97,
  // which the table holds, and must not grow into it.
  void typedPercentilesStayAsTyped() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    for (const char* box : {"primaryPercentile", "smallestPercentile", "largestPercentile"}) {
      for (const char* typed : {"97", "9"}) {
        QVERIFY(testing::TypeAndLeave(w.dialog->findChild<QComboBox*>(box), typed));
        QCOMPARE(w.Text(box), QString(typed));
      }
    }
  }

  void everyTextFits_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("default font") << false;
    QTest::newRow("1.5 x font") << true;
  }

  void everyTextFits() {
    QFETCH(bool, large);
    // Filled before the window is built, so that the dialog is laid out in the larger font, and
    // declared before it, so that it outlives the dialog.
    std::optional<testing::LargeFont> font;
    if (large) font.emplace();
    ConnectedWindow w("Sitting height", "Stature", 0.5);
    w.dialog->show();
    QCoreApplication::processEvents();
    const QStringList clipped = testing::TextsThatDoNotFit(w.dialog.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
  }

  // With a coefficient of 0 the connected dimension does not follow the primary one: X stays at
  // its 97th percentile, yet the 50th of Y is its plain median, 1740 on the largest side and 1610
  // on the smallest.
  void uncorrelatedDimensionCentresOnItsMedian() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    w.Type("largestPercentile", "50");
    w.Type("smallestPercentile", "50");
    QCOMPARE(w.Text("largestValue"), QString("1740"));
    QCOMPARE(w.Text("smallestValue"), QString("1610"));
    QCOMPARE(w.Text("largestTotal"), QString("1740"));
    // Away from its median the range widens: the 95th lies above the median.
    w.Type("largestPercentile", "95");
    // A text such as "n/a" converts to 0, so this also fails when there is no figure at all.
    QVERIFY(w.Text("largestValue").toInt() > 1740);
  }

  // The spread of Y given X shrinks with the square root of 1 - r², which is 0 for r = 1. The 95th
  // and the 5th percentile then both fall on the predicted value, and for X at its median that is
  // the median of Y.
  void perfectCorrelationAtTheMedianHasNoSpread() {
    ConnectedWindow w("Sitting height", "Stature", 1.0);
    w.Type("primaryPercentile", "50");
    QCOMPARE(w.Text("largestValue"), QString("1740"));   // at the 95th of Y given X
    QCOMPARE(w.Text("smallestValue"), QString("1610"));  // at the 5th
  }

  // Covers two causes: a table without the pair, and a connected name the data does not hold. In
  // the second case the window must still open, although a coefficient is on offer.
  void missingCoefficientOrDimensionShowsNotAvailable() {
    ConnectedWindow none("Sitting height", "Stature", std::nullopt);
    for (const char* cell : {"largestValue", "largestTotal", "smallestValue", "smallestTotal"}) {
      QCOMPARE(none.Text(cell), QString("n/a"));
    }
    ConnectedWindow missing("Sitting height", "No such dimension", 0.5);
    QCOMPARE(missing.Text("largestTotal"), QString("n/a"));
    QCOMPARE(missing.Text("smallestTotal"), QString("n/a"));
  }

  void slumpRowAndTotal() {
    ConnectedWindow w("Stature", "Sitting height", 1.0);
    w.fixture.settings->CurrentLargest().slumped = 1;
    w.fixture.settings->CurrentLargest().slumpValue = 25;
    w.fixture.settings->CurrentSmallest().slumped = 0;
    // The slump settings were changed after the dialog was built, so its rows are refreshed by
    // hand. Typing the percentile then works out the totals.
    w.dialog->ShowAdjustmentRows();
    w.Type("primaryPercentile", "50");
    QCOMPARE(w.Text("rowCaption0"), QString("Sitting Slump"));
    QCOMPARE(w.Text("rowLargest0"), QString("-25"));
    QCOMPARE(w.Text("rowSmallest0"), QString("0"));
    QCOMPARE(w.Text("rowCaption1"), QString("Headwear"));
    QCOMPARE(w.Text("rowLargest1"), QString("1x0"));
    QCOMPARE(w.Text("rowCaption2"), QString());
    QCOMPARE(w.Text("largestValue"), QString("910"));
    // The slump counts on the side that has it switched on: 910 - 25 = 885. The smallest side has
    // it off and keeps its 850.
    QCOMPARE(w.Text("largestTotal"), QString("885"));
    QCOMPARE(w.Text("smallestTotal"), QString("850"));
  }

  // Slump and four adjustments make five items for three rows, so the last two get no row. The
  // second factor, "2", with the second value, 5, reads "2x5".
  void slumpAndFourAdjustmentsFillTheThreeRows() {
    ConnectedWindow w("Stature", "Sitting height", 1.0, [](testing::DataFixture& data) {
      data.adults.dimensions[1].adjustments = {"1", "2", "", "3", "4"};
    });
    w.fixture.settings->CurrentLargest().adjustments = {0.0f, 5.0f, 0.0f, 0.0f, 0.0f};
    w.dialog->ShowAdjustmentRows();
    QCOMPARE(w.Text("rowCaption0"), QString("Sitting Slump"));
    QCOMPARE(w.Text("rowCaption1"), QString("Headwear"));
    QCOMPARE(w.Text("rowCaption2"), QString("Shoes"));
    QCOMPARE(w.Text("rowLargest2"), QString("2x5"));
  }

  // The unit follows the connected dimension, so Weight reads Kg where a length would read mm.
  void noAdjustmentsReadNone() {
    ConnectedWindow w("Stature", "Weight", 0.0);
    QCOMPARE(w.Text("rowCaption0"), QString(" (none)"));
    QCOMPARE(w.Text("unitName"), QString("Kg"));
  }

  void optionalItemsInBothUnitSystems() {
    ConnectedWindow w("Sitting height", "Stature", 1.0);
    w.Type("primaryPercentile", "50");
    w.Type("largestOptional", "25");
    QCOMPARE(w.Text("largestTotal"), QString("1765"));
    w.Click("unitsButton");
    QVERIFY(!w.fixture.settings->metricUnits);
    // 25 mm is 0.98 in, shown as 1.0.
    QCOMPARE(w.Text("largestOptional"), QString("1.0"));
    QCOMPARE(w.Text("smallestOptional"), QString("-0"));  // zero stays as typed
    QCOMPARE(w.Text("unitName"), QString("in"));
    QCOMPARE(w.Text("largestTotal"), QString("69.5"));  // 1740 + 25 mm
    w.Type("largestOptional", "+1");
    QCOMPARE(w.Text("largestTotal"), QString("69.5"));  // an inch adds 25 mm
    w.Type("largestOptional", "-1.5");
    QCOMPARE(w.Text("largestOptional"), QString("-1.5"));
    w.Click("unitsButton");
    // -1.5 in is -38.1 mm, shown as -38, and the total becomes 1740 - 38 = 1702.
    QCOMPARE(w.Text("largestOptional"), QString("-38"));
    QCOMPARE(w.Text("largestTotal"), QString("1702"));
  }

  void invalidOptionalTextBeepsAndKeepsTheLastFigure() {
    ConnectedWindow w("Sitting height", "Stature", 1.0);
    w.Type("largestOptional", "+12");
    const QString total = w.Text("largestTotal");
    const int beeps = BeepCount();
    // Sent without Type, which would empty the box first; here the letter has to meet the "+12"
    // already in it.
    QTest::keyClicks(w.dialog->findChild<QLineEdit*>("largestOptional"), "a");
    QVERIFY(BeepCount() > beeps);
    QCOMPARE(w.Text("largestOptional"), QString("+12"));
    QCOMPARE(w.Text("largestTotal"), total);
    w.Type("largestOptional", "1.5");  // no decimals in millimetres
    // The point is refused and the digits around it stay, so the keys 1, point and 5 leave 15.
    QCOMPARE(w.Text("largestOptional"), QString("15"));
  }

  // Each row gives the keys and the text left after the last one. A second point takes the first
  // with it, and 100 is replaced by 0.01 rather than cut to 10. "0." has to stay, or 0.5 could not
  // be typed.
  void percentileBoxesCheckTheirTexts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("trailing letter") << "97.5x"
                                     << "97.5";
    QTest::newRow("second point") << "5.."
                                  << "5";
    QTest::newRow("too large") << "100"
                               << "0.01";
    QTest::newRow("on the way to 0.5") << "0."
                                       << "0.";
  }

  void percentileBoxesCheckTheirTexts() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ConnectedWindow w("Sitting height", "Stature", 0.5);
    w.Type("primaryPercentile", typed);
    QCOMPARE(w.Text("primaryPercentile"), shown);
  }

  // Zero gives no figures but stays in the box, because it may be the start of a longer number.
  // The keys ".5" are added to it, which Type would prevent by clearing it first.
  void percentileZeroInXShowsNotAvailable() {
    ConnectedWindow w("Sitting height", "Stature", 0.5);
    w.Type("primaryPercentile", "0");
    QCOMPARE(w.Text("largestTotal"), QString("n/a"));
    QTest::keyClicks(w.dialog->findChild<QComboBox*>("primaryPercentile")->lineEdit(), ".5");
    QCOMPARE(w.Text("primaryPercentile"), QString("0.5"));
    QVERIFY(w.Text("largestTotal") != "n/a");
  }

  void exportAndCloseHandsOverTheRecord() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    // Shown first, so that being hidden after the export means the window has closed.
    w.dialog->show();
    w.Type("largestOptional", "+7");
    w.Click("exportCloseButton");
    QVERIFY(w.exported);
    QCOMPARE(w.dialog->result(), 1);
    QVERIFY(!w.dialog->isVisible());
    const ConnectedRecord& r = w.record;
    QCOMPARE(r.dimension, std::string("Sitting height"));
    QCOMPARE(r.connected, std::string("Stature"));
    QCOMPARE(r.largest.group, std::string("UK Male 19-65 years"));
    QCOMPARE(r.smallest.group, std::string("UK Male 19-65 years"));
    QCOMPARE(r.primaryPercentile, 97.0f);
    QCOMPARE(r.largest.percentile, 95.0f);
    QCOMPARE(r.smallest.percentile, 5.0f);
    QVERIFY(r.largest.total && r.smallest.total);
    // The record keeps the total as a number, so it is formatted as the window does it before the
    // two are compared.
    QCOMPARE(QString::fromStdString(FormatMeasurement(*r.largest.total, true, true)), w.Text("largestTotal"));
    QCOMPARE(QString::fromStdString(FormatMeasurement(*r.smallest.total, true, true)),
             w.Text("smallestTotal"));
    QCOMPARE(r.optionalItem, std::string("enter optional item"));
    QCOMPARE(r.largest.optionalValue, 7.0f);
    QVERIFY(r.units.isLength);
    QVERIFY(!w.withPicture);  // RTF without the illustrations option
  }

  // In inches the typed 2 goes into the record in stored millimetres, so that the export shows 2.0, not a
  // second conversion of it (0.1).
  void anOptionalValueInInchesIsExportedAsShown() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    w.fixture.settings->metricUnits = false;
    w.dialog->show();
    w.Type("largestOptional", "2");
    w.Click("exportCloseButton");
    QVERIFY(w.exported);
    // Only the text in inches is compared: 50.8 mm, for example, gives 50.8 / 25.4 = 2.0.
    QCOMPARE(FormatMeasurement(w.record.largest.optionalValue, false, true), std::string("2.0"));
  }

  // Uses the real reader without a window. The result is empty when the table cannot be read,
  // while a lookup that works returns no value for a pair the table lacks, so callers have to
  // check both.
  void coefficientsComeFromTheLargestUsersTable() {
    testing::UiSettingsFixture fixture;
    WriteBinaryFile(fixture.data.folder.File("male.cor"),
                    "\tStature\tSitting height\nStature\t1\t0.5\nSitting height\t0.5\t1\n");
    const CorrelationLookup male = MonteCarloCorrelations()(*fixture.settings);
    QVERIFY(male);
    // The fallback of -1 turns a missing value into a failed comparison.
    QCOMPARE(male("Stature", "Sitting height").value_or(-1.0), 0.5);
    QVERIFY(!male("Stature", "Hand breadth").has_value());
    // The women's table cannot be read (a line longer than any table line): reported, and no coefficients.
    // A missing table would end the program, as a missing data file does.
    WriteBinaryFile(fixture.data.folder.File("ukfemale.cor"), "\tStature\n" + std::string(40000, '1') + "\n");
    fixture.settings->LargestSide(false).population = &fixture.Group(false, "UK Female");
    const int shown = MessageBox::ShownCount();
    // Set before the reader runs, as the message box comes up during the call.
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    QVERIFY(!MonteCarloCorrelations()(*fixture.settings));
    QCOMPARE(MessageBox::ShownCount(), shown + 1);
    QCOMPARE(MessageBox::LastCaption(), QString("Connected dimension:"));
  }

  void helpPage() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    testing::HelpPages help({"connecteddim.htm"});
    w.Click("helpButton");
    QCOMPARE(help.opened, QStringList({"connecteddim.htm"}));
  }

  void closeAndRightButton() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    w.dialog->show();
    w.Click("closeButton");
    QCOMPARE(w.dialog->result(), 1);
    QVERIFY(!w.exported);
    w.dialog->show();
    // Showing the dialog again does not reset its result, so the 1 from the first close is still
    // there. The check after Enter therefore looks at visibility, and the right button is told
    // apart by its 2.
    QTest::keyClick(w.dialog.get(), Qt::Key_Return);  // Enter does nothing
    QVERIFY(w.dialog->isVisible());
    QTest::mouseClick(w.dialog.get(), Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(w.dialog->result(), 2);
  }

  void settingsRemakeTheCorrelationsAndTheFigures() {
    ConnectedWindow w("Sitting height", "Stature", 0.0);
    w.dialog->show();
    int changes = 0;
    connect(w.dialog.get(), &ConnectedDimensionWindow::SettingsChanged, [&] { ++changes; });
    // Both flags start at the value that fails, so the test cannot pass if the timer finds no
    // settings sheet.
    bool onlyCurrentSide = false;
    bool shownWithTheSheet = true;
    // The sheet is modal and holds up the click until it closes, so the timer is set beforehand
    // and does its work inside the sheet's event loop.
    QTimer::singleShot(50, w.dialog.get(), [&] {
      auto* sheet = qobject_cast<SettingsSheet*>(QApplication::activeModalWidget());
      if (sheet == nullptr) return;
      onlyCurrentSide = sheet->InfantPeoplePage() == nullptr;
      shownWithTheSheet = w.dialog->isVisible();
      w.fixture.settings->CurrentLargest().slumped = 0;
      sheet->accept();
    });
    // Changed after the window opened with 0.0, so "n/a" can appear only if the figures are worked
    // out again after the sheet.
    w.coefficient = std::nullopt;
    w.Click("settingsButton");
    QVERIFY(onlyCurrentSide);
    QVERIFY(!shownWithTheSheet);     // the window makes way for the sheet
    QVERIFY(w.dialog->isVisible());  // and comes back
    QCOMPARE(changes, 1);
    // One table from opening the window and one from accepting the sheet.
    QCOMPARE(w.tablesMade, 2);
    QCOMPARE(w.Text("largestTotal"), QString("n/a"));  // the new table has no coefficient
    // The sheet was limited to the current side while it was open; the settings must not keep that
    // limit afterwards.
    QVERIFY(!w.fixture.settings->CurrentSideOnly());
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::ConnectedDimensionWindowTest);
#include "connected_dimension_window_test.moc"
