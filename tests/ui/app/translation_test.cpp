/*
 * Installs a translation for a given locale, starts the main window and compares its texts, then
 * exports under a German locale and checks that the record stays English. The translation goes in
 * before the fixture starts, so the window's texts are looked up with it in place. Translators,
 * the default locale and the prepared answers belong to the whole process, so every run, including
 * each data row, ends by undoing them.
 */
#include "ui/app/translation.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "comma_locale.h"
#include "core/export/log.h"
#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/common/message_box.h"
#include "ui/export/clipboard_export.h"
#include "ui/main_window_fixture.h"
#include "ui/pictures/dimension_finder.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

using testing::MainWindowFixture;

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    // Finds translators among the application's children, so InstallTranslation has to give them
    // that parent. One left behind would show German texts in the English row, which runs after
    // the two German ones.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    QLocale::setDefault(QLocale::c());
    // An answer that no box has used up would otherwise be taken by a box in a later test.
    MessageBox::ClearNextAnswer();
    SetExplanationsAnsweredAtOnce(false);
  }

  // The windows speak the user's language where there is a translation, English otherwise.
  void theWindowsFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("finder");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true << "&Maße"
                            << "Maß suchen";
    // The language decides, not the country: Austria expects the same texts as Germany.
    QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << true << "&Maße"
                                     << "Maß suchen";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false << "&Dimensions"
                             << "Find a dimension";
    QTest::newRow("French, no translation")
        << QLocale(QLocale::French, QLocale::France) << false << "&Dimensions"
        << "Find a dimension";
  }

  void theWindowsFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(bool, installed);
    QFETCH(QString, menu);
    QFETCH(QString, finder);
    // False is an expected outcome for English and French, not a failure; the texts below must
    // then be the English ones.
    QCOMPARE(InstallTranslation(*qApp, locale), installed);
    MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    QCOMPARE(window.menuBar()->findChild<QMenu*>("dimensionsMenu")->title(), menu);
    window.Actions().findDimension->trigger();
    QCOMPARE(window.Finder()->windowTitle(), finder);
  }

  // A German user's export is the record every user gets: English texts, numbers with a decimal point.
  void aGermanUsersExportStaysEnglish() {
    testing::CommaDecimalLocale comma;
    // Without a working comma locale the check for "2,0" would prove little, so the test stops
    // here.
    QVERIFY2(comma.Active(), comma.Problem().c_str());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(InstallTranslation(*qApp, QLocale(QLocale::German, QLocale::Germany)));
    MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    window.MainSettings().exportOptions.toFile = false;
    fixture.ClickIcon(0);
    fixture.ClickIllustration(MainWindowFixture::Tip(0));
    fixture.ClickIllustration(MainWindowFixture::Tip(1));
    // Emptied so that text from an earlier copy cannot pass for this export.
    QApplication::clipboard()->clear();
    // Both answers are set before the click, because the export asks its questions while it
    // handles the click.
    SetExplanationsAnsweredAtOnce(true);
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    QTest::mouseClick(window.OutputWindow()->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    MainWindowFixture::Settle();
    const QString record = QApplication::clipboard()->text();
    QVERIFY2(record.startsWith("STATURE\t1st %ile \tUK Female 19-65 years\t1466\tmm"), qPrintable(record));
    QVERIFY2(record.contains("standard error of the 5th percentile 2.0 mm"), qPrintable(record));
    QVERIFY2(!record.contains("2,0"), qPrintable(record));
    for (const char* german : {"Maß", "Nutzer", "Perzentil"})
      QVERIFY2(!record.contains(german), qPrintable(record));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::TranslationTest);
#include "translation_test.moc"
