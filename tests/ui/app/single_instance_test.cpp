#include "ui/app/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ui/ui_test_main.h"

namespace quendalrix::ui {

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void aSecondStartHandsOverToTheFirst() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SingleInstanceGuard first(folder.path());
    QCOMPARE(first.Start({}), SingleInstanceGuard::Outcome::Primary);
    QSignalSpy requests(&first, &SingleInstanceGuard::ActivationRequested);

    SingleInstanceGuard second(folder.path());
    QCOMPARE(second.Start({}), SingleInstanceGuard::Outcome::HandedOver);
    QTRY_COMPARE(requests.size(), 1);
    QCOMPARE(requests[0][0].toString(), QString());

    // The settings-file argument travels as an absolute path.
    SingleInstanceGuard third(folder.path());
    QCOMPARE(third.Start("work.qdx"), SingleInstanceGuard::Outcome::HandedOver);
    QTRY_COMPARE(requests.size(), 2);
    QCOMPARE(requests[1][0].toString(), QDir::current().absoluteFilePath("work.qdx"));
  }

  void theLockIsFreeAgainOnceTheFirstCopyEnds() {
    QTemporaryDir folder;
    {
      SingleInstanceGuard first(folder.path());
      QCOMPARE(first.Start({}), SingleInstanceGuard::Outcome::Primary);
    }
    SingleInstanceGuard next(folder.path());
    QCOMPARE(next.Start({}), SingleInstanceGuard::Outcome::Primary);
    QSignalSpy requests(&next, &SingleInstanceGuard::ActivationRequested);
    SingleInstanceGuard later(folder.path());
    QCOMPARE(later.Start({}), SingleInstanceGuard::Outcome::HandedOver);
    QTRY_COMPARE(requests.size(), 1);
  }

  void aLockLeftByACopyThatDiedDoesNotBlock() {
    QTemporaryDir folder;
    QFile stale(QDir(folder.path()).filePath("quendalrix.lock"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // A process id that no running process has (above the largest the system hands out).
    stale.write("2147483646\nquendalrix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstanceGuard guard(folder.path());
    QCOMPARE(guard.Start({}), SingleInstanceGuard::Outcome::Primary);
  }

  void aLockWithoutAListenerIsReportedAfterWaiting() {
    QTemporaryDir folder;
    QLockFile held(QDir(folder.path()).filePath("quendalrix.lock"));
    QVERIFY(held.tryLock(0));
    SingleInstanceGuard guard(folder.path());
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(guard.Start({}), SingleInstanceGuard::Outcome::NoAnswer);
    QVERIFY(waited.elapsed() >= 2500);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::SingleInstanceTest);
#include "single_instance_test.moc"
