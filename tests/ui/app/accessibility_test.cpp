#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeView>

#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/main_window_fixture.h"
#include "ui/pictures/dimension_finder.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

namespace {

// The controls of a window that take the keyboard's focus, as the user can reach them.
QList<QWidget*> FocusableControls(QWidget* window) {
  QList<QWidget*> controls;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isVisibleTo(window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
        widget->focusProxy() == nullptr)
      controls << widget;
  }
  return controls;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture = std::make_unique<MainWindowFixture>(); }
  void cleanup() { fixture.reset(); }

  // A screen reader gets a name and a description for every control of the windows on the way to a
  // dimension: the main window with its pictures, the list of dimensions, the FROM window.
  void everyControlHasANameAndADescription_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "mainWindow";
    QTest::newRow("dimension list") << "dimensionFinder";
    QTest::newRow("FROM window") << "outputDialog";
  }

  void everyControlHasANameAndADescription() {
    QFETCH(QString, window);
    MainWindow& main = fixture->Start();
    fixture->ClickIcon(0);
    fixture->ClickIllustration(MainWindowFixture::Tip(0));
    fixture->ClickIllustration(MainWindowFixture::Tip(1));
    main.Actions().findDimension->trigger();
    QWidget* shown = window == "mainWindow"        ? static_cast<QWidget*>(&main)
                     : window == "dimensionFinder" ? static_cast<QWidget*>(main.Finder())
                                                   : static_cast<QWidget*>(main.OutputWindow());
    QVERIFY(shown != nullptr && shown->isVisible());
    QStringList missing;
    const QList<QWidget*> controls = FocusableControls(shown);
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
      // The main window holds the other windows' controls only as its children's; they are checked there.
      if (control->window() != shown) continue;
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
      QVERIFY(accessible != nullptr);
      if (accessible->text(QAccessible::Name).trimmed().isEmpty())
        missing << control->objectName() + " (name)";
      if (accessible->text(QAccessible::Description).trimmed().isEmpty())
        missing << control->objectName() + " (description)";
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
  }

  // The adjustment rows are named after the adjustment they show.
  void theFromWindowNamesItsRowsAfterTheirAdjustment() {
    MainWindow& main = fixture->Start();
    fixture->ClickIcon(0);
    fixture->ClickIllustration(MainWindowFixture::Tip(0));
    fixture->ClickIllustration(MainWindowFixture::Tip(1));
    MeasurementsFromWindow* output = main.OutputWindow();
    auto* label = output->findChild<QLineEdit*>("adjustmentLabel1");
    QVERIFY(label != nullptr);
    QAccessibleInterface* smallest =
        QAccessible::queryAccessibleInterface(output->findChild<QLineEdit*>("adjustmentSmallest1"));
    const QString adjustment = label->text().trimmed();
    QCOMPARE(smallest->text(QAccessible::Name),
             (adjustment.isEmpty() ? QString("Adjustment 1") : adjustment) + " for the Smallest User");
  }

  // The icons answer to the keyboard: the arrow keys move, Enter opens the picture; the screen reader hears
  // which one it is on.
  void theIconsAreReachedWithTheKeyboard() {
    MainWindow& main = fixture->Start();
    IconChooser* chooser = main.Chooser();
    QVERIFY(chooser->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chooser);
    QCOMPARE(accessible->text(QAccessible::Name), QString("Pictures"));
    QVERIFY(accessible->text(QAccessible::Description).startsWith("On BODY."));
    QTest::keyClick(chooser, Qt::Key_Right);
    QTest::keyClick(chooser, Qt::Key_Right);
    QCOMPARE(chooser->CurrentCell(), 2);
    QVERIFY(accessible->text(QAccessible::Description).startsWith("On INFBODY."));
    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->CurrentCell(), 5);
    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->CurrentCell(), 5);
    QTest::keyClick(chooser, Qt::Key_Home);
    QTest::keyClick(chooser, Qt::Key_Return);
    MainWindowFixture::Settle();
    QVERIFY(main.Illustration() != nullptr && main.Illustration()->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(main.Illustration())->text(QAccessible::Name),
             QString("Illustration BODY"));
  }

  // Tab in the list of dimensions goes as the window reads: the search field, then the list.
  void theFocusOrderOfTheListFollowsItsLayout() {
    MainWindow& main = fixture->Start();
    main.Actions().findDimension->trigger();
    DimensionFinder* finder = main.Finder();
    auto* search = finder->findChild<QLineEdit*>("dimensionSearch");
    auto* list = finder->findChild<QTreeView*>("dimensionList");
    QCOMPARE(search->nextInFocusChain(), static_cast<QWidget*>(list));
    QVERIFY(search->geometry().top() < list->geometry().top());
  }

 private:
  std::unique_ptr<MainWindowFixture> fixture;
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::AccessibilityTest);
#include "accessibility_test.moc"
