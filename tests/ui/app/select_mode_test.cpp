#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/main_window_fixture.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

class SelectModeTest : public QObject {
  Q_OBJECT

 private slots:

  // However the small "Select dimension or..." window goes, select mode ends as its Cancel button ends it.
  void everyWayOfClosingTheCancelWindowEndsSelectMode_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("title bar") << "close";
  }

  void everyWayOfClosingTheCancelWindowEndsSelectMode() {
    QFETCH(QString, way);
    MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    fixture.ClickIcon(0);
    fixture.ClickIllustration(MainWindowFixture::Tip(0));
    fixture.ClickIllustration(MainWindowFixture::Tip(1));
    MeasurementsFromWindow* output = window.OutputWindow();
    QSignalSpy connected(output, &MeasurementsFromWindow::ConnectedDimensionRequested);
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(131)), Qt::LeftButton);
    QVERIFY(window.SelectMode());
    SelectModeCancelWindow* cancel = window.CancelWindow();
    QVERIFY(cancel != nullptr && cancel->isVisible());

    if (way == "button") {
      QTest::mouseClick(cancel->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    } else if (way == "escape") {
      QTest::keyClick(cancel, Qt::Key_Escape);
    } else {
      cancel->close();
    }
    MainWindowFixture::Settle();

    QVERIFY(!window.SelectMode());
    QVERIFY(window.CancelWindow() == nullptr);
    QVERIFY(!window.Chooser()->SelectMode());
    QCOMPARE(window.FrameOf(window.Chooser())->windowTitle(), QString("Click on an icon:"));
    QVERIFY(!window.Illustration()->SelectMode());
    QVERIFY(output->isVisible());
    QVERIFY(window.isEnabled());
    QCOMPARE(connected.count(), 0);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::SelectModeTest);
#include "select_mode_test.moc"
