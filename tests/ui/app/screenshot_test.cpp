// The screenshot of the desktop package's metainfo: the main window on the shipped data set, with an
// illustration open. QUENDALRIX_SCREENSHOT names the file; otherwise it goes to the working folder.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

class ScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void MainWindowOnTheShippedData() {
    QTemporaryDir start;
    Application application;
    application.SetSystemFolder(QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/SYSTEM/"));
    application.SetUserFolder(start.path() + "/");
    application.SetOldSettingsFolder(start.path() + "/");
    application.SetPopulationsFolder(start.path() + "/populations/");
    MainWindow& window = application.CreateMainWindow("");
    window.resize(1024, 700);
    window.show();
    QApplication::processEvents();
    // The first icon of the grid: an illustration with its dimensions.
    window.Chooser()->ClickAt(QPoint(10, 10));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QVERIFY(window.Illustration() != nullptr && window.Illustration()->isVisible());

    const QImage image = window.grab().toImage();
    QVERIFY(image.width() >= 620 && image.height() >= 400);
    // A picture, not an empty frame.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    }
    QVERIFY(colours.size() > 20);

    // Saved only where asked (QUENDALRIX_SCREENSHOT=packaging/screenshots/main-window.png), so a test run
    // leaves no picture in its working folder; otherwise it is encoded to memory.
    const QByteArray named = qgetenv("QUENDALRIX_SCREENSHOT");
    if (named.isEmpty()) {
      QBuffer encoded;
      encoded.open(QIODevice::WriteOnly);
      QVERIFY(image.save(&encoded, "PNG"));
    } else {
      QVERIFY(image.save(QString::fromLocal8Bit(named), "PNG"));
    }
  }
};

}  // namespace

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::ScreenshotTest);

#include "screenshot_test.moc"
