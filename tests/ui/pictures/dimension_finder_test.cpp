#include "ui/pictures/dimension_finder.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <memory>

#include "core/pictures/icon_list.h"
#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/common/beep.h"
#include "ui/common/message_box.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

namespace {

int EntryNamed(const DimensionFinder& finder, const std::string& name, bool infant = false) {
  const auto& entries = finder.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name && entries[i].infant == infant) return static_cast<int>(i);
  }
  return -1;
}

// A key to whichever widget has the focus, as the user's keyboard sends it.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr);
  QTest::keyClick(focus, key, modifiers);
  MainWindowFixture::Settle();
}

void Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr);
  QTest::keyClicks(focus, text);
  MainWindowFixture::Settle();
}

}  // namespace

class DimensionFinderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture = std::make_unique<MainWindowFixture>(); }
  void cleanup() {
    fixture.reset();
    MessageBox::ClearNextAnswer();
  }

  // Every dimension of both data sets is listed once, with the pictures it is drawn on and its notes.
  void listsEveryDimensionWithItsPicturesAndDescription() {
    MainWindow& window = fixture->Start();
    window.Actions().findDimension->trigger();
    const DimensionFinder* finder = window.Finder();
    QVERIFY(finder != nullptr && finder->isVisible());
    QCOMPARE(static_cast<int>(finder->Entries().size()), 8);
    QCOMPARE(finder->VisibleCount(), 8);
    const auto& stature = finder->Entries()[static_cast<std::size_t>(EntryNamed(*finder, "Stature"))];
    QCOMPARE(stature.pictures, QStringList{"BODY"});
    QCOMPARE(stature.description, QString("Standing height."));
    QVERIFY(stature.pickable && stature.reason.isEmpty());
    QVERIFY(finder->Entries()[static_cast<std::size_t>(EntryNamed(*finder, "Weight"))].pictures.isEmpty());
    const int length = EntryNamed(*finder, "Recumbent length", true);
    QVERIFY(length >= 0);
    QCOMPARE(finder->Entries()[static_cast<std::size_t>(length)].pictures, QStringList{"INFBODY"});
    // The boys' column has no figures: chosen, it leads to the advice as a grey triangle does.
    for (const auto& group : window.MainSettings().PopulationList(false)) {
      if (group->name == "UK Boys") window.MainSettings().LargestSide(false).population = group.get();
    }
    window.Finder()->Refresh();
    const auto& grey = finder->Entries()[static_cast<std::size_t>(EntryNamed(*finder, "Sitting height"))];
    QVERIFY(grey.pickable);
    QVERIFY(grey.reason.contains("no figures"));
  }

  // With the keyboard only: Ctrl+F, a few letters (of a name or of a description), the arrow keys from
  // the search field, Enter; the Measurements FROM percentiles window of that dimension opens.
  void theKeyboardAloneReachesTheFromWindow_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<bool>("infant");
    QTest::newRow("name") << "sitt" << 0 << "Sitting height" << false;
    QTest::newRow("description, then down") << "HEIGHT." << 1 << "Sitting height" << false;
    QTest::newRow("picture") << "body" << 0 << "Stature" << false;
    QTest::newRow("infant data set") << "recumbent" << 0 << "Recumbent length" << true;
  }

  void theKeyboardAloneReachesTheFromWindow() {
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, dimension);
    QFETCH(bool, infant);
    MainWindow& window = fixture->Start();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    MainWindowFixture::Settle();
    DimensionFinder* finder = window.Finder();
    QVERIFY(finder != nullptr && finder->isVisible());
    QCOMPARE(QApplication::focusWidget(), finder->findChild<QLineEdit*>("dimensionSearch"));
    Type(typed);
    for (int i = 0; i < downs; ++i) Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    MeasurementsFromWindow* output = window.OutputWindow();
    QVERIFY(output != nullptr && output->isVisible());
    QCOMPARE(QString::fromStdString(window.MainSettings().SelectedDimension().name), dimension);
    QCOMPARE(window.MainSettings().infantMode, infant);
  }

  void typingFiltersTheListAndNothingFoundPicksNothing() {
    MainWindow& window = fixture->Start();
    window.Actions().findDimension->trigger();
    DimensionFinder* finder = window.Finder();
    auto* search = finder->findChild<QLineEdit*>("dimensionSearch");
    QTest::keyClicks(search, "weight");
    QCOMPARE(finder->VisibleCount(), 2);
    search->clear();
    QTest::keyClicks(search, "no such dimension");
    QCOMPARE(finder->VisibleCount(), 0);
    const int beeps = BeepCount();
    QTest::keyClick(search, Qt::Key_Return);
    MainWindowFixture::Settle();
    QCOMPARE(BeepCount(), beeps + 1);
    QVERIFY(window.OutputWindow() == nullptr);
  }

  // In select mode from the FROM window (Connected dimension) the list follows the triangles' rules: the
  // dimension already chosen, one without correlations and one of the other data set are grey and say
  // why; Enter on one of them beeps and picks nothing; a pickable one goes to the requester.
  void inSelectModeGreyEntriesAreRefusedWithTheirReason_data() {
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<bool>("infant");
    QTest::addColumn<QString>("reason");
    QTest::newRow("chosen already") << "Stature" << false << "chosen already";
    QTest::newRow("no correlation") << "Weight" << false << "no correlation";
    QTest::newRow("other data set") << "Recumbent length" << true << "only adult dimensions";
    QTest::newRow("pickable") << "Sitting height" << false << "";
  }

  void inSelectModeGreyEntriesAreRefusedWithTheirReason() {
    QFETCH(QString, dimension);
    QFETCH(bool, infant);
    QFETCH(QString, reason);
    MainWindow& window = fixture->Start();
    fixture->ClickIcon(0);
    fixture->ClickIllustration(MainWindowFixture::Tip(0));
    fixture->ClickIllustration(MainWindowFixture::Tip(1));
    // The Connected dimension window itself is not this test's matter: the name it would open with is.
    QSignalSpy connected(window.OutputWindow(), &MeasurementsFromWindow::ConnectedDimensionRequested);
    QTest::mouseClick(static_cast<QPushButton*>(window.OutputWindow()->Control(131)), Qt::LeftButton);
    QVERIFY(window.SelectMode());
    window.Actions().findDimension->trigger();
    DimensionFinder* finder = window.Finder();
    const int entry = EntryNamed(*finder, dimension.toStdString(), infant);
    QVERIFY(entry >= 0);
    const auto& shown = finder->Entries()[static_cast<std::size_t>(entry)];
    const int beeps = BeepCount();
    // A pick opens the Connected dimension window, modal: it is closed as soon as it shows.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(20);
    const bool picked = finder->Pick(entry);
    MainWindowFixture::Settle();
    if (reason.isEmpty()) {
      QVERIFY(picked);
      QCOMPARE(connected.count(), 1);
      QCOMPARE(connected.at(0).at(0).toString(), dimension);
      QVERIFY(!window.SelectMode());
    } else {
      QVERIFY(!shown.pickable);
      QVERIFY2(shown.reason.contains(reason), qPrintable(shown.reason));
      QVERIFY(!picked);
      QCOMPARE(BeepCount(), beeps + 1);
      QCOMPARE(connected.count(), 0);
      QVERIFY(window.SelectMode());
    }
  }

  // Without the icon picture the main window would be empty: the list opens at start-up instead.
  void theListOpensWhenTheIconPictureCannotBeRead() {
    QVERIFY(std::remove(fixture->data.folder.File(kIconGridFile).c_str()) == 0);
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    MainWindow& window = fixture->Start();
    QVERIFY(window.Chooser() == nullptr);
    QVERIFY(window.Finder() != nullptr && window.Finder()->isVisible());
  }

  // A screen reader hears what each part is, and each entry's pictures and description.
  void aScreenReaderHearsTheListAndItsEntries() {
    MainWindow& window = fixture->Start();
    window.Actions().findDimension->trigger();
    DimensionFinder* finder = window.Finder();
    QAccessibleInterface* search =
        QAccessible::queryAccessibleInterface(finder->findChild<QLineEdit*>("dimensionSearch"));
    QVERIFY(search != nullptr);
    QCOMPARE(search->text(QAccessible::Name), QString("Search"));
    QVERIFY(!search->text(QAccessible::Description).isEmpty());
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(finder->findChild<QTreeView*>("dimensionList"));
    QVERIFY(list != nullptr && list->tableInterface() != nullptr);
    QCOMPARE(list->text(QAccessible::Name), QString("Dimensions"));
    QAccessibleInterface* cell = list->tableInterface()->cellAt(EntryNamed(*finder, "Stature"), 0);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), QString("Stature"));
    QVERIFY2(cell->text(QAccessible::Description).contains("BODY"),
             qPrintable(cell->text(QAccessible::Description)));
    QVERIFY(cell->text(QAccessible::Description).contains("Standing height."));
  }

 private:
  std::unique_ptr<MainWindowFixture> fixture;
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DimensionFinderTest);
#include "dimension_finder_test.moc"
