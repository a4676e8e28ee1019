#pragma once

#include <QEvent>
#include <QPointer>
#include <QString>
#include <optional>

#include "core/study/to_study.h"
#include "ui/calc/result_export.h"
#include "ui/common/dialog_base.h"
#include "ui/settings/settings_sheet.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quendalrix {
class ExportWriterOwner;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

class ClickEdit;

// "Measurements TO Percentiles": the user types a measurement of the current dimension and the window
// shows at which percentile of the current Largest User's group it lies.
//
// Construction: mainWindow = the main window (parent of the settings sheet; the dialog is its child);
// settings = the main window's Settings; exportOwner = the application's export-writer owner (may be null:
// nothing is exported until SetResultExport). The window is modeless: show() it. It deletes itself when
// closed (keep a QPointer to it).
//
// The main window calls Refresh when the current dimension or data set changes. The window hides itself
// while the settings sheet it opened runs.
// Signals: Closed() when the window closes (the main window then shows the Measurements FROM percentiles
// window); SettingsChanged() after the settings sheet it opened ended with OK (the main window lets the
// illustration recompute and redraw).
class MeasurementsToWindow : public DialogBase {
  Q_OBJECT

 public:
  MeasurementsToWindow(QWidget* mainWindow, Settings& settings, ExportWriterOwner* exportOwner);

  // Every box from Settings and the remembered texts, then the percentile.
  void Refresh();
  // Replaces the export step (the main window installs one that adds the illustration).
  // The settings sheet's runner for the Change button (the main window's); without one the sheet runs on
  // its own.
  void SetSettingsSheetRunner(SettingsSheetRunner runner) { sheetRunner_ = std::move(runner); }
  void SetResultExport(ResultExport exportStep) { export_ = std::move(exportStep); }

  void done(int result) override;

 signals:
  void SettingsChanged();
  void Closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Remembers the texts of the measurement and the name and shows the percentile; false for "n/a".
  bool Compute();
  // The study of the measurement and name as typed; none without a current dimension.
  std::optional<ToReport> Study();
  void MeasurementEdited();
  void Export();
  void OpenSettings();

  QPointer<QWidget> mainWindow_;
  Settings& settings_;
  ExportWriterOwner* exportOwner_;
  ResultExport export_;
  SettingsSheetRunner sheetRunner_;
  QString measurementText_ = "0";
  QString personName_;
  QString percentileText_;
  QString lastValidText_;
  bool closing_ = false;

  QLineEdit* dimension_;
  QLineEdit* measurement_;
  QLabel* units_;
  QLineEdit* percentile_;
  ClickEdit* group_;
  QPushButton* changeGroup_;
  QLineEdit* name_;
  QPushButton* exportButton_;
  QPushButton* calculate_;
  QPushButton* help_;
  QPushButton* howToMeasure_;
  QPushButton* close_;
  QPlainTextEdit* notes_;
};

}  // namespace quendalrix::ui
