// The main window on small screens and with large scale factors: every icon of the chooser and the
// whole intro stay in view, and the Measurements FROM percentiles window leaves the chooser free.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <fstream>

#include "core/pictures/icon_list.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/main_window_fixture.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/intro_window.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

namespace {

void SavePicture(const std::string& path, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(240, 240, 250));
  image.save(QString::fromStdString(path), "BMP");
}

// The shipped sizes: a chooser of 4 x 4 icons and an intro of 430 x 480.
void UseShippedSizes(MainWindowFixture& fixture) {
  IconList icons;
  icons.columns = 4;
  icons.rows = 4;
  icons.names.assign(16, "");
  icons.names[0] = "BODY";
  {
    std::ofstream out(fixture.data.folder.File(kIconListFile), std::ios::binary);
    WriteIconList(icons, out);
  }
  SavePicture(fixture.data.folder.File(kIconGridFile), 4 * kIconSize, 4 * kIconSize);
  SavePicture(fixture.data.folder.File(kIntroPictureFile), 430, 480);
}

// Where a picture's frame lies in the client area's visible part.
QRect InView(const MainWindow& window, const QWidget* picture) {
  const QMdiSubWindow* frame = window.FrameOf(const_cast<QWidget*>(picture));
  return frame == nullptr ? QRect() : frame->geometry();
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindowFixture> fixture;

 private slots:
  void init() {
    fixture = std::make_unique<MainWindowFixture>();
    UseShippedSizes(*fixture);
  }

  void cleanup() { fixture.reset(); }

  // 640 x 480, and 1280 x 960 at a scale factor of 2, give the window the same room.
  void everyIconAndTheWholeIntroStayInView_data() {
    QTest::addColumn<QRect>("screen");
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 480);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600);
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768);
  }

  void everyIconAndTheWholeIntroStayInView() {
    QFETCH(QRect, screen);
    MainWindow& window = fixture->Start();
    window.show();
    window.PlaceOn(screen, screen);
    MainWindowFixture::Settle();
    const QRect view = window.findChild<QMdiArea*>("clientArea")->viewport()->rect();
    const QRect chooser = InView(window, window.Chooser());
    QVERIFY2(view.contains(chooser), qPrintable(QString("chooser %1,%2 %3x%4 in %5x%6")
                                                    .arg(chooser.x())
                                                    .arg(chooser.y())
                                                    .arg(chooser.width())
                                                    .arg(chooser.height())
                                                    .arg(view.width())
                                                    .arg(view.height())));
    QCOMPARE(window.Chooser()->size(), QSize(4 * kIconSize, 4 * kIconSize));
    QVERIFY(window.Intro() != nullptr);
    const QRect intro = InView(window, window.Intro());
    QVERIFY2(view.contains(intro), qPrintable(QString("intro %1x%2 at %3,%4 in %5x%6")
                                                  .arg(intro.width())
                                                  .arg(intro.height())
                                                  .arg(intro.x())
                                                  .arg(intro.y())
                                                  .arg(view.width())
                                                  .arg(view.height())));
    // Shrunk where it must be, never stretched, and in its own proportions.
    const QSize shown = window.Intro()->size();
    QVERIFY(shown.width() <= 430 && shown.height() <= 480);
    QVERIFY(std::abs(shown.width() * 480 - shown.height() * 430) <= 480);
  }

  // The Measurements FROM percentiles window opens where it leaves the chooser's icons free to click.
  void theFromWindowOpensClearOfTheChooser_data() {
    QTest::addColumn<QRect>("screen");
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768);
    QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024);
  }

  void theFromWindowOpensClearOfTheChooser() {
    QFETCH(QRect, screen);
    MainWindow& window = fixture->Start();
    window.show();
    window.PlaceOn(screen, screen);
    MainWindowFixture::Settle();
    fixture->ClickIcon(0);
    fixture->ClickIllustration(MainWindowFixture::Tip(0));
    fixture->ClickIllustration(MainWindowFixture::Tip(1));
    MeasurementsFromWindow* output = window.OutputWindow();
    QVERIFY(output != nullptr && output->isVisible());
    const QMdiSubWindow* chooserFrame = window.FrameOf(window.Chooser());
    const QRect chooser(chooserFrame->mapToGlobal(QPoint(0, 0)), chooserFrame->size());
    QVERIFY2(!output->frameGeometry().intersects(chooser),
             qPrintable(QString("FROM window %1,%2 %3x%4, chooser %5,%6 %7x%8")
                            .arg(output->frameGeometry().x())
                            .arg(output->frameGeometry().y())
                            .arg(output->frameGeometry().width())
                            .arg(output->frameGeometry().height())
                            .arg(chooser.x())
                            .arg(chooser.y())
                            .arg(chooser.width())
                            .arg(chooser.height())));
    // Arrange puts it back there.
    output->move(chooser.topLeft());
    window.Arrange();
    QVERIFY(!output->frameGeometry().intersects(chooser));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::SmallScreenTest);
#include "small_screen_test.moc"
