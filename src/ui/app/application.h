#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "core/export/export_writer_owner.h"

namespace quendalrix {
class Log;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

class QtFrontEnd;
class MainWindow;

// The program's session: the front-end, the one export writer and the main window (which owns the data
// sets and the settings). Made once in main() (and by tests, one at a time); the windows get what they
// need from it through their constructors, never by looking it up.
class Application : public QObject {
  Q_OBJECT

 public:
  Application();
  ~Application() override;

  // Creates the main window (the data sets and the settings, which load commandLineFile, or
  // "default.qdx" from the user's folder, or the factory defaults) and shows it: maximised on a screen at
  // most 800 pixels wide, otherwise at its computed size and place. A "default.qdx" left in the working
  // folder by earlier versions moves to the user's folder first, with a note in the status line.
  MainWindow& CreateMainWindow(const QString& commandLineFile, bool show = true);
  MainWindow* Window() const { return mainWindow_.get(); }
  // Closes and destroys the main window (its settings and data sets with it).
  void DestroyMainWindow();

  // The data folder beside the program, or the one set (tests; an empty text goes back).
  QString SystemFolder() const;
  void SetSystemFolder(const QString& folder) { systemFolder_ = folder; }
  // The folder of the user's own files (default settings and export file); empty: the program's folder
  // under the user's data folder (UserFiles::DataFolder).
  void SetUserFolder(const QString& folder) { userFolder_ = folder; }
  // Where "default.qdx" of earlier versions is looked for; empty: the working folder.
  void SetOldSettingsFolder(const QString& folder) { oldSettingsFolder_ = folder; }
  // The user's own populations, the tool's folder ($XDG_DATA_HOME/quendalrix/populations/), or the folder
  // set (tests).
  QString PopulationsFolder() const;
  void SetPopulationsFolder(const QString& folder) { populationsFolder_ = folder; }

  // The export writer, made on first use on the default export file.
  Log& GetLog() { return exportWriter_.GetLog(); }
  void SetExportFile(const std::optional<std::string>& fileName) { exportWriter_.SetExportFile(fileName); }
  bool HasLog() const { return exportWriter_.HasLog(); }
  Settings* MainSettings() const;
  ExportWriterOwner& ExportWriter() { return exportWriter_; }
  QtFrontEnd& Front() { return *frontEnd_; }

 private:
  std::unique_ptr<QtFrontEnd> frontEnd_;
  ExportWriterOwner exportWriter_;
  std::unique_ptr<MainWindow> mainWindow_;
  QString systemFolder_;
  QString userFolder_;
  QString oldSettingsFolder_;
  QString populationsFolder_;
};

}  // namespace quendalrix::ui
