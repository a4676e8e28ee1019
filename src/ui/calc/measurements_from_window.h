#pragma once

#include <QString>
#include <QTimer>
#include <map>
#include <optional>

#include "core/study/from_study.h"
#include "ui/calc/result_export.h"
#include "ui/common/dialog_base.h"
#include "ui/common/select_request.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quendalrix {
class FrontEnd;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

class ClickEdit;

// Measurements FROM percentiles: for the current dimension, what the Smallest and the Largest User
// measure at their percentiles, the adjustments and the totals. Modeless; the main window makes it once
// and keeps it. Every control is found by its number: Control(118) is the Largest User's measurement.
// The windows it opens are the main window's to make: it asks for them by signal, and a button whose
// signal nobody answers stays disabled.
class MeasurementsFromWindow : public DialogBase {
  Q_OBJECT

 public:
  // mainWindow is enabled again after select mode; resultExport is the Export button's step.
  MeasurementsFromWindow(QWidget& mainWindow, FrontEnd& frontEnd, Settings& settings,
                         ResultExport resultExport, QWidget* parent);
  ~MeasurementsFromWindow() override;

  // The screen window: made by Create(), gone after closing (the object stays).
  bool WindowExists() const { return windowExists_; }
  void Create();

  void Refresh(bool resetOptionalItem);
  void RefreshSide(bool largest);
  QWidget* Control(int id) const;
  QString Text(int id) const;
  // The record the Export button hands to the export writer; none without a current dimension.
  std::optional<FromRecord> MakeRecord() const;
  int FlashCount() const { return flashCount_; }
  bool Flashing() const { return flashTimer_.isActive(); }
  const SelectRequest& Request() const { return request_; }
  static constexpr int kFlashInterval = 250;
  static constexpr int kFlashes = 6;

 signals:
  // The settings sheet, run modally over the main window while this window makes way; whoever runs it
  // shows the changed settings after OK (this window's figures included).
  void SettingsSheetRequested();
  // The window closed to open the Measurements TO percentiles window.
  void PercentileWindowRequested();
  // The window closed to open the Design percentiles window for the adult or infant data set.
  void DesignPercentilesRequested(bool infantMode);
  // The Connected dimension window for the second dimension picked in select mode.
  void ConnectedDimensionRequested(const QString& pickedName);
  // Select mode for the second dimension of Connected dimension; answered by EndSelectMode.
  void SelectModeRequested(const SelectRequest& request);
  // The window closed (the illustration resets its triangles).
  void Closed();

 public slots:
  void done(int result) override;
  // The main window left select mode; ignored unless this window asked for it.
  void EndSelectMode(bool picked, const QString& name);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* AddField(int id, const QString& objectName, bool readOnly);
  QPushButton* AddButton(int id, const QString& text, const QString& objectName);
  void SetText(int id, const QString& text);
  // The study of the current settings and the optional item as typed.
  Result<FromReport> Study() const;
  void ShowSide(const FromUser& user, bool largest);
  void OptionalValueEdited(int id);
  void ToggleUnits();
  void OpenSettings();
  void Export();
  void Flash();
  void OpenPercentileWindow();
  void OpenDesignPercentiles();
  void ConnectDimension();
  void UpdateButtons();
  template <typename Signal>
  bool Answered(Signal signal) const;

  QWidget& mainWindow_;
  FrontEnd& frontEnd_;
  Settings& settings_;
  ResultExport resultExport_;
  SelectRequest request_;
  bool selecting_ = false;
  std::map<int, QWidget*> controls_;
  std::map<int, QString> lastValidText_;
  QLabel* unitName_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  bool windowExists_ = false;
  bool infantMode_ = false;
  bool correlations_ = false;
  int flashCount_ = 0;
  bool flashOn_ = false;
  QTimer flashTimer_;
};

}  // namespace quendalrix::ui
