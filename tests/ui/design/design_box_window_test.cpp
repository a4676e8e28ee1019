// The results window shows the design's box under the design totals: its shares, who is left out, the
// boundary cases in a table of their own, and a summary to copy.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/study/design_study.h"
#include "temp_folder.h"
#include "ui/common/file_dialogs.h"
#include "ui/design/design_plot_window.h"
#include "ui/design/design_results_window.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Differs from the women's table below in one coefficient, 0.8 against 0.6, so the plot's check
// can tell which table a group was given.
const char* kTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0.8\t0.4\n"
    "Sitting height\t0.8\t1\t0.3\n"
    "Hand breadth\t0.4\t0.3\t1\n";

// The women's table: Stature and Sitting height correlate less.
const char* kWomenTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0.6\t0.4\n"
    "Sitting height\t0.6\t1\t0.3\n"
    "Hand breadth\t0.4\t0.3\t1\n";

}  // namespace

class DesignBoxWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs one exact study for a Smallest and a Largest User, then follows its box through the
  // window: labels, limit table, boundary cases, saved file, clipboard and plot. The expected
  // values come mostly from the report itself, so the test checks that what is shown agrees with
  // what was computed.
  void theBoxItsCasesAndItsSummaryAreShown() {
    testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
    WriteBinaryFile(fixture.data.folder.File("male.cor"), kTable);
    WriteBinaryFile(fixture.data.folder.File("ukfemale.cor"), kWomenTable);
    Settings& settings = *fixture.settings;
    DesignRequest request;
    request.systemFolder = settings.SystemFolder();
    request.parameters = settings.DesignParameters();
    request.parameters.method = DesignMethod::Exact;
    request.seed = 7;
    // The request keeps pointers to these measurements, so the fixture that owns them must outlive
    // the request and the window.
    const Measurement& stature = fixture.adults->FindDimension("Stature");
    const Measurement& sitting = fixture.adults->FindDimension("Sitting height");
    request.smallest = DesignSideOf(settings, false, true);
    // Both sides use the same two dimensions. They become the two axes of the boundary cases and
    // of the plot.
    request.smallest.dimensions = {{5.0f, &stature}, {5.0f, &sitting}};
    request.largest = DesignSideOf(settings, false, false);
    request.largest.dimensions = {{95.0f, &stature}, {95.0f, &sitting}};

    DesignResultsWindow results(nullptr, settings, request,
                                [](QWidget*, const ExportRecord&, bool) { return true; });
    results.show();
    QVERIFY(QTest::qWaitFor([&] { return results.Finished(); }, 30000));
    // The report is tested before its box, because reading the box of an absent report would be
    // undefined.
    QVERIFY(results.Report() && results.Report()->box);
    const DesignBoxReport& box = *results.Report()->box;

    const auto* shares = results.findChild<QLabel*>("boxAccommodation");
    QVERIFY(shares != nullptr && shares->isVisible());
    QVERIFY2(shares->text().contains(QString::fromStdString(box.SharesText())), qPrintable(shares->text()));
    QVERIFY(shares->text().contains("Left out: "));

    // Beside each limit's gain if removed, its gain if relaxed one step.
    auto* limits = results.findChild<QTableWidget*>("limitTable");
    QCOMPARE(limits->horizontalHeaderItem(5)->text(), QString("% gained if relaxed"));
    const DesignBoxLimit& relaxed = box.limits.back();  // Sitting height, Largest User
    // Without this flag a table that lacks the row would pass, as the comparison inside the loop
    // would never run.
    bool found = false;
    for (int row = 0; row < limits->rowCount(); ++row) {
      if (limits->item(row, 0)->text() == "Largest" &&
          limits->item(row, 1)->text().startsWith("Sitting height")) {
        // One step up from the 95th percentile is the 97.5th, which the cell names after the gain.
        QCOMPARE(limits->item(row, 5)->text(),
                 "+" + QString::fromStdString(FixedText(relaxed.gain, 1)) + " to 97.5th");
        found = true;
      }
    }
    QVERIFY(found);

    // One row a case of each group: the centre and both ends of each of the two axes.
    auto* cases = results.findChild<QTableWidget*>("boundaryCases");
    QVERIFY(cases != nullptr && cases->isVisible());
    QVERIFY(results.findChild<QLabel*>("boundaryCasesCaption")->isVisible());
    // The centre and two ends on each of two axes make 1 + 2 * 2 = 5 cases a group, so two groups
    // give 10 rows.
    QCOMPARE(cases->rowCount(), static_cast<int>(box.groups.size()) * 5);
    // The group, the case name and one column for each of the two dimensions.
    QCOMPARE(cases->columnCount(), 4);
    QCOMPARE(cases->horizontalHeaderItem(2)->text(), QString("Stature [mm]"));
    // The centre comes first in a group's set, so it is expected in the table's top row.
    const BoundaryCase& centre = box.cases.front().set.cases.front();
    QCOMPARE(cases->item(0, 0)->text(), QString::fromStdString(box.cases.front().group));
    QCOMPARE(cases->item(0, 1)->text(), QString::fromStdString(centre.name));
    QCOMPARE(cases->item(0, 2)->text(),
             QString::fromStdString(FormatMeasurement(*centre.values[0], true, true)));

    // Saved for CAD and digital human models: one row a case, the group first, units in the headings.
    testing::TempFolder saved;
    // Set before the click, so that the save dialog takes this name and does not wait for a user.
    FileDialog::SetNextFileName(QString::fromStdString(saved.File("cases.csv")));
    QTest::mouseClick(results.findChild<QPushButton*>("saveCases"), Qt::LeftButton);
    QFile csv(QString::fromStdString(saved.File("cases.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> csvLines = csv.readAll().split('\n');
    // The file ends its lines with CR LF. Splitting at the line feed leaves the carriage return on
    // the heading.
    QCOMPARE(csvLines.front(), QByteArray("User Group,Case,Stature [mm],Sitting height [mm]\r"));
    // With 10 cases that is 12 parts: the last line feed leaves an empty part after it.
    QCOMPARE(csvLines.size(), cases->rowCount() + 2);  // the heading, the rows and the empty end
    QVERIFY(csvLines[1].startsWith("UK Female 19-65 years,Centre,"));

    auto* summary = results.findChild<QPlainTextEdit*>("summaryText");
    QVERIFY(summary != nullptr && summary->isVisible());
    QCOMPARE(summary->toPlainText(), QString::fromStdString(box.summaryText));
    // Emptied first, so the text found afterwards must come from the button.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(results.findChild<QPushButton*>("copySummary"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(box.summaryText));

    // With the variable set to a folder, pictures of the window and the plot are saved there for
    // viewing; otherwise nothing is written.
    const QString snapshots = QString::fromLocal8Bit(qgetenv("QUENDALRIX_SNAPSHOT"));
    if (!snapshots.isEmpty()) results.grab().save(snapshots + "/results.png");

    // The plot: the limits' values, the caption with the box's share, each group's cases as points.
    QPointer<DesignPlotWindow> plot = results.OpenPlot();
    // The QPointer becomes null by itself if the plot window is destroyed, so it never dangles.
    QVERIFY(plot != nullptr);
    QVERIFY(plot->CurrentPlot().has_value());
    const DesignPlot& picture = *plot->CurrentPlot();
    QCOMPARE(picture.cases.size(), box.groups.size() * 5);
    // The group is an index, here that of the first group.
    QCOMPARE(picture.cases.front().group, 0);
    QVERIFY(picture.caption.find("Smallest User (UK Female 19-65 years): Stature 5th, Sitting height 5th") !=
            std::string::npos);
    QVERIFY(picture.caption.find(box.SharesText()) != std::string::npos);
    // Each group's own table: the women's ellipses lean by the women's coefficient.
    QCOMPARE(picture.groups.size(), std::size_t{2});
    // Narrowed to float, because a double holding 0.6 would not equal 0.6f exactly.
    QCOMPARE(static_cast<float>(picture.groups[0].correlation), 0.6f);
    QCOMPARE(static_cast<float>(picture.groups[1].correlation), 0.8f);
    // The plot's lower limit on the x axis is the box's first limit, Stature of the Smallest User,
    // and must read the same in both places.
    QCOMPARE(QString::fromStdString(PlotLimitText(*picture.xLower, picture.xUnit)),
             QString::fromStdString(FormatMeasurement(box.limits[0].value, true, true)));

    // Saved and copied as vectors, each file whole.
    testing::TempFolder folder;
    const QString svg = QString::fromStdString(folder.File("plot.svg"));
    const QString pdf = QString::fromStdString(folder.File("plot.pdf"));
    // SaveAs() returns the error text, so an empty result means that the file was saved.
    QVERIFY(!plot->SaveAs(svg));
    QVERIFY(!plot->SaveAs(pdf));
    QFile svgFile(svg), pdfFile(pdf);
    QVERIFY(svgFile.open(QIODevice::ReadOnly) && pdfFile.open(QIODevice::ReadOnly));
    // Read back from disk and checked for its opening tag and a text of the picture.
    const QByteArray svgText = svgFile.readAll();
    QVERIFY(svgText.contains("<svg"));
    QVERIFY(svgText.contains("Inside the design"));
    QVERIFY(pdfFile.readAll().startsWith("%PDF"));
    // The folder "missing" does not exist, so the save must fail, and the message has to name the
    // file.
    const std::optional<QString> refused =
        plot->SaveAs(QString::fromStdString(folder.File("missing/plot.svg")));
    QVERIFY(refused && refused->contains("plot.svg"));
    plot->Copy();
    // The clipboard owns this object, so it is read before anything else is copied.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    // One copy offers the plot as an image, as SVG and as PDF, so the program that pastes can
    // choose.
    QVERIFY(copied->hasImage());
    QVERIFY(copied->data("image/svg+xml").contains("<svg"));
    QVERIFY(copied->data("application/pdf").startsWith("%PDF"));
    if (!snapshots.isEmpty()) plot->Picture().save(snapshots + "/plot.png");
    plot->close();
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignBoxWindowTest);
#include "design_box_window_test.moc"
