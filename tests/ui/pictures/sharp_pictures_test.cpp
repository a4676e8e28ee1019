// The pictures on the shipped data at the screen's device pixel ratio. The suite runs this class once at
// each ratio of tests/CMakeLists.txt (QT_SCALE_FACTOR); QUENDALRIX_SCREENSHOT_DIR names a folder for the
// screenshots of the help page (share/html/pictures-scale-N.png).
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "core/pictures/triangle_drawing.h"
#include "core/pictures/triangle_geometry.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/pictures/intro_window.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The picture a window shows at a ratio, shrunk to the file's size, against the file: the same drawing
// (every line where the file has it) gives a small mean difference; a shifted or wrong one a large one.
double MeanDifference(const QImage& sharp, const QImage& file) {
  const QImage shrunk = sharp.scaled(file.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < file.height(); ++y) {
    for (int x = 0; x < file.width(); ++x) {
      const QRgb a = shrunk.pixel(x, y);
      const QRgb b = file.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  }
  return sum / (3.0 * file.width() * file.height());
}

}  // namespace

class SharpPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void thePicturesAreDrawnForTheRatioAndTheTrianglesHitWhereTheyAreDrawn() {
    QTemporaryDir start;
    Application application;
    application.SetSystemFolder(QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/SYSTEM/"));
    application.SetUserFolder(start.path() + "/");
    MainWindow& window = application.CreateMainWindow("");
    window.resize(1024, 700);
    window.show();
    Settle();
    const double ratio = window.devicePixelRatioF();
    window.Chooser()->ClickAt(QPoint(10, 10));
    Settle();
    IllustrationWindow* illustration = window.Illustration();
    QVERIFY(illustration != nullptr && illustration->isVisible());

    // Each picture has the screen's pixels: at a ratio of 1 the file itself, above it a drawing with that
    // many more pixels each way, of the same picture.
    for (const PictureWindow* picture : {static_cast<const PictureWindow*>(illustration),
                                         static_cast<const PictureWindow*>(window.Chooser())}) {
      const QImage shown = picture->ShownImage(ratio);
      QCOMPARE(shown.width(), static_cast<int>(std::ceil(picture->Image().width() * ratio - 1e-9)));
      QCOMPARE(shown.height(), static_cast<int>(std::ceil(picture->Image().height() * ratio - 1e-9)));
      QVERIFY2(MeanDifference(shown, picture->Image()) < 6.0, qPrintable(picture->objectName()));
    }

    // Every triangle is drawn on its spot at the ratio, and a click on its tip picks it.
    const QImage shot = illustration->grab().toImage();
    QCOMPARE(shot.width(), static_cast<int>(std::round(illustration->width() * ratio)));
    const TriangleFile& file = illustration->Triangles();
    const QRgb pickable = qRgb(kRed.red, kRed.green, kRed.blue);
    int pickableCount = 0;
    for (std::size_t i = 0; i < file.triangles.size(); ++i) {
      const TriangleSpot& spot = file.triangles[i];
      if (spot.state != kStatePickable) continue;
      ++pickableCount;
      const Triangle corners = TriangleCorners(spot.x, spot.y, spot.direction);
      double cx = 0, cy = 0;
      for (const PicturePoint& corner : corners.corners) {
        cx += corner.x / 3.0;
        cy += corner.y / 3.0;
      }
      const QPoint inside(static_cast<int>(std::lround(cx * ratio)),
                          static_cast<int>(std::lround(cy * ratio)));
      QVERIFY2(shot.pixel(inside) == pickable, qPrintable(QString("triangle %1").arg(i)));
      QCOMPARE(illustration->HitTriangle(QPoint(spot.x, spot.y), false, false), static_cast<int>(i));
    }
    QVERIFY(pickableCount > 0);
    QTest::mouseClick(illustration, Qt::LeftButton, {}, QPoint(file.triangles[0].x, file.triangles[0].y));
    QVERIFY(illustration->AwaitingSecond());

    const QByteArray folder = qgetenv("QUENDALRIX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      const QString scale = QString::number(ratio);
      QVERIFY(shot.save(QDir(folder).filePath("pictures-scale-" + scale + ".png"), "PNG"));
      QVERIFY(window.Chooser()->grab().toImage().save(QDir(folder).filePath("icons-scale-" + scale + ".png"),
                                                      "PNG"));
    }
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::SharpPicturesTest);
#include "sharp_pictures_test.moc"
