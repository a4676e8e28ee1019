// The results window, the tool and the export show one design study: for the same request they carry
// the same figures.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include "core/data/people_data.h"
#include "core/export/log.h"
#include "core/study/design_record.h"
#include "core/study/design_study.h"
#include "ui/design/design_results_window.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Tab-separated, with an empty corner cell before the column names. The table is symmetric with
// ones on the diagonal: 0.8 for Stature with Sitting height stands in both halves.
const char* kTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0.8\t0.4\n"
    "Sitting height\t0.8\t1\t0.3\n"
    "Hand breadth\t0.4\t0.3\t1\n";

// One study, described once and then turned into both a request for the window and arguments for
// the tool.
struct Case {
  // Used as the failure message, since the cases share one test function.
  const char* title;
  DesignMethod method;
  std::vector<std::pair<const char*, float>> smallest;  // a negative percentile is Auto
  std::vector<std::pair<const char*, float>> largest;
  // Stays 0 in the cases without an Auto percentile, where the tool is not given a target.
  float target;  // of the searched side
};

// Reads in binary mode so that line ends reach the comparison unchanged.
QString ReadAll(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return QString::fromStdString(text.str());
}

// The tool on the window's data folder; its standard output.
QString RunTool(const QStringList& args, int& status) {
  QProcess tool;
  tool.start(QUENDALRIX_CLI, args);
  tool.waitForFinished(60000);
  // A crash is reported as -1, which keeps it apart from the tool's own exit codes.
  status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace

class DesignAgreementTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowTheToolAndTheExportCarryTheSameFigures() {
    // Both methods are run with fixed percentiles and with an Auto search. The searches cover one
    // side each: the Largest User in the third case, the Smallest User in the fourth.
    const std::vector<Case> cases = {
        {"exact, both sides",
         DesignMethod::Exact,
         {{"Stature", 5}, {"Sitting height", 5}},
         {{"Stature", 95}, {"Hand breadth", 90}},
         0},
        {"Monte Carlo, both sides",
         DesignMethod::MonteCarlo,
         {{"Stature", 5}, {"Hand breadth", 10}},
         {{"Stature", 95}, {"Sitting height", 95}, {"Hand breadth", 95}},
         0},
        {"exact, Auto search", DesignMethod::Exact, {}, {{"Stature", -1}, {"Sitting height", -1}}, 90},
        {"Monte Carlo, Auto search",
         DesignMethod::MonteCarlo,
         {{"Stature", -1}, {"Hand breadth", 10}},
         {},
         20},
    };
    for (const Case& c : cases) {
      // Built anew for each case, so settings, data folder and export file carry nothing over from
      // the case before.
      testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
      // Each User correlates by its own group's table.
      for (const char* table : {"male.cor", "female.cor", "ukfemale.cor"})
        WriteBinaryFile(fixture.data.folder.File(table), kTable);
      Settings& settings = *fixture.settings;

      // The request and the argument list below must say the same thing. A parameter changed in
      // one has to be changed in the other, or the two sides compute different studies.
      DesignRequest request;
      request.systemFolder = settings.SystemFolder();
      request.parameters = settings.DesignParameters();
      request.parameters.method = c.method;
      request.parameters.dataPointsPerSample = 10000;
      request.parameters.numberOfSamples = 5;
      request.parameters.consistency = 1.0f;
      // Matches --seed below, so that the Monte Carlo cases draw from the same seed in the window
      // and in the tool.
      request.seed = 7;
      QStringList args = {"--data",
                          QString::fromStdString(settings.SystemFolder()),
                          "--format",
                          "json",
                          "design",
                          "--method",
                          c.method == DesignMethod::Exact ? "exact" : "monte-carlo",
                          "--seed",
                          "7",
                          "--points",
                          "10000",
                          "--samples",
                          "5",
                          "--consistency",
                          "1"};
      // Fills the request's side and the tool's options in the same pass, which keeps the two in
      // step.
      for (const auto& [side, option, dimensions] : {std::tuple{&request.smallest, "--smallest", &c.smallest},
                                                     std::tuple{&request.largest, "--largest", &c.largest}}) {
        *side = DesignSideOf(settings, false, side == &request.smallest);
        // {"Stature", 5} becomes the option followed by "Stature=5", and -1 becomes
        // "Stature=auto". QProcess passes each list entry as one argument, so the space in
        // "Sitting height=5" needs no quoting.
        for (const auto& [name, percentile] : *dimensions) {
          side->dimensions.push_back({percentile, &fixture.adults->FindDimension(name)});
          args << option
               << QString(name) + "=" + (percentile < 0 ? QString("auto") : QString::number(percentile));
          // One Auto dimension makes the whole side a search. In the fourth case Stature is
          // searched while Hand breadth stays at 10.
          if (percentile < 0) side->search = true;
        }
        // Set on both sides of the request, while the tool gets a target option just for a side
        // that searches: "--target-largest 90" in the third case.
        side->target = c.target;
        if (side->search)
          args << (QString(option) == "--smallest" ? "--target-smallest" : "--target-largest")
               << QString::number(c.target);
      }

      // The window's report.
      std::vector<DesignRecord> exported;
      // The callback stands in for the export step and keeps the record, so that the test can
      // write and compare it later.
      DesignResultsWindow results(nullptr, settings, request,
                                  [&](QWidget*, const ExportRecord& record, bool) {
                                    if (auto* design = std::get_if<DesignRecord>(&record))
                                      exported.push_back(*design);
                                    return true;
                                  });
      results.show();
      // The wait runs the event loop, which lets the window go on working until it reports that it
      // has finished.
      QVERIFY2(QTest::qWaitFor([&] { return results.Finished(); }, 30000), c.title);
      QVERIFY2(results.Report().has_value(), c.title);
      const DesignReport& report = *results.Report();

      // The tool's json.
      int status = 0;
      const QString json = RunTool(args, status);
      QVERIFY2(status == 0, qPrintable(QString(c.title) + ": " + json));
      // The tool prints an array of rows and this study is its first. Broken json or an empty
      // array ends as an empty object here, which the next check catches.
      const QJsonObject row = QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject();
      QVERIFY2(!row.isEmpty(), qPrintable(json));
      // Pairs each side of the report with its json key and with the object name of the window's
      // edit field.
      for (const auto& [side, key, field] :
           {std::tuple{&report.smallest, "lower_design_percentile", "lowerPercentile"},
            std::tuple{&report.largest, "upper_design_percentile", "upperPercentile"}}) {
        // A side that was not calculated must still have its key, with the value null: a key that
        // is absent reads as undefined, and isNull() is false for that.
        if (!side->calculated) {
          QVERIFY(row.value(key).isNull());
          continue;
        }
        QCOMPARE(row.value(key).toDouble(), side->percentile);
        // The number is compared with the report, its text with what the window's field shows, so
        // rounding and wording must agree too.
        QCOMPARE(row.value(QString(key) + "_text").toString(), results.findChild<QLineEdit*>(field)->text());
        const QString limits = side == &report.smallest ? "smallest_limits" : "largest_limits";
        const QJsonArray effects = row.value(limits).toArray();
        // Checked before the loop, which indexes the report's effects by the json's count. Entries
        // are compared by position, so the order must agree as well.
        QCOMPARE(effects.size(), static_cast<qsizetype>(side->effects.size()));
        for (qsizetype i = 0; i < effects.size(); ++i) {
          const QJsonObject effect = effects.at(i).toObject();
          QCOMPARE(effect.value("dimension").toString().toStdString(), side->effects[i].name);
          QCOMPARE(effect.value("gain_if_removed").toDouble(), side->effects[i].gainIfRemoved);
          QCOMPARE(effect.value("binding").toBool(), side->effects[i].binding);
        }
        const QString dimensions = side == &report.smallest ? "smallest_dimensions" : "largest_dimensions";
        const QJsonArray found = row.value(dimensions).toArray();
        for (qsizetype i = 0; i < found.size(); ++i) {
          // The percentile is compared as a float, so the double parsed from the json is narrowed
          // first.
          QCOMPARE(static_cast<float>(found.at(i).toObject().value("percentile").toDouble()),
                   side->dimensions[static_cast<std::size_t>(i)].percentile);
        }
      }
      if (report.accommodated) QCOMPARE(row.value("accommodated").toDouble(), *report.accommodated);
      QCOMPARE(row.value("method").toString(), results.findChild<QLabel*>("method")->text());
      // The seed is null exactly when the report was not sampled, even though --seed 7 is passed
      // in every case.
      QCOMPARE(row.value("seed").isNull(), !report.sampled);

      // The export record: what the window hands over, written as the tool writes its own.
      QTest::mouseClick(results.findChild<QPushButton*>("exportButton"), Qt::LeftButton);
      // The click is handled before mouseClick() returns, so the callback has already run. front()
      // below needs this one record.
      QCOMPARE(exported.size(), std::size_t{1});
      const std::string file = fixture.start.File("export");
      {
        // The block ends the log's life before the file is read back.
        Log log(settings, file);
        ExportBatch batch;
        log.AddRecord(batch, exported.front());
        QVERIFY(log.Write(batch).written);
      }
      // Turns "--data F --format json design ..." into "--data F export --to - design ...". The
      // value after --format is removed first, while the option is still there to find it by. Each
      // insert goes directly before "design", so the three words end up in the order they are
      // inserted.
      QStringList exportArgs = args;
      exportArgs.removeAt(exportArgs.indexOf("--format") + 1);
      exportArgs.removeOne("--format");
      exportArgs.insert(exportArgs.indexOf("design"), "export");
      exportArgs.insert(exportArgs.indexOf("design"), "--to");
      exportArgs.insert(exportArgs.indexOf("design"), "-");
      const QString toolRecord = RunTool(exportArgs, status);
      QCOMPARE(status, 0);
      // With "-" as the target the record arrives on standard output, where RunTool picks it up.
      // The texts must match as a whole.
      QCOMPARE(toolRecord, ReadAll(QString::fromStdString(file)));
      // Builds the record straight from the report, to show that the one the window handed over
      // carries the same results.
      const DesignRecord fromReport = DesignExportRecord(report);
      QCOMPARE(exported.front().upperPercentile, fromReport.upperPercentile);
      QCOMPARE(exported.front().lowerPercentile, fromReport.lowerPercentile);
      QCOMPARE(exported.front().notes, fromReport.notes);
    }
  }

  // Without a group nothing is computed: the window shows the study's error, the text the tool prints
  // (before, the window fell back to a default table while the tool refused). The data set cannot name a
  // group it lacks any more, so the tool cannot be started without one.
  void withoutAGroupTheWindowShowsTheStudysError() {
    testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
    WriteBinaryFile(fixture.data.folder.File("male.cor"), kTable);
    Settings& settings = *fixture.settings;
    // Has to come before DesignSideOf() reads the settings below. The window is given the same
    // settings and so meets the missing group too.
    settings.LargestSide(false).population = nullptr;
    std::vector<MonteCarloDimension> large = {{95.0f, &fixture.adults->FindDimension("Stature")},
                                              {95.0f, &fixture.adults->FindDimension("Sitting height")}};
    DesignRequest request;
    request.systemFolder = settings.SystemFolder();
    request.largest = DesignSideOf(settings, false, false);
    request.largest.dimensions = large;
    // Run directly to obtain the error text that the window is then compared with.
    const auto outcome = RunDesignStudy(request, {});
    QVERIFY(!outcome);
    QCOMPARE(outcome.Error().text, std::string("The Largest User has no User Group"));

    // Here the window gets the settings and the dimensions instead of a finished request, so the
    // missing group reaches it through the settings.
    DesignResultsWindow results(nullptr, settings, false, {}, large, kCalcLargest, 7, {});
    results.show();
    QVERIFY(QTest::qWaitFor([&] { return results.Finished(); }, 30000));
    // Finished() also turns true when the study fails; Completed() tells the two apart.
    QVERIFY(!results.Completed());
    QCOMPARE(results.findChild<QLabel*>("statistics")->text(), QString::fromStdString(outcome.Error().text));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignAgreementTest);
#include "design_agreement_test.moc"
