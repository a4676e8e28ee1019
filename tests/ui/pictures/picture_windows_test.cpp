#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/common/message_box.h"
#include "ui/common/select_request.h"
#include "ui/main_window_fixture.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/pictures/intro_window.h"
#include "ui/settings/settings_sheet.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

class PictureWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindowFixture> fixture;

  QMdiSubWindow* ChooserFrame() const { return fixture->Window().FrameOf(fixture->Window().Chooser()); }

 private slots:
  void init() { fixture = std::make_unique<MainWindowFixture>(); }

  void cleanup() { fixture.reset(); }

  void aPictureThatCannotBeReadBuildsNoWindow_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("illustration") << "BODY.bmp";
    QTest::newRow("intro") << QString(kIntroPictureFile);
    QTest::newRow("icon grid") << QString(kIconGridFile);
  }

  void aPictureThatCannotBeReadBuildsNoWindow() {
    QFETCH(QString, file);
    QVERIFY(std::remove(fixture->data.folder.File(file.toStdString()).c_str()) == 0);
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    MainWindow& window = fixture->Start();
    if (file == "BODY.bmp") {
      MessageBox::SetNextAnswer(MessageAnswer::Ok);
      fixture->ClickIcon(0);
    }
    QCOMPARE(MessageBox::LastCaption(), QString("Quendalrix Error"));
    QVERIFY(MessageBox::LastText().contains(file));
    const QWidget* missing = file == kIntroPictureFile ? static_cast<QWidget*>(window.Intro())
                             : file == kIconGridFile   ? static_cast<QWidget*>(window.Chooser())
                                                       : static_cast<QWidget*>(window.Illustration());
    QVERIFY(missing == nullptr);
    // No empty frame is left behind, and nothing that needs the window is offered.
    for (QMdiSubWindow* frame : window.findChild<QMdiArea*>("clientArea")->subWindowList()) {
      QVERIFY(frame->widget() != nullptr && qobject_cast<PictureWindow*>(frame->widget())->Loaded());
    }
    QVERIFY(!window.PictureOpen());
    QVERIFY(!window.Actions().copyIllustration->isEnabled());
    QCOMPARE(window.PictureTitle(), QString());
  }

  void theReportOfAnUnreadablePictureIsCentredOverTheMainWindow() {
    QVERIFY(std::remove(fixture->data.folder.File("BODY.bmp").c_str()) == 0);
    MainWindow& window = fixture->Start();
    QWidget* parent = nullptr;
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen = true;
        parent = box->parentWidget();
        box->done(QMessageBox::Ok);
      }
    });
    poll.start();
    fixture->ClickIcon(0);
    QVERIFY(seen);
    QCOMPARE(parent, static_cast<QWidget*>(&window));
  }

  void aGreyTrianglePickEndsInTheAdvice() {
    MainWindow& window = fixture->Start();
    Settings& settings = window.MainSettings();
    // The boys have no sitting height (triangles 2 and 3) and no hand breadth.
    settings.LargestSide(false).population = settings.Data(false).FindPopulation("UK Boys", "8 years");
    fixture->ClickIcon(0);
    IllustrationWindow* view = window.Illustration();
    fixture->ClickIllustration(MainWindowFixture::Tip(2));
    QVERIFY(view->AwaitingSecond());
    QCOMPARE(view->Triangles().triangles[3].state, kStateCandidate);
    const int runs = NoDataAdviceDialog::RunCount();
    NoDataAdviceDialog::SetNextAnswer(NoDataAdviceDialog::kContinue);
    fixture->ClickIllustration(MainWindowFixture::Tip(3));
    QCOMPARE(NoDataAdviceDialog::RunCount(), runs + 1);
    QCOMPARE(settings.DimensionName().value_or(""), std::string("Sitting height"));
    QVERIFY(window.OutputWindow() == nullptr);
    QVERIFY(!view->AwaitingSecond());
  }

  void thePartnerFlashesAtOnceAfterTheFirstClick() {
    MainWindow& window = fixture->Start();
    fixture->ClickIcon(0);
    IllustrationWindow* view = window.Illustration();
    QTest::mouseMove(view, MainWindowFixture::Tip(0));
    QCOMPARE(view->HoverPartners(), std::vector<int>{1});
    fixture->ClickIllustration(MainWindowFixture::Tip(0));
    QVERIFY(view->AwaitingSecond());
    // Inside the partner, whose tip (100, 260) points down: red in the flash's off phase, not the
    // hover highlight's green.
    QVERIFY(!view->FlashOn());
    QCOMPARE(view->grab().toImage().pixel(100, 255), qRgb(255, 0, 0));
  }

  // A new illustration style shows at once in the picture on screen, whether it came with a loaded
  // settings file or from the settings sheet.
  void aNewIllustrationStyleRedrawsThePictureOnScreen_data() {
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("settings file loaded") << true;
    QTest::newRow("settings sheet") << false;
  }

  void aNewIllustrationStyleRedrawsThePictureOnScreen() {
    QFETCH(bool, fromFile);
    QVERIFY(QDir().mkpath(QString::fromStdString(fixture->data.folder.File("BANDW"))));
    QImage lines(400, 300, QImage::Format_RGB32);
    lines.fill(qRgb(128, 128, 128));
    QVERIFY(lines.save(QString::fromStdString(fixture->data.folder.File("BANDW/BODY.bmp")), "BMP"));
    MainWindow& window = fixture->Start();
    Settings& settings = window.MainSettings();
    fixture->ClickIcon(0);
    const auto corner = [&window] { return window.Illustration()->grab().toImage().pixel(2, 2); };
    QCOMPARE(corner(), qRgb(255, 255, 255));
    if (fromFile) {
      settings.illustrationStyle = kLineDrawings;
      const std::string file = fixture->start.File("lines.qdx");
      QVERIFY(settings.SaveAs(file));
      settings.illustrationStyle = kColourIllustrations;
      window.ActivateForLaterStart(QString::fromStdString(file));
    } else {
      // The sheet's Export / View page chooses line drawings, then OK.
      QTimer::singleShot(0, [] {
        auto* sheet = qobject_cast<SettingsSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet != nullptr);
        sheet->findChild<QRadioButton*>("lineDrawIllustrations")->setChecked(true);
        sheet->accept();
      });
      window.EditSettings();
    }
    MainWindowFixture::Settle();
    QCOMPARE(settings.illustrationStyle, kLineDrawings);
    QCOMPARE(corner(), qRgb(128, 128, 128));
  }

  void theChooserKeepsItsTitleAndPlace() {
    MainWindow& window = fixture->Start();
    const QString title = ChooserFrame()->windowTitle();
    const QPoint place = ChooserFrame()->pos();
    QCOMPARE(title, QString("Click on an icon:"));
    SelectRequest request;
    request.restrictToList = 1;
    window.BeginSelectMode(request);
    QCOMPARE(ChooserFrame()->windowTitle(), QString("Awaiting further selection..."));
    window.EndSelectMode(false, {});
    window.setEnabled(true);
    QCOMPARE(ChooserFrame()->windowTitle(), title);
    ChooserFrame()->move(10, 10);
    window.Arrange();
    QCOMPARE(ChooserFrame()->pos(), place);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::PictureWindowsTest);
#include "picture_windows_test.moc"
