#pragma once

#include <QImage>
#include <QPoint>
#include <memory>
#include <string>

#include "data/data_fixture.h"
#include "temp_folder.h"

namespace quendalrix::ui {
class Application;
class MainWindow;
}  // namespace quendalrix::ui

namespace quendalrix::testing {

// The small data sets with pictures of their own: an icon grid of 3 x 2 cells ("BODY", empty,
// "INFBODY", the map cell, two empty cells), the intro and the map, and the illustration "BODY" whose
// triangles link Stature (0-1), Sitting height (2-3) and Hand breadth (4-5). The application object
// starts on it with the factory defaults (UK Female smallest, UK Male largest).
class MainWindowFixture {
 public:
  MainWindowFixture();
  ~MainWindowFixture();

  // Starts with the user's files in `start`.
  ui::MainWindow& Start();
  // Starts as the program does: the user's files in the user's data folder (from HOME and XDG_DATA_HOME),
  // an old "default.qdx" looked for in the working folder, and the settings file given, if any.
  ui::MainWindow& StartInUserFolders(const QString& commandLineFile = {});
  ui::MainWindow& Window() const;
  ui::Application& Application() const { return *application; }
  // Clicks the cell of the icon grid.
  void ClickIcon(int cell) const;
  // Left click on the illustration at a point.
  void ClickIllustration(QPoint point) const;
  // The tip of a triangle of "BODY".
  static QPoint Tip(int triangle);
  // Handles the queued signals and posted events.
  static void Settle();

  DataFixture data;
  TempFolder start;
  std::unique_ptr<ui::Application> application;
};

}  // namespace quendalrix::testing
