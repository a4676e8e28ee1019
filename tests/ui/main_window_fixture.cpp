#include "main_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <fstream>

#include "core/data/database_writer.h"
#include "core/data/population_figures.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "core/settings/factory_default_groups.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"

namespace quendalrix::testing {

namespace {

const TriangleSpot kTriangles[] = {
    {100, 40, 0, 1},    {100, 260, 180, 1}, {200, 100, 0, 1},
    {200, 200, 180, 1}, {300, 100, 90, 1},  {340, 100, 270, 1},
};

void SavePicture(const std::string& path, int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  image.save(QString::fromStdString(path), "BMP");
}

int IndexOf(const PeopleData& data, const std::string& name) {
  const auto& dimensions = data.Dimensions();
  for (std::size_t i = 0; i + 1 < dimensions.size(); ++i) {
    if (dimensions[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

void WriteTriangles(const std::string& path, const PeopleData& data, const std::vector<std::string>& names) {
  TriangleFile file;
  file.title = "TEST";
  file.triangles.assign(std::begin(kTriangles), std::end(kTriangles));
  for (std::size_t i = 0; i < names.size(); ++i) {
    file.links.push_back({static_cast<int>(2 * i), static_cast<int>(2 * i + 1), names[i], false, false,
                          IndexOf(data, names[i])});
  }
  std::ofstream out(path, std::ios::binary);
  WriteTriangleFile(file, out);
}

// A correlation table of the three adult dimensions of the picture.
const char* kAdultTable =
    "\tStature\tSitting height\tHand breadth\n"
    "Stature\t1\t0.8\t0.4\n"
    "Sitting height\t0.8\t1\t0.3\n"
    "Hand breadth\t0.4\t0.3\t1\n";

}  // namespace

MainWindowFixture::MainWindowFixture() {
  const std::string folder = data.folder.Path();
  WriteBinaryFile(data.folder.File(kFactoryDefaultsFile),
                  "adult-smallest\tUK Female\t19-65 years\n"
                  "adult-largest\tUK Male\t19-65 years\n"
                  "infant-smallest\tUS Infants\t3-5 months\n"
                  "infant-largest\tUS Infants\t3-5 months\n");
  for (const char* table : {"male.cor", "female.cor", "ukfemale.cor", "child.cor", "infUS.cor"}) {
    WriteBinaryFile(data.folder.File(table), kAdultTable);
  }
  // The sample behind the men's stature; the other figures say nothing of theirs.
  WriteBinaryFile(data.folder.File(kAdultSampleFile),
                  std::string(kSampleHeading) + "UK Male\t19-65 years\tStature\t4082\t4082\t2\t2.6\n");
  IconList icons;
  icons.columns = 3;
  icons.rows = 2;
  icons.names = {"BODY", "", "INFBODY", "", "", ""};
  {
    std::ofstream out(folder + kIconListFile, std::ios::binary);
    WriteIconList(icons, out);
  }
  SavePicture(folder + kIconGridFile, 3 * kIconSize, 2 * kIconSize, qRgb(230, 230, 240));
  SavePicture(folder + kIntroPictureFile, 300, 200, qRgb(250, 250, 245));
  SavePicture(folder + kMapPictureFile, 320, 240, qRgb(200, 220, 200));
  SavePicture(folder + "BODY.bmp", 400, 300, qRgb(255, 255, 255));
  SavePicture(folder + "INFBODY.bmp", 400, 300, qRgb(255, 250, 250));
  const auto adults = data.LoadAdults();
  const auto infants = data.LoadInfants();
  WriteTriangles(folder + "BODY.dat", *adults, {"Stature", "Sitting height", "Hand breadth"});
  WriteTriangles(folder + "INFBODY.dat", *infants, {"Recumbent length", "Head circumference", "Arm length"});
  data.frontEnd.messages.clear();
}

MainWindowFixture::~MainWindowFixture() { application.reset(); }

ui::MainWindow& MainWindowFixture::Start() {
  application = std::make_unique<ui::Application>();
  application->SetSystemFolder(QString::fromStdString(data.folder.Path()));
  application->SetUserFolder(QString::fromStdString(start.Path()));
  application->SetOldSettingsFolder(QString::fromStdString(start.Path()));
  // Never the user's own populations.
  application->SetPopulationsFolder(QString::fromStdString(start.Path() + "populations/"));
  ui::MainWindow& window = application->CreateMainWindow("");
  Settle();
  return window;
}

ui::MainWindow& MainWindowFixture::StartInUserFolders(const QString& commandLineFile) {
  application = std::make_unique<ui::Application>();
  application->SetSystemFolder(QString::fromStdString(data.folder.Path()));
  ui::MainWindow& window = application->CreateMainWindow(commandLineFile);
  Settle();
  return window;
}

ui::MainWindow& MainWindowFixture::Window() const { return *application->Window(); }

void MainWindowFixture::ClickIcon(int cell) const {
  const int columns = Window().Chooser()->Icons().columns;
  QTest::mouseClick(Window().Chooser(), Qt::LeftButton, {},
                    QPoint((cell % columns) * kIconSize + 10, (cell / columns) * kIconSize + 10));
  Settle();
}

void MainWindowFixture::ClickIllustration(QPoint point) const {
  QTest::mouseClick(Window().Illustration(), Qt::LeftButton, {}, point);
  Settle();
}

QPoint MainWindowFixture::Tip(int triangle) { return QPoint(kTriangles[triangle].x, kTriangles[triangle].y); }

void MainWindowFixture::Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace quendalrix::testing
