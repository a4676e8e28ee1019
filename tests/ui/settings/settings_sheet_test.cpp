/*
 * Drives the settings sheet as a user does, by clicks and typed keys, and compares the Settings
 * object before and after. A test puts its starting values into the settings of its own fixture,
 * builds the sheet from them, changes widgets found by object name and then presses OK or Cancel.
 * Values must be set before the sheet is built, since the pages are filled from them. The beep and
 * message box counters are not part of the fixture, so tests compare them with a count taken just
 * before the action.
 */
#include "ui/settings/settings_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/data/population.h"
#include "core/export/export_writer_owner.h"
#include "ui/common/beep.h"
#include "ui/common/message_box.h"
#include "ui/help_pages.h"
#include "ui/settings/clothing_page.h"
#include "ui/settings/export_page.h"
#include "ui/settings/greyable_list_view.h"
#include "ui/settings/people_page.h"
#include "ui/typing.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Searches all descendants by object name and ends the program when there is none, so callers use
// the result without a null check. The adult and the infant page both have a child called
// groupBox, so such widgets are looked up from their page and not from the sheet.
template <typename T>
T* Find(QWidget* parent, const char* name) {
  T* widget = parent->findChild<T*>(name);
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

QStringList TabTitles(const SettingsSheet& sheet) {
  QStringList titles;
  for (int i = 0; i < sheet.Tabs()->count(); ++i) titles << sheet.Tabs()->tabText(i);
  return titles;
}

QStringList Entries(const QComboBox* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

// Replaces the text of an edit as typing does: select all, then type.
void Type(QLineEdit* edit, const QString& text) {
  // With everything selected, the first key replaces the old text. An empty text has no keys to
  // send and would leave the old text in place, so Delete is pressed instead. Real key events pass
  // through the cell's input checks one by one, as the clothing tests need.
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
}

void ClickOk(SettingsSheet& sheet) {
  QTest::mouseClick(Find<QPushButton>(&sheet, "okButton"), Qt::LeftButton);
}

}  // namespace

class SettingsSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // With both data sets in use the sheet has five tabs. In infant mode with only the current side
  // wanted, the adult tabs go and AdultPeoplePage() returns null, so callers must check it.
  void pagesByDataSetAndCaptionByFile() {
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    {
      // This sheet lives in its own block, so it is gone before the settings change for the second
      // one.
      SettingsSheet sheet(nullptr, settings, nullptr);
      QCOMPARE(TabTitles(sheet), QStringList({"User settings", "Adjustments", "Infant settings",
                                              "Infant adjustments", "Export / View"}));
      // The file name tried at start-up is remembered even when there was no such file.
      const QString expected = settings.SettingsFileName().has_value()
                                   ? "Settings : " + QString::fromStdString(*settings.SettingsFileName())
                                   : "Settings";
      QCOMPARE(sheet.windowTitle(), expected);
    }
    settings.infantMode = true;
    settings.SetCurrentSideOnly(true);
    settings.SetSettingsFileName("/home/user/work.qdx");
    // The last argument is the tab to open on, counted among the tabs present: 1 is "Infant
    // adjustments" here, but would be "Adjustments" in the full set of five.
    SettingsSheet sheet(nullptr, settings, nullptr, 1);
    QCOMPARE(TabTitles(sheet), QStringList({"Infant settings", "Infant adjustments", "Export / View"}));
    QVERIFY(sheet.AdultPeoplePage() == nullptr);
    QCOMPARE(sheet.Tabs()->currentIndex(), 1);
    QCOMPARE(sheet.windowTitle(), QString("Settings : /home/user/work.qdx"));
  }

  // The help page depends on the kind of tab and not on its data set: tab 2, the infant settings,
  // opens the same settings.htm as tab 0. The tabs are visited out of order, so the list of opened
  // pages also shows that the current tab is asked at each click.
  void helpOpensThePageOfTheTabShown() {
    testing::UiSettingsFixture fixture;
    testing::HelpPages help({"settings.htm", "clothing.htm", "export.htm"});
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    for (int tab : {0, 1, 4, 2}) {
      sheet.Tabs()->setCurrentIndex(tab);
      QTest::mouseClick(Find<QPushButton>(&sheet, "helpButton"), Qt::LeftButton);
    }
    QCOMPARE(help.opened, QStringList({"settings.htm", "clothing.htm", "export.htm", "settings.htm"}));
  }

  // "Show all" cannot stay off while there is no composite group, because the list would then be
  // empty.
  void peoplePageListsGroupsAndTicksShowAllByItself() {
    testing::UiSettingsFixture fixture;
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    PeoplePage* page = sheet.AdultPeoplePage();
    auto* showAll = Find<QCheckBox>(page, "showAllGroups");
    auto* groups = Find<GreyableComboBox>(page, "groupBox");
    QVERIFY(showAll->isChecked());  // a single population is the group
    QCOMPARE(Entries(groups), QStringList({"UK Boys", "UK Female", "UK Male"}));
    QCOMPARE(groups->currentText(), QString("UK Male"));
    // Unticked without any composite group: the page ticks it again and lists every group.
    showAll->click();
    QVERIFY(showAll->isChecked());
    QCOMPARE(groups->count(), 3);
    QVERIFY(Find<QPushButton>(page, "defineUserGroupButton")->isEnabled());
    QVERIFY(Find<QPushButton>(page, "autoButton")->isEnabled());
  }

  // A composite group mixes measured groups by percentage, here 50 and 50. While it is the chosen
  // group, "show all" starts unticked, the list holds composites alone and the age list is
  // disabled, and the age list follows each later choice.
  void compositeGroupListsAloneAndDisablesTheAgeList() {
    testing::UiSettingsFixture fixture;
    MultiplePopulation& mix =
        fixture.AddComposite(false, "Mixed staff", {{"UK Male", 50}, {"UK Female", 50}});
    // The mix is given to the Largest User alone. The sheet still opens on it, and after OK the
    // Smallest User has it too, which the last check confirms.
    fixture.settings->LargestSide(false).population = &mix;
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    PeoplePage* page = sheet.AdultPeoplePage();
    QVERIFY(!Find<QCheckBox>(page, "showAllGroups")->isChecked());
    QCOMPARE(Entries(Find<GreyableComboBox>(page, "groupBox")), QStringList({"Mixed staff"}));
    QVERIFY(!Find<GreyableListView>(page, "ageList")->isEnabled());
    // All groups listed; picking a measured one enables the age list again.
    auto* groups = Find<GreyableComboBox>(page, "groupBox");
    Find<QCheckBox>(page, "showAllGroups")->click();
    const int male = groups->findText("UK Male");
    groups->setCurrentIndex(male);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    emit groups->activated(male);
    QVERIFY(Find<GreyableListView>(page, "ageList")->isEnabled());
    QCOMPARE(Find<GreyableListView>(page, "ageList")->EntryAt(0).text, QString("19-65 years"));
    const int mixed = groups->findText("Mixed staff");
    groups->setCurrentIndex(mixed);
    emit groups->activated(mixed);
    QVERIFY(!Find<GreyableListView>(page, "ageList")->isEnabled());
    ClickOk(sheet);
    QCOMPARE(fixture.settings->SmallestSide(false).population, &mix);
  }

  // The two users start with different groups. The group list shows the Largest User's, UK Male,
  // and OK writes it to both, so the Smallest User's UK Boys is replaced even though nobody
  // touched the list. The percentiles remain separate for each user.
  void okGivesBothUsersTheSameGroupAndThePercentiles() {
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    settings.SmallestSide(false).population = &fixture.Group(false, "UK Boys");
    settings.SmallestSide(false).percentile = 5.0f;
    settings.LargestSide(false).percentile = 95.0f;
    // Declared before the sheet, because the connected lambda holds a reference to it and must not
    // outlive it.
    int applied = 0;
    SettingsSheet sheet(nullptr, settings, nullptr);
    connect(&sheet, &SettingsSheet::SettingsApplied, [&] { ++applied; });
    sheet.show();
    PeoplePage* page = sheet.AdultPeoplePage();
    auto* smallest = Find<QComboBox>(page, "smallestPercentileBox");
    auto* largest = Find<QComboBox>(page, "largestPercentileBox");
    // Whole percentiles are shown without decimals: 5.0f gives "5".
    QCOMPARE(smallest->currentText(), QString("5"));
    QCOMPARE(largest->currentText(), QString("95"));
    // The list runs from 0.01 to 99.99, while typing may go further, down to 0.001 and up to
    // 99.999.
    QCOMPARE(smallest->itemText(0), QString("0.01"));
    QCOMPARE(largest->itemText(largest->count() - 1), QString("99.99"));
    // Nothing is completed from the list (which holds 97.5 and 90).
    for (const char* typed : {"97", "9"}) {
      QVERIFY(testing::TypeAndLeave(largest, typed));
      QCOMPARE(largest->currentText(), QString(typed));
    }
    Type(largest->lineEdit(), "99.5");
    Type(smallest->lineEdit(), "2.5");  // typed, not left: OK takes it all the same
    ClickOk(sheet);
    // One press of OK announces the change once, however many values it changed.
    QCOMPARE(applied, 1);
    QCOMPARE(settings.SmallestSide(false).population, &fixture.Group(false, "UK Male"));
    QCOMPARE(settings.LargestSide(false).population, &fixture.Group(false, "UK Male"));
    QCOMPARE(settings.SmallestSide(false).percentile, 2.5f);
    QCOMPARE(settings.LargestSide(false).percentile, 99.5f);
    QVERIFY(settings.IsModified());
  }

  // A percentile typed outside the range stays as typed; OK names the range allowed, keeps the sheet
  // open on that box and saves nothing.
  void aPercentileOutOfRangeIsReportedOnOkAndNothingIsSaved_data() {
    // Qt Test calls this first and then runs the function of the same name without _data once for
    // each row, in which QFETCH reads the columns by name.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Text that is no number gets the same message as a number out of range; an empty box has a
    // message of its own.
    const QString range = "Invalid input: value is not in the range 0.001 to 99.999";
    QTest::newRow("smallest 150") << "smallestPercentileBox"
                                  << "150" << range;
    QTest::newRow("largest 100") << "largestPercentileBox"
                                 << "100" << range;
    QTest::newRow("largest 0") << "largestPercentileBox"
                               << "0" << range;
    QTest::newRow("largest abc") << "largestPercentileBox"
                                 << "abc" << range;
    // Over the limit by just 0.0009, so the value must be compared as typed and not after rounding
    // to three decimals.
    QTest::newRow("largest 99.9999") << "largestPercentileBox"
                                     << "99.9999" << range;
    QTest::newRow("smallest empty") << "smallestPercentileBox"
                                    << ""
                                    << "Invalid input: value missing";
  }

  // Each row first has its input refused by OK and then corrected in the same sheet, which shows
  // that a refusal leaves the sheet usable.
  void aPercentileOutOfRangeIsReportedOnOkAndNothingIsSaved() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    settings.SmallestSide(false).percentile = 5.0f;
    settings.LargestSide(false).percentile = 95.0f;
    SettingsSheet sheet(nullptr, settings, nullptr);
    sheet.show();
    // Moves away to the last tab, so that OK has to bring the people page back to the front for
    // the user to see the faulty box.
    sheet.Tabs()->setCurrentIndex(sheet.Tabs()->count() - 1);
    auto* edited = Find<QComboBox>(sheet.AdultPeoplePage(), qPrintable(box));
    Type(edited->lineEdit(), typed);
    // Stands for leaving the box. The text must survive this, since the range is not enforced
    // until OK.
    emit edited->lineEdit()->editingFinished();
    QCOMPARE(edited->currentText(), typed);
    const int shown = MessageBox::ShownCount();
    // The answer is set before the click, because the message box comes up while ClickOk is still
    // running.
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    ClickOk(sheet);
    QCOMPARE(MessageBox::ShownCount(), shown + 1);
    QCOMPARE(MessageBox::LastText(), message);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.Tabs()->currentWidget(), sheet.AdultPeoplePage());
    QCOMPARE(edited->currentText(), typed);
    // The other user's valid percentile is checked as well: one bad box stops the whole save.
    QCOMPARE(settings.SmallestSide(false).percentile, 5.0f);
    QCOMPARE(settings.LargestSide(false).percentile, 95.0f);
    QVERIFY(!settings.IsModified());
    // Put right, OK takes it.
    Type(edited->lineEdit(), "2.5");
    // In the rows for the largest box this stores 2.5 while the smallest percentile is 5. OK
    // checks each box against the range and does not compare the two.
    ClickOk(sheet);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(box == "smallestPercentileBox" ? settings.SmallestSide(false).percentile
                                            : settings.LargestSide(false).percentile,
             2.5f);
  }

  // A choice made in the sheet stays in its widgets until OK. Cancel must leave the stored group
  // pointer as it was and the settings unmodified.
  void cancelChangesNothing() {
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    Population* before = settings.SmallestSide(false).population;
    SettingsSheet sheet(nullptr, settings, nullptr);
    auto* groups = Find<GreyableComboBox>(sheet.AdultPeoplePage(), "groupBox");
    groups->setCurrentIndex(0);
    emit groups->activated(0);
    QTest::mouseClick(Find<QPushButton>(&sheet, "cancelButton"), Qt::LeftButton);
    QCOMPARE(settings.SmallestSide(false).population, before);
    QVERIFY(!settings.IsModified());
  }

  void groupsWithoutDataForTheDimensionShowGrey() {
    testing::UiSettingsFixture fixture;
    fixture.settings->SelectDimension("Sitting height");  // the boys have no data for it
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    PeoplePage* page = sheet.AdultPeoplePage();
    auto* groups = Find<GreyableComboBox>(page, "groupBox");
    // The dimension name is still blank just after construction, because the marking is queued and
    // runs once events are processed. Code that reads the grey marks has to let the event loop run
    // first.
    QCOMPARE(Find<QLabel>(page, "dimensionName")->text(), QString());
    QTest::qWait(0);  // the marks are refreshed from the queue
    QTRY_COMPARE(Find<QLabel>(page, "dimensionName")->text(), QString("Sitting height"));
    QVERIFY(!groups->EntryAt(groups->findText("UK Boys")).black);
    QVERIFY(groups->EntryAt(groups->findText("UK Male")).black);
    QVERIFY(Find<GreyableListView>(page, "ageList")->EntryAt(0).black);
    // The infant page's lists are not marked for an adult dimension.
    auto* infantGroups = Find<GreyableComboBox>(sheet.InfantPeoplePage(), "groupBox");
    // The infant lists keep every entry black, since the selected dimension belongs to the adult
    // data.
    for (int i = 0; i < infantGroups->count(); ++i) QVERIFY(infantGroups->EntryAt(i).black);
  }

  // A key that would push a cell over its limit is refused, and what was typed before it stays.
  // For 401 in a cell that takes up to 400, "4" and "40" pass and the last 1 is dropped, so 40 is
  // stored.
  void clothingCellsKeepToTheirLimits_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("stored");
    QTest::newRow("hat 400 mm") << true << 0 << "400"
                                << "400" << 400.0f;
    QTest::newRow("hat 401 mm") << true << 0 << "401"
                                << "40" << 40.0f;
    QTest::newRow("9 mm row, 10") << true << 2 << "10"
                                  << "1" << 1.0f;
    QTest::newRow("row 4 takes 40") << true << 4 << "40"
                                    << "40" << 40.0f;
    QTest::newRow("row 4 refuses 41") << true << 4 << "41"
                                      << "4" << 4.0f;
    QTest::newRow("letters") << true << 1 << "1x"
                             << "1" << 1.0f;
    // Inches are stored as whole millimetres: 15.7 x 25.4 = 398.78, stored as 399.
    QTest::newRow("hat 15.7 in") << false << 0 << "15.7"
                                 << "15.7" << 399.0f;
    // 15.8 in would be 401.32 mm, over the limit of 400, so the 8 is refused. The remaining "15."
    // reads as 15 in, which is 381 mm.
    QTest::newRow("hat 15.8 in") << false << 0 << "15.8"
                                 << "15." << 381.0f;
    // The second point is refused, and 1.2 in = 30.48 mm is stored as 30.
    QTest::newRow("two points") << false << 1 << "1.2."
                                << "1.2" << 30.0f;
  }

  void clothingCellsKeepToTheirLimits() {
    QFETCH(bool, metric);
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(float, stored);
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    settings.metricUnits = metric;
    SettingsSheet sheet(nullptr, settings, nullptr);
    ClothingPage* page = sheet.AdultClothingPage();
    QCOMPARE(Find<QLabel>(page, "largestUnits")->text(), QString(metric ? "mm" : "in"));
    auto* cell = Find<QLineEdit>(page, qPrintable(QString("largestItem%1").arg(item)));
    // Taken before typing, as the check below works on the difference.
    const int beeps = BeepCount();
    Type(cell, typed);
    QCOMPARE(cell->text(), shown);
    // Holds in both directions: a refused key must beep, and input accepted in full must not.
    QCOMPARE(BeepCount() > beeps, shown != typed);
    ClickOk(sheet);
    QCOMPARE(settings.LargestSide(false).adjustments[static_cast<std::size_t>(item)], stored);
  }

  // Opening the sheet in inches and pressing OK must not alter stored millimetres. 25 mm is 0.98
  // in, shown as 1.0, and would survive being read back, but 40 mm would not, so OK has to leave
  // cells that were not edited alone.
  void clothingCellsShowTheStoredValuesInTheUnits() {
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    settings.SmallestSide(true).adjustments[1] = 25.0f;
    settings.SmallestSide(true).adjustments[2] = 40.0f;  // 1.6 in, which reads back as 41 mm
    settings.metricUnits = false;
    SettingsSheet sheet(nullptr, settings, nullptr);
    ClothingPage* page = sheet.InfantClothingPage();
    QCOMPARE(Find<QLineEdit>(page, "smallestItem1")->text(), QString("1.0"));
    QCOMPARE(Find<QLineEdit>(page, "caption0")->text(), QString("Bonnet"));
    QCOMPARE(Find<QLineEdit>(page, "smallestItem2")->text(), QString("1.6"));
    ClickOk(sheet);
    QCOMPARE(settings.SmallestSide(true).adjustments[1], 25.0f);
    QCOMPARE(settings.SmallestSide(true).adjustments[2], 40.0f);
  }

  // Follows the slump lists through three sheets: a stored value left alone in inches, a new row
  // picked in inches, and the metric list with its switch between upright and slumped. Each sheet
  // starts from what the one before it saved.
  void slumpListsInBothUnitSystems() {
    testing::UiSettingsFixture fixture;
    Settings& settings = *fixture.settings;
    settings.metricUnits = false;
    settings.LargestSide(false).slumped = 1;
    settings.LargestSide(false).slumpValue = 40;
    settings.SmallestSide(false).slumped = 0;
    {
      SettingsSheet sheet(nullptr, settings, nullptr);
      ClothingPage* page = sheet.AdultClothingPage();
      auto* list = Find<QListWidget>(page, "largestSlumpList");
      QVERIFY(list->isEnabled());
      // 40 mm is 1.57 in, so the row 1.6 is selected. Reading that row back would give 41 mm.
      QCOMPARE(list->currentItem()->text(), QString("1.6"));
      QVERIFY(Find<QRadioButton>(page, "largestSlumped")->isChecked());
      // The upright Smallest User has an empty, disabled list.
      QCOMPARE(Find<QListWidget>(page, "smallestSlumpList")->count(), 0);
      QVERIFY(!Find<QListWidget>(page, "smallestSlumpList")->isEnabled());
      ClickOk(sheet);
    }
    QCOMPARE(settings.LargestSide(false).slumpValue, 40);  // untouched: no round trip through inches
    {
      SettingsSheet sheet(nullptr, settings, nullptr);
      // Rows in inches go up by a tenth, so row 17 is 1.7 in, and 1.7 x 25.4 = 43.18 is stored as
      // 43.
      Find<QListWidget>(sheet.AdultClothingPage(), "largestSlumpList")->setCurrentRow(17);
      ClickOk(sheet);
    }
    QCOMPARE(settings.LargestSide(false).slumpValue, 43);  // 1.7 in picked

    settings.metricUnits = true;
    // Beyond the metric list, which has 100 rows. The sheet falls back to its first row, 1 mm, as
    // the next checks show.
    settings.LargestSide(false).slumpValue = 150;
    SettingsSheet sheet(nullptr, settings, nullptr);
    ClothingPage* page = sheet.AdultClothingPage();
    auto* list = Find<QListWidget>(page, "largestSlumpList");
    QCOMPARE(list->currentRow(), 0);
    // The argument 1 means the Largest User. Metric rows start at 1 mm, so the value is the row
    // plus one: row 0 gives 1 and row 24 gives 25.
    QCOMPARE(page->SlumpValue(1), 1);
    list->setCurrentRow(24);
    QCOMPARE(page->SlumpValue(1), 25);
    // Choosing upright empties the list, yet the page remembers the value: back on slumped, the
    // list is filled again and 25 is selected.
    Find<QRadioButton>(page, "largestUpright")->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(!list->isEnabled());
    Find<QRadioButton>(page, "largestSlumped")->click();
    QCOMPARE(list->count(), 100);
    QCOMPARE(list->currentItem()->text(), QString("25"));
    Find<QRadioButton>(page, "smallestSlumped")->click();
    ClickOk(sheet);
    // QCOMPARE needs both sides to have the same type, hence the explicit std::int16_t.
    QCOMPARE(settings.LargestSide(false).slumped, std::int16_t{1});
    QCOMPARE(settings.LargestSide(false).slumpValue, 25);
    QCOMPARE(settings.SmallestSide(false).slumped, std::int16_t{1});
  }

  // RTF is the default format and has no choice of layout: multiline is ticked but both layout
  // buttons are disabled. Choosing CSV enables them.
  void exportOptionsShowTheDefaults() {
    testing::UiSettingsFixture fixture;
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    ExportPage* page = sheet.GetExportPage();
    QVERIFY(Find<QRadioButton>(page, "exportBoth")->isChecked());
    QVERIFY(Find<QCheckBox>(page, "includeAdjustments")->isChecked());
    QVERIFY(Find<QRadioButton>(page, "rtfFormat")->isChecked());
    QVERIFY(Find<QRadioButton>(page, "multilineLayout")->isChecked());
    QVERIFY(!Find<QRadioButton>(page, "multilineLayout")->isEnabled());
    QVERIFY(!Find<QRadioButton>(page, "oneLineLayout")->isEnabled());
    QVERIFY(Find<QRadioButton>(page, "exportToFile")->isChecked());
    QVERIFY(Find<QCheckBox>(page, "accumulateClipboard")->isChecked());
    QVERIFY(!Find<QCheckBox>(page, "includeIllustrations")->isChecked());
    Find<QRadioButton>(page, "csvFormat")->click();
    QVERIFY(Find<QRadioButton>(page, "oneLineLayout")->isEnabled());
  }

  // The expected values are plain numbers and not the named constants, so a changed constant would
  // show up here. Pictures add 0x08 to the format: 0x11 for multiline CSV becomes 0x19.
  void exportChoicesGiveTheFormatBits_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("illustrations");
    QTest::addColumn<int>("bits");
    QTest::newRow("txt one line") << "txtFormat"
                                  << "oneLineLayout" << false << 0x22;
    QTest::newRow("csv multiline") << "csvFormat"
                                   << "multilineLayout" << false << 0x11;
    QTest::newRow("csv with pictures") << "csvFormat"
                                       << "multilineLayout" << true << 0x19;
    // The layout is left empty because its buttons are disabled for RTF. The result still carries
    // the multiline bit: 0x05 for RTF, plus 0x08 for the pictures.
    QTest::newRow("rtf with pictures") << "rtfFormat"
                                       << "" << true << 0x0D;
  }

  void exportChoicesGiveTheFormatBits() {
    QFETCH(QString, format);
    QFETCH(QString, layout);
    QFETCH(bool, illustrations);
    QFETCH(int, bits);
    testing::UiSettingsFixture fixture;
    // Starts from a combination that no row expects, so each row has to change the stored bits,
    // and a bit left over from the old format or layout would show.
    fixture.settings->exportOptions.format = kFormatTxt | kFormatMultiline;
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    ExportPage* page = sheet.GetExportPage();
    Find<QRadioButton>(page, qPrintable(format))->click();
    if (!layout.isEmpty()) Find<QRadioButton>(page, qPrintable(layout))->click();
    Find<QCheckBox>(page, "includeIllustrations")->setChecked(illustrations);
    Find<QRadioButton>(page, "smallestOnly")->click();
    Find<QRadioButton>(page, "exportToClipboard")->click();
    // A click toggles the box, so this relies on it being ticked by default, as
    // exportOptionsShowTheDefaults checks.
    Find<QCheckBox>(page, "accumulateClipboard")->click();
    ClickOk(sheet);
    const ExportOptions& options = fixture.settings->exportOptions;
    QCOMPARE(options.format, bits);
    QCOMPARE(options.content, kExportSmallestOnly);
    QVERIFY(!options.toFile);
    QVERIFY(!options.accumulateClipboard);
  }

  // Takes stored options into the widgets and back again. Nearly every choice differs from the
  // defaults, so a button that ignored the stored value would be noticed.
  void storedFormatsSelectTheirChoices() {
    testing::UiSettingsFixture fixture;
    fixture.settings->exportOptions = {kExportLargestOnly, false,
                                       kFormatCsv | kFormatOneLine | kFormatIllustrations, false, false};
    fixture.settings->illustrationStyle = kMaleLineDrawings;
    SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
    ExportPage* page = sheet.GetExportPage();
    QVERIFY(Find<QRadioButton>(page, "largestOnly")->isChecked());
    QVERIFY(Find<QRadioButton>(page, "csvFormat")->isChecked());
    QVERIFY(Find<QRadioButton>(page, "oneLineLayout")->isChecked());
    QVERIFY(Find<QCheckBox>(page, "includeIllustrations")->isChecked());
    QVERIFY(Find<QRadioButton>(page, "exportToClipboard")->isChecked());
    QVERIFY(Find<QRadioButton>(page, "maleLineDrawIllustrations")->isChecked());
    // Applied to the page alone, without OK. Writing back equal values must not mark the settings
    // as modified.
    page->Apply();
    QCOMPARE(fixture.settings->exportOptions.format, kFormatCsv | kFormatOneLine | kFormatIllustrations);
    QCOMPARE(fixture.settings->illustrationStyle, kMaleLineDrawings);
    QVERIFY(!fixture.settings->IsModified());
  }

  // Other export choices leave the open export file alone; a new format changes the file in use.
  // The owner is passed to the sheet as its third argument, where the other tests pass null.
  void onlyAFormatChangeReevaluatesTheExportFile() {
    testing::UiSettingsFixture fixture;
    ExportWriterOwner owner(*fixture.settings);
    // Opens the log first, so that there is one to lose when HasLog() is checked after OK.
    owner.GetLog();
    {
      SettingsSheet sheet(nullptr, *fixture.settings, &owner);
      // Content and destination both change here, but neither is part of the format.
      Find<QRadioButton>(sheet.GetExportPage(), "largestOnly")->click();
      Find<QRadioButton>(sheet.GetExportPage(), "exportToClipboard")->click();
      ClickOk(sheet);  // the stored RTF format 4 comes back as 5, the same format
    }
    QVERIFY(owner.HasLog());
    // A file the user chose stays in use, with the extension of the new format.
    const std::string chosen = fixture.start.File("results.rtf");
    owner.SetExportFile(chosen);
    SettingsSheet sheet(nullptr, *fixture.settings, &owner);
    // The move from RTF to CSV keeps the chosen folder and base name: results.rtf becomes
    // results.csv.
    Find<QRadioButton>(sheet.GetExportPage(), "csvFormat")->click();
    ClickOk(sheet);
    QVERIFY(owner.HasLog());
    QCOMPARE(QString::fromStdString(owner.GetLog().FileName()),
             QString::fromStdString(fixture.start.File("results.csv")));
    QVERIFY(owner.GetLog().IsCsv());
  }

  // Unlike a file chosen by the user, the default file is not renamed on a format change: its log
  // is closed, and the next GetLog() starts one in the new format.
  void defaultExportFileIsDroppedOnAFormatChange() {
    testing::UiSettingsFixture fixture;
    ExportWriterOwner owner(*fixture.settings);
    owner.GetLog();
    SettingsSheet sheet(nullptr, *fixture.settings, &owner);
    Find<QRadioButton>(sheet.GetExportPage(), "txtFormat")->click();
    ClickOk(sheet);
    // Must come before the next GetLog(), which creates a log when there is none and would hide
    // the drop.
    QVERIFY(!owner.HasLog());
    QVERIFY(!owner.GetLog().IsRtf());
  }
};

}  // namespace quendalrix::ui

// The test class is defined in a .cpp file, so the moc output included below has to be compiled
// with it; without that the link fails for want of its meta-object.
QUENDALRIX_UI_TEST(quendalrix::ui::SettingsSheetTest);
#include "settings_sheet_test.moc"
