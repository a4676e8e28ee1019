#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "core/data/people_data.h"
#include "temp_folder.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/app/own_populations_dialog.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

const std::string kShipped = QUENDALRIX_SOURCE_DIR "/share/SYSTEM/";
const QString kIndividuals = QUENDALRIX_SOURCE_DIR "/tests/tools/data_compiler/own_individuals.csv";

QString Cell(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* item = table.item(row, column);
  return item == nullptr ? QString() : item->text();
}

class OwnPopulationsTest : public QObject {
  Q_OBJECT

 private slots:
  void WizardRefusesBadInputThenPreviewsAndImports() {
    testing::TempFolder home;
    data_compiler::OwnPopulations own(home.Path() + "populations/", kShipped);
    ImportPopulationWizard wizard(own, {"female.cor", "male.cor"});
    wizard.show();
    auto* kind = wizard.findChild<QComboBox*>("kindBox");
    auto* file = wizard.findChild<QLineEdit*>("fileEdit");
    auto* error = wizard.findChild<QLabel*>("errorLabel");
    QVERIFY(kind && file && error);
    QVERIFY(wizard.findChild<QLineEdit*>("mapEdit")->isEnabled());
    QVERIFY(!wizard.findChild<QComboBox*>("borrowBox")->isEnabled());
    kind->setCurrentIndex(1);
    QVERIFY(!wizard.findChild<QLineEdit*>("mapEdit")->isEnabled());
    QVERIFY(wizard.findChild<QComboBox*>("borrowBox")->isEnabled());
    wizard.findChild<QLineEdit*>("nameEdit")->setText("National");
    wizard.findChild<QLineEdit*>("ageEdit")->setText("18-65 years");
    wizard.findChild<QComboBox*>("sexBox")->setCurrentIndex(1);

    // A negative SD: the page stays, with the file, line and column, and nothing is written.
    std::ofstream(home.File("bad.csv")) << "dimension,unit,mean,sd,n\nStature,cm,175,-7,2000\n";
    file->setText(QString::fromStdString(home.File("bad.csv")));
    wizard.next();
    QCOMPARE(wizard.currentId(), 0);
    QVERIFY2(error->text().contains("bad.csv line 2 column 4: the SD is negative"),
             qPrintable(error->text()));
    QVERIFY(own.List().empty());

    std::ofstream(home.File("table.csv")) << "dimension,unit,mean,sd,n,P5,P50,P95\n"
                                             "Stature,cm,175.0,7.0,2000,163.5,175.0,186.5\n"
                                             "Eye colour,-,1,1,100,,,\n";
    file->setText(QString::fromStdString(home.File("table.csv")));
    wizard.next();
    QCOMPARE(wizard.currentId(), 1);
    QVERIFY(error->text().isEmpty());
    auto* preview = wizard.findChild<QTableWidget*>("previewTable");
    QCOMPARE(preview->rowCount(), 1);
    QCOMPARE(Cell(*preview, 0, 0), QString("Stature"));
    QCOMPARE(Cell(*preview, 0, 1), QString("1634.9"));  // 1750 - 1.645 x 70
    QCOMPARE(Cell(*preview, 0, 4), QString("1635.0"));  // the table's own P5
    QVERIFY(wizard.findChild<QLabel*>("groupLabel")->text().contains("National Male, 18-65 years"));
    QVERIFY(wizard.findChild<QPlainTextEdit*>("notesText")->toPlainText().contains("Eye colour"));
    QVERIFY(own.List().empty());  // a preview writes nothing

    wizard.accept();
    QVERIFY(wizard.Imported().has_value());
    QCOMPARE(own.List().size(), 1u);
    QCOMPARE(own.List()[0].name, std::string("National Male"));
  }

  void WizardPreviewsRecordsBesideTheirOwnPercentiles() {
    testing::TempFolder home;
    data_compiler::OwnPopulations own(home.Path() + "populations/", kShipped);
    ImportPopulationWizard wizard(own, {});
    wizard.show();
    wizard.findChild<QLineEdit*>("fileEdit")->setText(kIndividuals);
    wizard.findChild<QLineEdit*>("nameEdit")->setText("Sample");
    wizard.findChild<QLineEdit*>("ageEdit")->setText("17-58 years");
    wizard.findChild<QComboBox*>("sexBox")->setCurrentIndex(2);
    wizard.next();
    QCOMPARE(wizard.currentId(), 1);
    auto* preview = wizard.findChild<QTableWidget*>("previewTable");
    QCOMPARE(preview->rowCount(), 4);
    for (int row = 0; row < preview->rowCount(); ++row) {
      for (int column = 1; column <= 3; ++column) {
        const double model = Cell(*preview, row, column).toDouble();
        const double records = Cell(*preview, row, column + 3).toDouble();
        QVERIFY2(std::fabs(model - records) < 0.03 * records, qPrintable(Cell(*preview, row, 0)));
      }
    }
    QVERIFY(wizard.findChild<QPlainTextEdit*>("notesText")->toPlainText().contains("Shoe size"));
  }

  void ListRemovesAGroup() {
    testing::TempFolder home;
    data_compiler::OwnPopulations own(home.Path() + "populations/", kShipped);
    std::ofstream(home.File("table.csv")) << "dimension,unit,mean,sd,n\nStature,mm,1700,70,500\n";
    data_compiler::ImportRequest request;
    request.kind = data_compiler::ImportKind::Summary;
    request.file = home.File("table.csv");
    request.name = "Plant";
    request.age = "all";
    own.Import(request);
    OwnPopulationsDialog dialog(own, {});
    dialog.show();
    auto* list = dialog.findChild<QTableWidget*>("ownList");
    auto* remove = dialog.findChild<QPushButton*>("removeButton");
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(Cell(*list, 0, 0), QString("Plant"));
    QVERIFY(!remove->isEnabled());
    list->selectRow(0);
    QVERIFY(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->rowCount(), 0);
    QVERIFY(own.List().empty());
    QVERIFY(dialog.findChild<QLabel*>("messageLabel")->text().contains("Removed Plant, all"));
  }

  void TheWindowStartsWithTheOwnGroups() {
    testing::TempFolder home, start;
    data_compiler::OwnPopulations own(home.Path() + "populations/", kShipped);
    std::ofstream(home.File("table.csv")) << "dimension,unit,mean,sd,n\nStature,mm,1700,70,500\n";
    data_compiler::ImportRequest request;
    request.kind = data_compiler::ImportKind::Summary;
    request.file = home.File("table.csv");
    request.name = "Plant";
    request.age = "all";
    own.Import(request);
    Application application;
    application.SetSystemFolder(QString::fromStdString(kShipped));
    application.SetUserFolder(QString::fromStdString(start.Path()));
    application.SetOldSettingsFolder(QString::fromStdString(start.Path()));
    application.SetPopulationsFolder(QString::fromStdString(home.Path() + "populations/"));
    MainWindow& window = application.CreateMainWindow("", false);
    QVERIFY(window.AdultData().FindPopulation("Plant", "all") != nullptr);
    QVERIFY(window.AdultData().FindPopulation("US Army Male 2012", "17-58 years") != nullptr);
  }

  void TheWindowAndTheToolShareTheFolder() {
    testing::TempFolder data;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
    Application application;
    const QString window = QDir::cleanPath(application.PopulationsFolder());
    const QString tool = QDir::cleanPath(QString::fromStdString(data_compiler::DefaultPopulationsFolder()));
    if (before.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", before);
    }
    QCOMPARE(window, tool);
    QVERIFY(tool.startsWith(QDir::cleanPath(QString::fromStdString(data.Path()))));
  }

  void FileMenuOffersBoth() {
    testing::MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    QVERIFY(window.findChild<QAction*>("importPopulationAction") != nullptr);
    QVERIFY(window.findChild<QAction*>("ownPopulationsAction") != nullptr);
  }
};

}  // namespace

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::OwnPopulationsTest);
#include "own_populations_test.moc"
