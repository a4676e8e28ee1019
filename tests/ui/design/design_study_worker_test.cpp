#include "ui/design/design_study_worker.h"

#include <QTest>
#include <ctime>
#include <optional>

#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

class DesignStudyWorkerTest : public QObject {
  Q_OBJECT

 private slots:
  // A paused study waits without a report and without the processor; it goes on when resumed, and a stop
  // ends it even while paused, as one study at a time.
  void pauseHoldsTheStudyAndStopEndsIt() {
    testing::UiSettingsFixture fixture(testing::UseNormalPercentiles);
    WriteBinaryFile(fixture.data.folder.File("male.cor"),
                    "\tStature\tSitting height\nStature\t1\t0.8\nSitting height\t0.8\t1\n");
    Settings& settings = *fixture.settings;
    DesignRequest request;
    request.systemFolder = settings.SystemFolder();
    request.parameters = settings.DesignParameters();
    request.parameters.method = DesignMethod::MonteCarlo;
    request.parameters.dataPointsPerSample = 20000;
    request.parameters.consistency = 0.001f;
    request.parameters.maximumSamples = 1000000;
    request.seed = 3;
    request.largest = DesignSideOf(settings, false, false);
    request.largest.dimensions = {{95.0f, &fixture.adults->FindDimension("Stature")},
                                  {95.0f, &fixture.adults->FindDimension("Sitting height")}};

    DesignStudyWorker worker;
    int progressed = 0;
    std::optional<StudyOutcome<DesignReport>> finished;
    connect(&worker, &DesignStudyWorker::progressed, this, [&] { ++progressed; });
    connect(&worker, &DesignStudyWorker::finished, this,
            [&](const StudyOutcome<DesignReport>& outcome) { finished.emplace(outcome); });
    QVERIFY(worker.Start(request));
    QVERIFY(!worker.Start(request));  // one at a time
    QVERIFY(QTest::qWaitFor([&] { return progressed > 0; }, 5000));

    worker.SetPaused(true);
    QTest::qWait(100);  // a report on its way may still arrive
    const int held = progressed;
    const std::clock_t processor = std::clock();
    QTest::qWait(300);
    QCOMPARE(progressed, held);
    // The paused thread sleeps: far less processor time than the wall time waited.
    QVERIFY2(std::clock() - processor < CLOCKS_PER_SEC / 10,
             qPrintable(QString::number(static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC)));

    worker.SetPaused(false);
    QVERIFY(QTest::qWaitFor([&] { return progressed > held; }, 5000));
    worker.SetPaused(true);
    worker.Stop();
    QVERIFY(QTest::qWaitFor([&] { return finished.has_value(); }, 5000));
    QVERIFY(!worker.Running());
    QVERIFY(*finished);
    QVERIFY((*finished)->stopped);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignStudyWorkerTest);
#include "design_study_worker_test.moc"
