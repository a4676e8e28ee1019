// Layout of the windows: captions that fit their title bars, texts that wrap instead of widening a
// window, boxes that show whole lines, and a settings sheet that opens at one width.
#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "core/data/database_writer.h"
#include "core/settings/settings.h"
#include "ui/app/main_window.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/common/dialog_base.h"
#include "ui/design/design_results_window.h"
#include "ui/main_window_fixture.h"
#include "ui/settings/settings_sheet.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Whether a line of the text edit is cut by the bottom of its viewport.
bool CutsALine(const QPlainTextEdit& edit) {
  const int bottom = edit.viewport()->height();
  auto* layout = edit.document()->documentLayout();
  const double margin = edit.document()->documentMargin();
  double top = margin;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
    const QRectF blockRect = layout->blockBoundingRect(block);
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QRectF line = block.layout()->lineAt(i).rect().translated(0, top);
      if (line.top() < bottom && line.bottom() > bottom + 0.5) return true;
    }
    top += blockRect.height();
  }
  return false;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // The title bar holds the whole caption: the window is as wide as the caption in a bold title font,
  // with the icon and three buttons of the title bar beside it.
  void theCancelWindowIsWideEnoughForItsCaption() {
    SelectModeCancelWindow dialog(nullptr);
    dialog.show();
    QFont bold = dialog.font();
    bold.setBold(true);
    const int buttons = 4 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY2(dialog.width() >= QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + buttons,
             qPrintable(QString::number(dialog.width())));
  }

  // A long failure (the near-singular correlations) wraps inside the results window: the window keeps
  // its width, and the whole message is shown.
  void aLongFailureWrapsInTheResultsWindow() {
    testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
    WriteBinaryFile(fixture.data.folder.File("male.cor"),
                    "\tStature\tSitting height\tHand breadth\n"
                    "Stature\t1\t0.95\t0.95\n"
                    "Sitting height\t0.95\t1\t0.806\n"
                    "Hand breadth\t0.95\t0.806\t1\n");
    Settings& settings = *fixture.settings;
    PeopleData& adults = *fixture.adults;
    const std::vector<MonteCarloDimension> large = {{95.0f, &adults.FindDimension("Stature")},
                                                    {90.0f, &adults.FindDimension("Sitting height")},
                                                    {90.0f, &adults.FindDimension("Hand breadth")}};
    DesignResultsWindow results(nullptr, settings, false, {}, large, kCalcLargest, 99,
                                [](QWidget*, const ExportRecord&, bool) { return true; });
    results.show();
    // The width before the posted start runs the calculation.
    const int width = results.width();
    // The study runs on a worker: its outcome arrives when it arrives.
    QVERIFY(QTest::qWaitFor([&] { return results.Finished(); }, 30000));
    auto* statistics = results.findChild<QLabel*>("statistics");
    QVERIFY(statistics->isVisible());
    QVERIFY2(statistics->text().contains("nearly determine"), qPrintable(statistics->text()));
    QCOMPARE(results.width(), width);
    QVERIFY(statistics->width() <= results.width());
    QVERIFY(statistics->height() >= statistics->heightForWidth(statistics->width()));
  }

  // The sheet opens wide enough for its widest page, whichever pages it holds.
  void theSettingsSheetOpensAtOneWidth() {
    int opened = -1;
    for (const bool currentOnly : {false, true}) {
      for (const bool infant : {false, true}) {
        testing::UiSettingsFixture fixture;
        fixture.settings->infantMode = infant;
        fixture.settings->SetCurrentSideOnly(currentOnly);
        SettingsSheet sheet(nullptr, *fixture.settings, nullptr);
        sheet.show();
        QCoreApplication::processEvents();
        QVERIFY(sheet.width() >= sheet.sizeHint().width());
        if (opened < 0) opened = sheet.width();
        QCOMPARE(sheet.width(), opened);
      }
    }
  }

  // The notes box of the Measurements FROM percentiles window shows whole lines; what does not fit
  // scrolls.
  void theNotesBoxShowsWholeLines() {
    testing::MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    window.show();
    fixture.ClickIcon(0);
    fixture.ClickIllustration(testing::MainWindowFixture::Tip(0));
    fixture.ClickIllustration(testing::MainWindowFixture::Tip(1));
    MeasurementsFromWindow* output = window.OutputWindow();
    QVERIFY(output != nullptr);
    auto* notes = output->findChild<QPlainTextEdit*>("notes");
    QStringList lines;
    for (int i = 1; i <= 12; ++i) lines << QString("Note line %1.").arg(i);
    notes->setPlainText(lines.join('\n'));
    QCoreApplication::processEvents();
    QVERIFY(notes->verticalScrollBar()->isVisible());
    QVERIFY(!CutsALine(*notes));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::WindowLayoutTest);
#include "window_layout_test.moc"
