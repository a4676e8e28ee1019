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
// Buttons that open windows of other parts stay disabled until those windows are wired
// (WindowFactory).
class OutputDialog : public CDialog {
  Q_OBJECT

 public:
  // mainWindow receives the window's messages and hosts select mode; resultExport is the Export button's
  // step.
  OutputDialog(QWidget& mainWindow, FrontEnd& frontEnd, Settings& settings, ResultExport resultExport,
               QWidget* parent);
  ~OutputDialog() override;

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
  // The settings sheet opened from here changed the settings; the illustration is to follow.
  void SettingsChanged();

 public slots:
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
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
  void EndSelectMode(bool picked);
  void UpdateButtons();

  QWidget& mainWindow_;
  FrontEnd& frontEnd_;
  Settings& settings_;
  ResultExport resultExport_;
  SelectRequest request_;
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
