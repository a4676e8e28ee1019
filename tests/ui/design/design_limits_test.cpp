#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/data/population.h"
#include "core/export/export_record.h"
#include "core/pictures/dib_file.h"
#include "ui/design/design_plot_view.h"
#include "ui/design/design_plot_window.h"
#include "ui/design/design_results_window.h"
#include "ui/export/clipboard_export.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// No correlation at all: a side's share is the product of its limits' shares.
const char* kIndependentTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0\t0\n"
    "Sitting height\t0\t1\t0\n"
    "Hand breadth\t0\t0\t1\n";

// A finished calculation of the Largest side at Stature 95, Sitting height 90 and Hand breadth 80 on
// the independent table.
struct FinishedDesign {
  explicit FinishedDesign(DesignMethod method = DesignMethod::Exact)
      : fixture(testing::UseNormalPercentiles) {
    WriteBinaryFile(fixture.data.folder.File("male.cor"), kIndependentTable);
    Settings& settings = *fixture.settings;
    settings.designMethod = method;
    settings.dataPointsPerSample = 200000;
    settings.numberOfSamples = 5;
    settings.consistency = 5.0f;
    PeopleData& adults = *fixture.adults;
    std::vector<MonteCarloDimension> large = {{95.0f, &adults.FindDimension("Stature")},
                                              {90.0f, &adults.FindDimension("Sitting height")},
                                              {80.0f, &adults.FindDimension("Hand breadth")}};
    results = std::make_unique<DesignResultsWindow>(nullptr, settings, false,
                                                    std::vector<MonteCarloDimension>{}, large, kCalcLargest,
                                                    99, [this](QWidget*, const ExportRecord& record, bool) {
                                                      if (auto* design = std::get_if<DesignRecord>(&record))
                                                        exported.push_back(*design);
                                                      return true;
                                                    });
    results->show();
    // The posted start begins the study on its worker; its report arrives by signal.
    if (!QTest::qWaitFor([this] { return results->Finished(); }, 20000))
      qWarning("the design study did not end");
  }

  testing::UiSettingsFixture fixture;
  std::unique_ptr<DesignResultsWindow> results;
  std::vector<DesignRecord> exported;
};

}  // namespace

class DesignLimitsTest : public QObject {
  Q_OBJECT

 private slots:
  void theBindingTableGivesMarginalsAndTheOtherLimitsJointShare_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("exact") << static_cast<int>(DesignMethod::Exact) << 1e-3;
    QTest::newRow("Monte Carlo") << static_cast<int>(DesignMethod::MonteCarlo) << 1.0;
  }
  void theBindingTableGivesMarginalsAndTheOtherLimitsJointShare() {
    QFETCH(int, method);
    QFETCH(double, tolerance);
    FinishedDesign design(static_cast<DesignMethod>(method));
    DesignResultsWindow& results = *design.results;
    QVERIFY(results.Completed());
    // Independent limits: the side's share is their product, and dropping one leaves the others'.
    QVERIFY(std::abs(results.UpperResult() - 95.0 * 0.90 * 0.80) < tolerance);
    const std::vector<LimitEffect>& effects = results.LargestEffects();
    QCOMPARE(effects.size(), std::size_t{3});
    QCOMPARE(effects[0].name, std::string("Hand breadth"));
    QVERIFY(effects[0].binding && !effects[1].binding && !effects[2].binding);
    const double expected[][3] = {{80, 20, 95 * 0.90}, {90, 10, 95 * 0.80}, {95, 5, 90 * 0.80}};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(effects[i].percentile, static_cast<float>(expected[i][0]));
      QCOMPARE(effects[i].excludedAlone, expected[i][1]);
      QVERIFY2(std::abs(results.UpperResult() + effects[i].gainIfRemoved - expected[i][2]) < tolerance,
               qPrintable(QString::number(effects[i].gainIfRemoved)));
    }

    auto* table = results.findChild<QTableWidget*>("limitTable");
    QVERIFY(table != nullptr && table->isVisible());
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 1)->text(), QString("Hand breadth  (binding)"));
    QVERIFY(table->item(0, 1)->font().bold());
    QCOMPARE(table->item(0, 3)->text(), QString("20.0"));
    // A sampled gain is shown with its standard error (before, as if it were exact).
    const QString gain = table->item(0, 4)->text();
    QVERIFY2(
        gain.contains(QString::fromUtf8("\u00b1 ")) == (method == static_cast<int>(DesignMethod::MonteCarlo)),
        qPrintable(gain));
    QCOMPARE(table->item(2, 2)->text(), QString("95"));
  }

  void thePlotShowsTheTwoMostBindingLimitsWhereTheirValuesLie() {
    FinishedDesign design;
    QVERIFY(design.results->findChild<QPushButton*>("plotButton")->isEnabled());
    DesignPlotWindow* window = design.results->OpenPlot();
    QVERIFY(window != nullptr);
    QCOMPARE(window->findChild<QComboBox*>("xDimension")->currentText(), QString("Hand breadth"));
    QCOMPARE(window->findChild<QComboBox*>("yDimension")->currentText(), QString("Sitting height"));
    const auto& plot = window->CurrentPlot();
    QVERIFY(plot.has_value());

    // The limit lines sit at the group's measurements at the limits' percentiles.
    const Population& men = *design.fixture.settings->LargestSide(false).population;
    PeopleData& adults = *design.fixture.adults;
    const auto hand =
        GroupValueAtPercentile(men, adults.FindDimension("Hand breadth"), 80.0f, ToleranceMode::Graded);
    const auto sitting =
        GroupValueAtPercentile(men, adults.FindDimension("Sitting height"), 90.0f, ToleranceMode::Graded);
    QCOMPARE(*plot->xUpper, static_cast<double>(*hand));
    QCOMPARE(*plot->yUpper, static_cast<double>(*sitting));
    QVERIFY(!plot->xLower && !plot->yLower);

    // ...and where the painter puts them: a red line in the picture at the mapped column and row.
    const QImage image = window->Picture();
    QCOMPARE(image.size(), QSize(DesignPlotWindow::kPictureWidth, DesignPlotWindow::kPictureHeight));
    DesignPlotPainter painter(*plot);
    const QRectF area = painter.PlotArea(QRectF(image.rect()));
    const QPointF corner = painter.ToPixel(area, *plot->xUpper, *plot->yUpper);
    QCOMPARE(corner.x(),
             area.left() + (*plot->xUpper - plot->x.low) / (plot->x.high - plot->x.low) * area.width());
    QCOMPARE(corner.y(),
             area.bottom() - (*plot->yUpper - plot->y.low) / (plot->y.high - plot->y.low) * area.height());
    const auto isRed = [](QRgb pixel) {
      return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
    };
    const int column = static_cast<int>(std::lround(corner.x()));
    const int row = static_cast<int>(std::lround(corner.y()));
    const int belowCorner = static_cast<int>((corner.y() + area.bottom()) / 2);
    QVERIFY(isRed(image.pixel(column, belowCorner)) || isRed(image.pixel(column - 1, belowCorner)));
    const int leftOfCorner = static_cast<int>((corner.x() + area.left()) / 2);
    QVERIFY(isRed(image.pixel(leftOfCorner, row)) || isRed(image.pixel(leftOfCorner, row - 1)));

    // Another pair replots.
    window->findChild<QComboBox*>("xDimension")->setCurrentText("Stature");
    QCOMPARE(window->CurrentPlot()->xName, std::string("Stature"));

    // Copy puts the picture on the clipboard as an image and as a metafile.
    QTest::mouseClick(window->findChild<QPushButton*>("copyButton"), Qt::LeftButton);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr && copied->hasImage());
    QCOMPARE(qvariant_cast<QImage>(copied->imageData()).size(), image.size());
    QVERIFY(copied->hasFormat(kMetafileMimeType));
    QVERIFY(copied->data(kMetafileMimeType).size() > image.width() * image.height() * 3);
  }

  void theExportedRecordSaysWhichLimitBindsAndCarriesThePlot() {
    FinishedDesign design;
    QTest::mouseClick(design.results->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCOMPARE(design.exported.size(), std::size_t{1});
    const DesignRecord& record = design.exported.front();
    QVERIFY(!record.notes.empty());
    QVERIFY(QString::fromStdString(record.notes.front())
                .startsWith("Largest user limit Hand breadth 80th: 20.0 % excluded alone"));
    QVERIFY(QString::fromStdString(record.notes.front()).endsWith("(binding)"));
    // How the figures were made: the method and its error, and the data set (a test folder has no version).
    const auto noted = [&record](const std::string& start) {
      return std::any_of(record.notes.begin(), record.notes.end(),
                         [&start](const std::string& note) { return note.rfind(start, 0) == 0; });
    };
    QVERIFY(noted("Method: Upper: exact method, error below 0.001 percentage points"));
    QVERIFY(noted("Data set: unknown"));
    QVERIFY(!noted("Seed: "));  // nothing was sampled
    QVERIFY(record.picture != nullptr);
    QCOMPARE(record.picture->width, DesignPlotWindow::kPictureWidth);
    QCOMPARE(record.picture->bitCount, 24);
  }

  void aSampledDesignNamesItsSeed() {
    FinishedDesign design(DesignMethod::MonteCarlo);
    const QString trace = design.results->findChild<QLabel*>("trace")->text();
    QVERIFY2(trace.contains("Seed: 99") && trace.contains("Data set: unknown"), qPrintable(trace));
    QTest::mouseClick(design.results->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCOMPARE(design.exported.size(), std::size_t{1});
    const std::vector<std::string>& notes = design.exported.front().notes;
    QVERIFY(std::find(notes.begin(), notes.end(), "Seed: 99") != notes.end());
  }

  // QUENDALRIX_SCREENSHOT_DIR=share/html saves the pictures of the help page on design results.
  void screenshotsForTheHelpPage() {
    const QByteArray folder = qgetenv("QUENDALRIX_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("QUENDALRIX_SCREENSHOT_DIR not set");
    FinishedDesign design;
    QVERIFY(design.results->grab().save(QString::fromLocal8Bit(folder) + "/designresults.png"));
    DesignPlotWindow* window = design.results->OpenPlot();
    QVERIFY(window != nullptr);
    QVERIFY(window->grab().save(QString::fromLocal8Bit(folder) + "/designplot.png"));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignLimitsTest);
#include "design_limits_test.moc"
