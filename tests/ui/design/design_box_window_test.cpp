// The results window shows the design's box under the Part's totals: its shares, who is left out, the
// boundary cases in a table of their own, and a summary to copy.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/study/design_study.h"
#include "ui/design/monte_calc_dialog.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

const char* kTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0.8\t0.4\n"
    "Sitting height\t0.8\t1\t0.3\n"
    "Hand breadth\t0.4\t0.3\t1\n";

}  // namespace

class DesignBoxWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theBoxItsCasesAndItsSummaryAreShown() {
    testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
    for (const char* table : {"male.cor", "female.cor", "ukfemale.cor"})
      WriteBinaryFile(fixture.data.folder.File(table), kTable);
    Settings& settings = *fixture.settings;
    DesignRequest request;
    request.systemFolder = settings.SystemFolder();
    request.parameters = settings.DesignParameters();
    request.parameters.method = DesignMethod::Exact;
    request.seed = 7;
    const Measurement& stature = fixture.adults->FindDimension("Stature");
    const Measurement& sitting = fixture.adults->FindDimension("Sitting height");
    request.smallest = DesignSideOf(settings, false, true);
    request.smallest.dimensions = {{5.0f, &stature}, {5.0f, &sitting}};
    request.largest = DesignSideOf(settings, false, false);
    request.largest.dimensions = {{95.0f, &stature}, {95.0f, &sitting}};

    MonteCalcDialog results(nullptr, settings, nullptr, request,
                            [](QWidget*, const ExportRecord&, bool) { return true; });
    results.show();
    QVERIFY(QTest::qWaitFor([&] { return results.Finished(); }, 30000));
    QVERIFY(results.Report() && results.Report()->box);
    const DesignBoxReport& box = *results.Report()->box;

    const auto* shares = results.findChild<QLabel*>("boxAccommodation");
    QVERIFY(shares != nullptr && shares->isVisible());
    QVERIFY2(shares->text().contains(QString::fromStdString(box.SharesText())), qPrintable(shares->text()));
    QVERIFY(shares->text().contains("Left out: "));

    // One row a case of each group: the centre and both ends of each of the two axes.
    auto* cases = results.findChild<QTableWidget*>("boundaryCases");
    QVERIFY(cases != nullptr && cases->isVisible());
    QVERIFY(results.findChild<QLabel*>("boundaryCasesCaption")->isVisible());
    QCOMPARE(cases->rowCount(), static_cast<int>(box.groups.size()) * 5);
    QCOMPARE(cases->columnCount(), 4);
    QCOMPARE(cases->horizontalHeaderItem(2)->text(), QString("Stature [mm]"));
    const BoundaryCase& centre = box.cases.front().set.cases.front();
    QCOMPARE(cases->item(0, 0)->text(), QString::fromStdString(box.cases.front().group));
    QCOMPARE(cases->item(0, 1)->text(), QString::fromStdString(centre.name));
    QCOMPARE(cases->item(0, 2)->text(),
             QString::fromStdString(FormatMeasurement(*centre.values[0], true, true)));

    auto* summary = results.findChild<QPlainTextEdit*>("summaryText");
    QVERIFY(summary != nullptr && summary->isVisible());
    QCOMPARE(summary->toPlainText(), QString::fromStdString(box.summaryText));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(results.findChild<QPushButton*>("copySummary"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(box.summaryText));

    if (const QByteArray path = qgetenv("QUENDALRIX_SNAPSHOT"); !path.isEmpty())
      results.grab().save(QString::fromLocal8Bit(path) + "/results.png");
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignBoxWindowTest);
#include "design_box_window_test.moc"
