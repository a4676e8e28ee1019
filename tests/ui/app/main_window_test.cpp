#include "ui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <optional>

#include "core/app/main_window_rules.h"
#include "core/export/log.h"
#include "core/pictures/triangle_file.h"
#include "ui/app/application.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/calc/connected_dimension_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/calc/measurements_to_window.h"
#include "ui/common/beep.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_box.h"
#include "ui/common/message_dialog.h"
#include "ui/common/select_request.h"
#include "ui/export/clipboard_export.h"
#include "ui/help_pages.h"
#include "ui/layout_checks.h"
#include "ui/main_window_fixture.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/pictures/intro_window.h"
#include "ui/settings/settings_sheet.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// A window that asks the main window for a pick and records the answers: 1 and the name for a pick,
// 0 for a cancelled one.
class Requester : public QObject {
 public:
  explicit Requester(MainWindow& window) {
    connect(&window, &MainWindow::SelectModeEnded, this, [this](bool picked, const QString& name) {
      answers.push_back(picked ? 1 : 0);
      names.push_back(name.toStdString());
    });
  }
  std::vector<int> answers;
  std::vector<std::string> names;
};

SelectRequest Restricted(std::uint8_t restrictToList, std::vector<std::string> names = {}) {
  SelectRequest request;
  request.restrictToList = restrictToList;
  request.names = std::move(names);
  return request;
}

// Once a modal window of type T runs (looked for every 10 ms, for at most 5 s), `inside` handles it.
template <typename T>
void WhenModal(const std::function<void(T&)>& inside, int tries = 500) {
  QTimer::singleShot(10, [inside, tries] {
    auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (modal != nullptr) return inside(*modal);
    if (tries > 0) WhenModal<T>(inside, tries - 1);
  });
}

// Answers the settings sheet once it runs: `inside` sees it, then OK ends it.
void AnswerSheet(const std::function<void(SettingsSheet&)>& inside) {
  WhenModal<SettingsSheet>([inside](SettingsSheet& sheet) {
    QApplication::processEvents();  // the sheet's own loop handles what was queued before it
    inside(sheet);
    sheet.accept();
  });
}

QString TitleOfChooser(MainWindow& window) { return window.FrameOf(window.Chooser())->windowTitle(); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::MainWindowFixture> fixture;
  MainWindow* window = nullptr;

  void PickStature() {
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(0));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(1));
  }

 private slots:
  void init() {
    ClipboardExport::SetHelpPending(false);
    SetExplanationsAnsweredAtOnce(true);
    fixture = std::make_unique<testing::MainWindowFixture>();
    window = &fixture->Start();
  }

  void cleanup() {
    fixture.reset();
    window = nullptr;
  }

  void startOpensTheChooserAndTheIntroWithTheMenus() {
    QVERIFY(window->Chooser() != nullptr);
    QVERIFY(window->Intro() != nullptr);
    QCOMPARE(TitleOfChooser(*window), QString("Click on an icon:"));
    QCOMPARE(window->windowTitle(), QString("Quendalrix"));
    // As the menus show them: the text, then the key that runs the command.
    const std::pair<QAction * MainWindowActions::*, const char*> commands[] = {
        {&MainWindowActions::openExportFile, "&Open Current Export File..."},
        {&MainWindowActions::saveExportFileAs, "Save Current Export File &As..."},
        {&MainWindowActions::changeExportFile, "&Change Export File..."},
        {&MainWindowActions::exit, "E&xit\tAlt+F4"},
        {&MainWindowActions::copyIllustration, "Copy illustration to clipboard\tCtrl+C"},
        {&MainWindowActions::editSettings, "&Edit...\tCtrl+E"},
        {&MainWindowActions::loadSettings, "&Load Settings...\tCtrl+L"},
        {&MainWindowActions::saveSettings, "&Save Settings...\tCtrl+S"},
        {&MainWindowActions::arrange, "&Arrange"},
        {&MainWindowActions::helpIndex, "&Main Index\tF1"},
        {&MainWindowActions::about, "&About Quendalrix..."},
    };
    for (const auto& [member, text] : commands) {
      QAction* action = window->Actions().*member;
      QVERIFY2(action != nullptr, text);
      const QString key = action->shortcut().toString(QKeySequence::NativeText);
      QCOMPARE(key.isEmpty() ? action->text() : action->text() + "\t" + key, QString(text));
    }
    QVERIFY(window->Actions().copyIllustration->shortcuts().contains(QKeySequence("Ctrl+Insert")));
    QVERIFY(!window->Actions().copyIllustration->isEnabled());
  }

  void aClickOnAnIconOpensItsIllustration() {
    fixture->ClickIcon(0);
    QVERIFY(window->Intro() == nullptr);
    QVERIFY(window->Illustration() != nullptr);
    QVERIFY(window->PictureOpen());
    QVERIFY(window->Actions().copyIllustration->isEnabled());
    QCOMPARE(window->PictureTitle(), QString("click near a triangle:"));
    QCOMPARE(window->Illustration()->size(), QSize(400, 300));
    for (const TriangleSpot& spot : window->Illustration()->Triangles().triangles)
      QCOMPARE(spot.state, kStatePickable);
  }

  void theMapCellOpensTheMapAndAnEmptyCellNothing() {
    fixture->ClickIcon(0);
    fixture->ClickIcon(3);
    QVERIFY(window->Map() != nullptr);
    QVERIFY(window->Illustration() == nullptr);
    QVERIFY(!window->Actions().copyIllustration->isEnabled());
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    window->CopyIllustration();
    QCOMPARE(MessageBox::LastCaption(), QString("Copy to Clipboard:"));
    QCOMPARE(MessageBox::LastText(), QString("Could not find an active illustration to copy"));
    QTest::mouseClick(window->Map(), Qt::LeftButton);
    fixture->Settle();
    QVERIFY(window->Map() == nullptr);
    QVERIFY(!window->PictureOpen());
    fixture->ClickIcon(1);  // no picture in that cell
    QVERIFY(window->Illustration() == nullptr);
  }

  void aClickOnTheIntroClosesIt() {
    QTest::mouseClick(window->Intro(), Qt::LeftButton);
    fixture->Settle();
    QVERIFY(window->Intro() == nullptr);
    QVERIFY(window->Chooser() != nullptr);
  }

  void twoClicksOnALinkOpenTheFromWindowWithBothUsers() {
    fixture->ClickIcon(0);
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(0));
    QVERIFY(window->Illustration()->AwaitingSecond());
    QCOMPARE(window->Illustration()->Triangles().triangles[1].state, kStatePickable);
    QCOMPARE(window->Illustration()->Triangles().triangles[2].state, kStateIdle);
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(1));
    MeasurementsFromWindow* output = window->OutputWindow();
    QVERIFY(output != nullptr);
    QVERIFY(output->isVisible());
    QCOMPARE(window->MainSettings().DimensionName().value_or(""), std::string("Stature"));
    // UK Male at the 99th percentile, 1740 + 70 x 2.326; UK Female at the 1st, 1610 - 62 x 2.326.
    const std::pair<int, const char*> expected[] = {
        {115, "Stature"}, {116, "99th"}, {129, "1st"},
        {118, "1903"},    {119, "1466"}, {102, "1903"},
        {104, "1466"},    {199, "mm"},   {101, "UK Male 19-65 years"},
        {126, "+0"},      {127, "-0"},
    };
    for (const auto& [id, text] : expected) QCOMPARE(output->Text(id), QString(text));
    // The notes end with the number of people behind each User's figures, where the data set gives it.
    QVERIFY(output->Text(114).endsWith(
        "Standing height.\nLargest User (UK Male 19-65 years): n = 4082 measured; standard error of the 5th "
        "percentile 2.0 mm, of the 95th 2.6 mm."));
    // The next pick refreshes the same window.
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(3));
    QCOMPARE(window->OutputWindow(), output);
    QCOMPARE(output->Text(115), QString("Sitting height"));
    // The application wires the TO, Connected and Design percentiles windows; the fixture's table correlates
    // the dimension.
    QVERIFY(output->Control(201)->isEnabled());
    QVERIFY(output->Control(131)->isEnabled());
    QVERIFY(output->Control(128)->isEnabled());
  }

  void theFromWindowValidatesTheOptionalItemAndSwitchesUnits() {
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    auto* largest = static_cast<QLineEdit*>(output->Control(126));
    struct Case {
      const char* typed;
      bool accepted;
      const char* total;
    };
    const Case cases[] = {{"-12", true, "1891"}, {"12a", false, "1915"}, {"123456", false, "14248"}};
    for (const Case& c : cases) {
      largest->clear();
      largest->setFocus();
      const int beeps = BeepCount();
      QTest::keyClicks(largest, c.typed);
      QCOMPARE(BeepCount() > beeps, !c.accepted);
      QCOMPARE(output->Text(102), QString(c.total));
    }
    largest->clear();
    QTest::keyClicks(largest, "+0");
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(301)), Qt::LeftButton);
    QCOMPARE(output->Text(126), QString("0.0"));
    QCOMPARE(output->Text(199), QString("in"));
    QCOMPARE(output->Text(118), QString("74.9"));
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(301)), Qt::LeftButton);
    QCOMPARE(output->Text(126), QString("0"));
  }

  void theFromWindowKeepsItsColumnsAcrossUnitsAndEveryTextFits_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("default font") << false;
    QTest::newRow("1.5 x font") << true;
  }

  void theFromWindowKeepsItsColumnsAcrossUnitsAndEveryTextFits() {
    QFETCH(bool, large);
    std::optional<testing::LargeFont> font;
    if (large) font.emplace();
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    QCoreApplication::processEvents();
    const auto metric = testing::Geometries(output);
    QStringList clipped = testing::TextsThatDoNotFit(output);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(301)), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QStringList moved = testing::Moved(metric, testing::Geometries(output));
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(", ")));
    clipped = testing::TextsThatDoNotFit(output);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
  }

  void hideCloseForgetsTheDimensionAndResetsTheTriangles() {
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(777)), Qt::LeftButton);
    fixture->Settle();
    QVERIFY(!output->isVisible());
    QVERIFY(!window->MainSettings().DimensionName());
    QCOMPARE(window->PictureTitle(), QString("click near a triangle:"));
    PickStature();
    QCOMPARE(window->OutputWindow(), output);
    QVERIFY(output->isVisible());
  }

  void anInfantPictureSwitchesTheDatabaseAndClosesTheCalculationWindows() {
    fixture->ClickIcon(0);
    PickStature();
    QVERIFY(window->OutputWindow()->isVisible());
    fixture->ClickIcon(2);
    QVERIFY(window->MainSettings().infantMode);
    QVERIFY(!window->OutputWindow()->isVisible());
    QVERIFY(window->Illustration() != nullptr);
  }

  void aGreyLinkShowsTheAdviceAndContinueResetsTheTriangles() {
    fixture->ClickIcon(0);
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(0));
    const int runs = NoDataAdviceDialog::RunCount();
    NoDataAdviceDialog::SetNextAnswer(NoDataAdviceDialog::kContinue);
    window->ShowResults(false);
    fixture->Settle();
    QCOMPARE(NoDataAdviceDialog::RunCount(), runs + 1);
    QVERIFY(window->OutputWindow() == nullptr);
    QVERIFY(!window->Illustration()->AwaitingSecond());
    QVERIFY(!window->MainSettings().CurrentSideOnly());
  }

  void selectModeFromARequesterEndsWithThePickedName() {
    fixture->ClickIcon(0);
    Requester requester(*window);
    window->BeginSelectMode(Restricted(1));
    QVERIFY(window->SelectMode());
    QVERIFY(window->CancelWindow() != nullptr && window->CancelWindow()->isVisible());
    QCOMPARE(TitleOfChooser(*window), QString("Awaiting further selection..."));
    QVERIFY(window->Illustration()->SelectMode());
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(3));
    QCOMPARE(requester.answers, std::vector<int>{1});
    QCOMPARE(requester.names, std::vector<std::string>{"Sitting height"});
    QVERIFY(!window->MainSettings().DimensionName());  // a pick in select mode selects nothing
    QVERIFY(!window->SelectMode());
    QVERIFY(window->CancelWindow() == nullptr);
    QCOMPARE(TitleOfChooser(*window), QString("Click on an icon:"));  // the title it started with
    QVERIFY(!window->Illustration()->SelectMode());
    window->setEnabled(true);
  }

  // Each way of cancelling ends select mode with one answer, and a later click there answers nothing.
  void theCancelWindowAndTheRightButtonCancelThePick_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel window") << "cancel";
    QTest::newRow("right button on the illustration") << "illustration";
    QTest::newRow("right button on the icon chooser") << "chooser";
  }

  void theCancelWindowAndTheRightButtonCancelThePick() {
    QFETCH(QString, way);
    fixture->ClickIcon(0);
    Requester requester(*window);
    window->BeginSelectMode(Restricted(1));
    QWidget* target = way == "illustration" ? static_cast<QWidget*>(window->Illustration())
                                            : static_cast<QWidget*>(window->Chooser());
    if (way == "cancel") {
      QTest::mouseClick(window->CancelWindow()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    } else {
      QTest::mouseClick(target, Qt::RightButton);
    }
    fixture->Settle();
    QVERIFY(!window->SelectMode());
    QTest::mouseClick(target, Qt::RightButton);
    fixture->Settle();
    QCOMPARE(requester.answers, std::vector<int>{0});
    window->setEnabled(true);
  }

  void unrestrictedSelectModeOffersOnlyWhatCorrelates() {
    // The fixture's table correlates all three dimensions of the picture; Stature is chosen already.
    fixture->ClickIcon(0);
    Requester requester(*window);
    window->BeginSelectMode(Restricted(0, {"Stature"}));
    const auto& triangles = window->Illustration()->Triangles().triangles;
    QCOMPARE(triangles[0].state, kStateIdle);
    QCOMPARE(triangles[2].state, kStatePickable);
    QCOMPARE(triangles[4].state, kStatePickable);
    // The infant picture belongs to the other database: hatched, and a click on it beeps.
    QCOMPARE(window->Chooser()->Available(), (std::vector<unsigned char>{1, 0, 0, 0, 0, 0}));
    const int beeps = BeepCount();
    fixture->ClickIcon(2);
    QCOMPARE(BeepCount(), beeps + 1);
    QVERIFY(!window->MainSettings().infantMode);
    window->EndSelectMode(false, {});
    window->setEnabled(true);
  }

  void theConnectedButtonPicksASecondDimension() {
    // The fixture's correlation table correlates all three dimensions of the picture.
    std::string connected;
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    // The Connected dimension window runs modally: it records what it was opened on and closes.
    WhenModal<ConnectedDimensionWindow>([&connected](ConnectedDimensionWindow& dependent) {
      connected = dependent.findChild<QLineEdit*>("connectedName")->text().toStdString();
      dependent.done(0);
    });
    QVERIFY(output->Control(131)->isEnabled());
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(131)), Qt::LeftButton);
    QVERIFY(window->SelectMode());
    QVERIFY(!output->isVisible());
    QCOMPARE(output->Request().names, std::vector<std::string>{"Stature"});
    // The current dimension itself cannot be picked again.
    QCOMPARE(window->Illustration()->Triangles().triangles[0].state, kStateIdle);
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(4));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(5));
    QCOMPARE(connected, std::string("Hand breadth"));
    QVERIFY(!window->SelectMode());
    QVERIFY(window->isEnabled());
    QVERIFY(output->isVisible());
    QCOMPARE(window->MainSettings().DimensionName().value_or(""), std::string("Stature"));
  }

  void theToButtonHandsOverToThePercentileWindow() {
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    QVERIFY(output->Control(201)->isEnabled());
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(201)), Qt::LeftButton);
    fixture->Settle();
    QVERIFY(!output->isVisible());
    auto* percentile = qobject_cast<MeasurementsToWindow*>(window->PercentileWindow());
    QVERIFY(percentile != nullptr && percentile->isVisible());
    auto* dimension = percentile->findChild<QLineEdit*>("dimensionName");
    QCOMPARE(dimension->text(), QString("Stature"));
    // While it is open, picks refresh it and leave the FROM window closed.
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(3));
    QCOMPARE(dimension->text(), QString("Sitting height"));
    QVERIFY(!output->isVisible());
  }

  void theSettingsSheetOpensFromTheMenuTheGreyAdviceAndTheFromWindow() {
    int sheets = 0;
    bool sideOnly = false;
    bool outputHidden = false;
    MainWindow* main = window;
    auto answer = [&] {
      AnswerSheet([&](SettingsSheet&) {
        ++sheets;
        sideOnly = main->MainSettings().CurrentSideOnly();
        outputHidden = main->OutputWindow() != nullptr && !main->OutputWindow()->isVisible();
      });
    };
    QVERIFY(window->Actions().editSettings->isEnabled());
    answer();
    window->EditSettings();
    QCOMPARE(sheets, 1);
    QVERIFY(!sideOnly);

    fixture->ClickIcon(0);
    NoDataAdviceDialog::SetNextAnswer(NoDataAdviceDialog::kUserGroup);
    answer();
    window->ShowResults(false);
    fixture->Settle();
    QCOMPARE(sheets, 2);
    QVERIFY(sideOnly);
    QVERIFY(!window->MainSettings().CurrentSideOnly());

    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    answer();
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(204)), Qt::LeftButton);
    QCOMPARE(sheets, 3);
    QVERIFY(sideOnly);
    QVERIFY(outputHidden);  // hidden while the sheet runs
    QVERIFY(output->isVisible());
    QVERIFY(!window->MainSettings().CurrentSideOnly());
  }

  void exportToTheFileAppendsTheRecord() {
    window->MainSettings().exportOptions.format = kFormatMultiline;
    const std::string file = fixture->start.File("results.txt");
    FileDialog::SetNextFileName(QString::fromStdString(file));
    window->ChangeExportFile();
    fixture->ClickIcon(0);
    PickStature();
    QTest::mouseClick(static_cast<QPushButton*>(window->OutputWindow()->Control(120)), Qt::LeftButton);
    QFile exported(QString::fromStdString(file));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(exported.readAll());
    QVERIFY(text.contains("STATURE"));
    QVERIFY(text.contains("1903"));
  }

  void openingAnExportFileThatIsNotThereSaysWhy() {
    MessageDialog::AnswerNext();
    window->OpenExportFile();
    QCOMPARE(MessageDialog::LastTitle(), QString("Open current export file:"));
    QVERIFY(MessageDialog::LastText().contains("you have not yet Exported anything"));
  }

  void aNewIllustrationStartsInSelectMode() {
    window->BeginSelectMode(Restricted(1));
    fixture->ClickIcon(0);
    QVERIFY(window->Illustration()->SelectMode());
    window->EndSelectMode(false, {});
    window->setEnabled(true);
  }

  void aBadIndexInTheTriangleFileIsReportedAndTheLinkIsUnknown() {
    const std::string path = fixture->data.folder.File("BODY.dat");
    TriangleFile file = ReadTriangleFile(path);
    file.links[2].index = 999;
    {
      std::ofstream out(path, std::ios::binary);
      WriteTriangleFile(file, out);
    }
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    fixture->ClickIcon(0);
    QCOMPARE(MessageBox::LastCaption(), QString("Data not found:"));
    QVERIFY(MessageBox::LastText().startsWith("Index mismatch for Hand breadth, index 999"));
    const DimensionLink& link = window->Illustration()->Triangles().links[2];
    QCOMPARE(link.index, -1);
    QVERIFY(!link.known);
    QCOMPARE(window->Illustration()->Triangles().triangles[4].state, kStateIdle);
  }

  void theFirstPickFlashesAndTheRightButtonResets() {
    fixture->ClickIcon(0);
    IllustrationWindow* view = window->Illustration();
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
    QVERIFY(view->AwaitingSecond());
    QVERIFY(window->PictureTitle() == "other mouse button resets" ||
            window->PictureTitle() == "choose a flashing triangle:");
    QTRY_VERIFY_WITH_TIMEOUT(view->FlashOn(), 1500);
    QTRY_VERIFY_WITH_TIMEOUT(!view->FlashOn(), 1500);
    QTest::mouseClick(view, Qt::RightButton);
    QVERIFY(!view->AwaitingSecond());
    QCOMPARE(window->PictureTitle(), QString("click near a triangle:"));
    for (const TriangleSpot& spot : view->Triangles().triangles) QCOMPARE(spot.state, kStatePickable);
  }

  void hoveringHighlightsATriangleAndItsPartners() {
    fixture->ClickIcon(0);
    IllustrationWindow* view = window->Illustration();
    QTest::mouseMove(view, testing::MainWindowFixture::Tip(4) + QPoint(3, 3));
    QCOMPARE(view->Hover(), 4);
    QCOMPARE(view->HoverPartners(), std::vector<int>{5});
    QTest::mouseMove(view, QPoint(390, 290));
    QCOMPARE(view->Hover(), -1);
  }

  void trianglesAreDrawnInTheirStatesColours() {
    fixture->ClickIcon(0);
    IllustrationWindow* view = window->Illustration();
    // Inside the triangles whose tips are (100, 40) pointing up and (200, 100) pointing up.
    const QPoint inFirst(100, 45), inThird(200, 105);
    QCOMPARE(view->grab().toImage().pixel(inFirst), qRgb(255, 0, 0));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(0));
    const QImage picked = view->grab().toImage();
    QCOMPARE(picked.pixel(inFirst), qRgb(255, 0, 0));      // chosen
    QCOMPARE(picked.pixel(inThird), qRgb(192, 192, 192));  // idle
  }

  void restrictedSelectModeOffersKnownDimensionsWithoutData() {
    Settings& settings = window->MainSettings();
    // The boys have no sitting height and no hand breadth.
    settings.LargestSide(false).population = settings.Data(false).FindPopulation("UK Boys", "8 years");
    fixture->ClickIcon(0);
    const auto& triangles = window->Illustration()->Triangles().triangles;
    QCOMPARE(triangles[2].state, kStateIdle);
    Requester requester(*window);
    window->BeginSelectMode(Restricted(1));
    QCOMPARE(triangles[0].state, kStatePickable);
    QCOMPARE(triangles[2].state, kStateCandidate);
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(2));
    fixture->ClickIllustration(testing::MainWindowFixture::Tip(3));
    QCOMPARE(requester.names, std::vector<std::string>{"Sitting height"});
    window->setEnabled(true);
  }

  void theFromWindowsHelpOpensItsOwnPage() {
    fixture->ClickIcon(0);
    PickStature();
    testing::HelpPages help({"perc2meas.htm"});
    QTest::mouseClick(static_cast<QPushButton*>(window->OutputWindow()->Control(203)), Qt::LeftButton);
    QCOMPARE(help.opened, QStringList{"perc2meas.htm"});
  }

  void theFromWindowShowsItsTotalsLargeAndRedAndClosesOnTheRightButton() {
    fixture->ClickIcon(0);
    PickStature();
    MeasurementsFromWindow* output = window->OutputWindow();
    QWidget* total = output->Control(102);
    QCOMPARE(total->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(output->Control(115)->palette().color(QPalette::Text), QColor(Qt::red));
    QVERIFY(total->font().pointSizeF() > output->Control(118)->font().pointSizeF() * 1.2);
    QTest::mouseClick(output, Qt::RightButton, {}, QPoint(2, 2));
    fixture->Settle();
    QVERIFY(!output->isVisible());
    QVERIFY(window->MainSettings().DimensionName());  // only Hide/Close forgets the dimension
  }

  void aClickHitsTheNearestTipWithinTheRadius() {
    fixture->ClickIcon(0);
    IllustrationWindow* view = window->Illustration();
    QCOMPARE(view->HitTriangle(QPoint(129, 40), false, false), -1);  // 29 pixels: 841
    QCOMPARE(view->HitTriangle(QPoint(128, 40), false, false), 0);   // 28 pixels: 784
    QCOMPARE(view->HitTriangle(QPoint(320, 100), false, false), 4);  // equally near 4 and 5
    fixture->ClickIllustration(QPoint(129, 40));
    QVERIFY(!view->AwaitingSecond());
  }

  void aShortDragIsAClickAndALongOneMarksTheCopyRectangle() {
    fixture->ClickIcon(0);
    IllustrationWindow* view = window->Illustration();
    const QPoint tip = testing::MainWindowFixture::Tip(0);
    QTest::mousePress(view, Qt::LeftButton, {}, tip);
    QTest::mouseMove(view, tip + QPoint(2, 1));
    QTest::mouseRelease(view, Qt::LeftButton, {}, tip + QPoint(2, 1));
    QVERIFY(view->AwaitingSecond());
    QVERIFY(view->CopyRect().isEmpty());

    QTest::mouseClick(view, Qt::RightButton);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(view, QPoint(60, 40));
    QTest::mouseMove(view, QPoint(110, 70));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(110, 70));
    QCOMPARE(view->CopyRect(), QRect(10, 20, 100, 50));
    QVERIFY(!view->AwaitingSecond());
    window->CopyIllustration();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(100, 50));
    QCOMPARE(LastExplanationTitle(), QString("Export"));
    // A drag past the window's edge stops at the edge.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(350, 250));
    QTest::mouseMove(view, QPoint(500, 400));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(500, 400));
    QCOMPARE(view->CopyRect(), QRect(350, 250, 50, 50));
  }

  void twoClipboardExportsAccumulateUntilAnotherProgramCopies() {
    fixture->ClickIcon(0);
    PickStature();
    Settings& settings = window->MainSettings();
    settings.exportOptions.toFile = false;
    settings.exportOptions.accumulateClipboard = true;
    QApplication::clipboard()->clear();
    auto* exportButton = static_cast<QPushButton*>(window->OutputWindow()->Control(120));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat(kMarkerMimeType));
    QCOMPARE(data->data(kMarkerMimeType), QByteArray("Quendalrix"));
    const QString plain = QString::fromUtf8(data->data(kPlainTextMimeType));
    QCOMPARE(plain.count("STATURE"), 2);
    QCOMPARE(plain.count('\n'), 2);
    const QString rtf = QString::fromUtf8(data->data(kRtfMimeType));
    QVERIFY(rtf.startsWith("{\\rtf1{"));
    QVERIFY(rtf.endsWith("}}"));
    QCOMPARE(rtf.count("{\\rtf1"), 1);
    QCOMPARE(rtf.count("STATURE"), 2);
    QCOMPARE(data->imageData().value<QImage>().size(), QSize(400, 300));
    QVERIFY(data->data(kMetafileMimeType).startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)));

    QApplication::clipboard()->setText("somebody else's text");
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(
        QString::fromUtf8(QApplication::clipboard()->mimeData()->data(kPlainTextMimeType)).count("STATURE"),
        1);
  }

  void exportFlashesTheCaptionSixTimes() {
    fixture->ClickIcon(0);
    PickStature();
    window->MainSettings().exportOptions.toFile = false;
    MeasurementsFromWindow* output = window->OutputWindow();
    QTest::mouseClick(static_cast<QPushButton*>(output->Control(120)), Qt::LeftButton);
    QVERIFY(output->Flashing());
    QTRY_VERIFY_WITH_TIMEOUT(!output->Flashing(), 3000);
    QCOMPARE(output->FlashCount(), MeasurementsFromWindow::kFlashes);
    QCOMPARE(output->windowTitle(), QString("Measurements FROM percentiles"));
  }

  void changingTheExportFileFollowsItsExtension() {
    Settings& settings = window->MainSettings();
    settings.exportOptions.format = kFormatRtf;
    FileDialog::SetNextFileName(QString::fromStdString(fixture->start.File("results.txt")));
    window->ChangeExportFile();
    QCOMPARE(FileDialog::LastShown().title, QString("Select or name a new active export file:"));
    QCOMPARE(FileDialog::LastShown().acceptLabel, QString("&OK"));
    QCOMPARE(FileDialog::LastShown().defaultSuffix, QString("doc"));
    QCOMPARE(FileDialog::LastShown().nameFilters.size(), 3);
    QCOMPARE(settings.exportOptions.format & kFormatRtf, 0);
    QCOMPARE(settings.exportOptions.format & kFormatMultiline, kFormatMultiline);
    Log& log = fixture->Application().GetLog();
    QVERIFY(!log.IsRtf());
    QCOMPARE(log.FileName(), fixture->start.File("results.txt"));
    QCOMPARE(settings.SettingsFolder(), fixture->start.Path());
  }

  void saveExportFileAsWithTheSameNameCopiesNothing() {
    Log& before = fixture->Application().GetLog();
    const std::string name = before.FileName();
    FileDialog::SetNextFileName(QString::fromStdString(name));
    window->SaveExportFileAs();
    QCOMPARE(FileDialog::LastShown().title, QString("Export file:"));
    QCOMPARE(FileDialog::LastShown().nameFilters.size(), 1);
    QCOMPARE(fixture->Application().GetLog().FileName(), name);
  }

  void loadSettingsRefusesAnotherExtension() {
    FileDialog::SetNextFileName(QString::fromStdString(fixture->start.File("abc.txt")));
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    const int boxes = MessageBox::ShownCount();
    window->LoadSettings();
    QCOMPARE(FileDialog::LastShown().title, QString("Select a settings file:"));
    QCOMPARE(FileDialog::LastShown().acceptLabel, QString("&Select"));
    QCOMPARE(FileDialog::LastShown().defaultSuffix, QString("qdx"));
    QCOMPARE(QDir(FileDialog::LastShown().folder),
             QDir(QString::fromStdString(window->MainSettings().SettingsFolder())));
    QCOMPARE(MessageBox::ShownCount(), boxes + 1);
    QCOMPARE(MessageBox::LastCaption(), QString("Load settings:"));
    QVERIFY(MessageBox::LastText().startsWith("That is not a valid settings file name."));
  }

  void saveAndLoadSettingsGoRoundTheFile() {
    Settings& settings = window->MainSettings();
    settings.metricUnits = false;
    FileDialog::SetNextFileName(QString::fromStdString(fixture->start.File("mine")));
    window->SaveSettings();
    QVERIFY(QFile::exists(QString::fromStdString(fixture->start.File("mine.qdx"))));
    settings.metricUnits = true;
    FileDialog::SetNextFileName(QString::fromStdString(fixture->start.File("mine.qdx")));
    window->LoadSettings();
    QVERIFY(!settings.metricUnits);
  }

  void theExitPromptsCancelKeepsTheProgramRunning() {
    window->MainSettings().SmallestSideForEdit(false);
    QVERIFY(window->MainSettings().IsModified());
    MessageBox::SetNextAnswer(MessageAnswer::Cancel);
    QVERIFY(!window->close());
    QCOMPARE(MessageBox::LastCaption(), QString("Exit Quendalrix:"));
    QVERIFY(window->isVisible());
    QVERIFY(window->MainSettings().IsModified());
    MessageBox::SetNextAnswer(MessageAnswer::Yes);
    FileDialog::SetNextCancel();  // a cancelled save keeps the window open too
    QVERIFY(!window->close());
    MessageBox::SetNextAnswer(MessageAnswer::No);
    QVERIFY(window->close());
  }

  // The shipped illustrations are up to 480 pixels high: the client area of a window of the size it takes
  // on a wide screen must show such a picture whole.
  void aTallIllustrationShowsWholeInTheClientArea() {
    QImage tall(430, 480, QImage::Format_RGB32);
    tall.fill(Qt::white);
    QVERIFY(tall.save(QString::fromStdString(fixture->data.folder.File("BODY.bmp")), "BMP"));
    const WindowGeometry wide = InitialMainWindowGeometry(1920, 1080, 4);
    window->resize(wide.width, wide.height);
    fixture->ClickIcon(0);
    QMdiSubWindow* frame = window->FrameOf(window->Illustration());
    QVERIFY(frame != nullptr);
    const QWidget* area = frame->mdiArea()->viewport();
    QVERIFY2(frame->geometry().bottom() < area->height(),
             qPrintable(QString("the picture's frame ends at %1, the client area at %2")
                            .arg(frame->geometry().bottom())
                            .arg(area->height())));
  }

  void arrangeMovesThePicturesBack() {
    fixture->ClickIcon(0);
    window->FrameOf(window->Illustration())->move(50, 60);
    window->FrameOf(window->Chooser())->move(10, 200);
    window->Arrange();
    QCOMPARE(window->FrameOf(window->Illustration())->pos(), QPoint(0, 0));
    QCOMPARE(window->FrameOf(window->Chooser())->pos().y(), 0);
    QVERIFY(window->FrameOf(window->Chooser())->pos().x() >= 432);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::MainWindowTest);
#include "main_window_test.moc"
