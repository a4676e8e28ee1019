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
class TPeopleWin;

// The application object: the folders, the main window and the one export writer. Made once in main()
// (and by tests, one at a time); the windows find it with Instance().
class RAvurudEvo : public QObject {
  Q_OBJECT

 public:
  RAvurudEvo();
  ~RAvurudEvo() override;

  static RAvurudEvo* Instance();

  // Creates the main window (the data sets and the settings, which load commandLineFile, or
  // "default.qdx" from the working folder, or the factory defaults) and shows it: maximised on a
  // screen at most 800 pixels wide, otherwise at its computed size and place.
  TPeopleWin& CreateMainWindow(const QString& commandLineFile, bool show = true);
  TPeopleWin* MainWindow() const { return mainWindow_.get(); }
  // Closes and destroys the main window (its settings and data sets with it).
  void DestroyMainWindow();

  // The data folder beside the program, or the one set (tests; an empty text goes back).
  QString SystemFolder() const;
  void SetSystemFolder(const QString& folder) { systemFolder_ = folder; }
  // The user's own populations, the tool's folder ($XDG_DATA_HOME/quendalrix/populations/), or the folder
  // set (tests).
  QString PopulationsFolder() const;
  void SetPopulationsFolder(const QString& folder) { populationsFolder_ = folder; }
  // The working folder at start, where "default.qdx" is looked for; empty: the process's own.
  void SetStartFolder(const QString& folder) { startFolder_ = folder; }

  // The export writer, made on first use on the default export file.
  Log& GetLog() { return exportWriter_.GetLog(); }
  void SetExportFile(const std::optional<std::string>& fileName) { exportWriter_.SetExportFile(fileName); }
  bool HasLog() const { return exportWriter_.HasLog(); }
  Settings* MainSettings() const;
  // The owner itself, for windows that take it (GetLog, SetExportFile and HasLog above go through it).
  ExportWriterOwner& ExportWriter() { return exportWriter_; }
  QtFrontEnd& Front() { return *frontEnd_; }

 private:
  std::unique_ptr<QtFrontEnd> frontEnd_;
  ExportWriterOwner exportWriter_;
  std::unique_ptr<TPeopleWin> mainWindow_;
  QString systemFolder_;
  QString startFolder_;
  QString populationsFolder_;
};

}  // namespace quendalrix::ui
