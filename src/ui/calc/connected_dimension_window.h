#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/study/connected_study.h"
#include "ui/calc/result_export.h"
#include "ui/common/dialog_base.h"
#include "ui/settings/settings_sheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quendalrix {
class ExportWriterOwner;
class Settings;
struct Measurement;
}  // namespace quendalrix

namespace quendalrix::ui {

// The correlation coefficient of two dimensions given by name (row, column); none when the table holds
// no coefficient for the pair.
using CorrelationLookup =
    std::function<std::optional<double>(const std::string& row, const std::string& column)>;
// Makes the lookup on the correlation table of the settings' current Largest User's group; called when the
// window opens and again after the settings changed.
using CorrelationSource = std::function<CorrelationLookup(const Settings& settings)>;

// The coefficients of the Monte Carlo model on DefaultCorrelationFile of the Largest User's group. A table
// that cannot be used is reported ("Connected dimension:") and gives no coefficients.
CorrelationSource MonteCarloCorrelations();

// "Connected dimension": the range of a second dimension Y among the people who are a given percentile in
// the current dimension X, for the Smallest and the Largest User, with their adjustments and an optional
// item. The figures are shown as soon as the window opens, and again after every change.
//
// Construction: mainWindow = the main window (parent, and parent of the settings sheet); settings = the
// main window's Settings (X is its current dimension); connectedName = Y's name in the current data set;
// correlations = the source of the correlation coefficients (MonteCarloCorrelations() in the program);
// exportOwner = the application's export-writer owner (may be null: nothing is exported until
// SetResultExport). The caller runs the window with exec() and deletes it afterwards; exec() returns 1 for
// "&Close" and "&Export && Close", 2 for the right mouse button.
//
// Signal: SettingsChanged() after the settings sheet it opened ended
// with OK (the main window lets the illustration recompute and redraw, and updates the Measurements FROM
// percentiles window).
class ConnectedDimensionWindow : public DialogBase {
  Q_OBJECT

 public:
  ConnectedDimensionWindow(QWidget* mainWindow, Settings& settings, const std::string& connectedName,
                           CorrelationSource correlations, ExportWriterOwner* exportOwner);
  // Runs the window modally on the Monte Carlo model's coefficients and deletes it; the exec() result.
  static int Run(QWidget* mainWindow, Settings& settings, const std::string& connectedName,
                 ExportWriterOwner* exportOwner);

  // The settings sheet's runner for the Change button (the main window's); without one the sheet runs on
  // its own.
  void SetSettingsSheetRunner(SettingsSheetRunner runner) { sheetRunner_ = std::move(runner); }
  // Replaces the export step (the main window installs one that adds the illustration).
  void SetResultExport(ResultExport exportStep) { export_ = std::move(exportStep); }

  void ShowResults();
  void ShowAdjustmentRows();

 signals:
  void SettingsChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Side {
    QComboBox* percentile = nullptr;
    QLineEdit* optional = nullptr;
    QLineEdit* raw = nullptr;
    QLineEdit* total = nullptr;
    QString lastValidOptional;
  };

  const Measurement* Primary() const;
  const Measurement& Connected() const;
  // The study of the window's percentiles and optional item; none when it cannot run.
  std::optional<ConnectedReport> Study() const;
  void ShowSide(const std::optional<ConnectedReport>& report, bool largest);
  void PercentileEdited(QComboBox* box);
  void PercentilePicked(QComboBox* box);
  void OptionalEdited(bool largest);
  void ToggleUnits();
  void OpenSettings();
  void ExportAndClose();

  QWidget* mainWindow_;
  Settings& settings_;
  const std::string connectedName_;
  CorrelationSource correlations_;
  CorrelationLookup correlation_;
  ExportWriterOwner* exportOwner_;
  ResultExport export_;
  SettingsSheetRunner sheetRunner_;

  QLineEdit* primaryName_;
  QLineEdit* connectedNameBox_;
  QComboBox* primaryPercentile_;
  std::array<Side, 2> sides_;  // 0 Smallest, 1 Largest
  QLineEdit* optionalCaption_;
  QLabel* units_;
  QLineEdit* group_;
  std::array<QLabel*, 3> rowCaptions_{};
  std::array<QLineEdit*, 3> rowSmallest_{};
  std::array<QLineEdit*, 3> rowLargest_{};
};

}  // namespace quendalrix::ui
