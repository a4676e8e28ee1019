#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/design/monte_carlo_model.h"
#include "core/study/design_study.h"
#include "ui/common/dialog_base.h"
#include "ui/common/result_export_step.h"
#include "ui/common/select_request.h"
#include "ui/design/design_results_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabBar;

namespace quendalrix {
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

// Design Percentiles: up to five key dimensions for the Smallest and for the Largest User, each with a
// dimension percentile or Auto. Either calculates the design's people percentiles through the results
// window, or searches the Auto percentiles that meet a target people percentile.
//   design mode: opened from Measurements FROM percentiles, starting with the current dimension;
//   automatic mode: opened from the User settings, the slots kept in the settings of that data set.
// The dimensions are picked on the illustration in select mode, through `mainWindow`.
class DesignStudyWorker;

class DesignPercentilesWindow : public DialogBase {
  Q_OBJECT

 public:
  static constexpr int kSlots = 5;
  static constexpr int kSmallest = 0;
  static constexpr int kLargest = 1;

  DesignPercentilesWindow(QWidget* parent, QObject* mainWindow, Settings& settings, bool designMode,
                          bool infant, ResultExport resultExport,
                          std::optional<std::int32_t> seed = std::nullopt);
  ~DesignPercentilesWindow() override;

  // Runs the window modally; unlike exec(), hiding it for select mode does not end it.
  int Run();

  const std::string& Name(int side, int slot) const { return names_[side][slot]; }
  float Percentile(int side, int slot) const { return percentiles_[side][slot]; }
  int SidesValid() const { return sidesValid_; }
  float AutoSmall() const { return autoSmall_; }
  float AutoLarge() const { return autoLarge_; }
  const SelectRequest& Request() const { return request_; }
  DesignResultsWindow* ResultsWindow() const { return results_; }
  // An Auto search runs (on a worker; its progress and pair arrive by signal).
  bool Searching() const;

 signals:
  // A search ended, found or not.
  void searchFinished();
  // Select mode for a slot's dimension; answered by EndSelectMode.
  void SelectModeRequested(const SelectRequest& request);

 public slots:
  void done(int result) override;
  // The main window left select mode; ignored unless this window asked for it.
  void EndSelectMode(bool picked, const QString& name);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetUp();
  void SaveSide(int side);
  void ShowSide(int side);
  void Validate();
  void SlotPercentileChanged(int slot, bool picked);
  void TargetChanged(QComboBox* box);
  void AdjustClicked();
  void SlotButtonClicked(int slot);
  void Calculate();
  void ShowSearchProgress(const DesignProgress& progress);
  void ShowSearchOutcome(const StudyOutcome<DesignReport>& outcome);
  void CalcEnd(const struct CalcEndRecord& record);
  void SetControlsEnabled(bool enabled);
  void EnableTargets();
  void AppendMessage(const QString& text);
  // The line that shows a search step, or the final pair of a search.
  static QString SearchLine(const MonteCarloResult& result, bool adjust);
  std::vector<MonteCarloDimension> BuildList(int side);
  float GroupPercentile(int side) const;
  float Target(int side) const;
  int ShownSide() const;
  void WriteBack();

  Settings& settings_;
  QPointer<QObject> mainWindow_;
  bool designMode_;
  bool infant_;
  ResultExport export_;
  std::optional<std::int32_t> seed_;
  std::unique_ptr<MonteCarloModel> model_;  // the table's dimensions, for the picks
  DesignStudyWorker* worker_ = nullptr;
  std::array<std::array<std::string, kSlots>, 2> names_;
  std::array<std::array<float, kSlots>, 2> percentiles_{};
  // The text of a named slot that is no percentile, kept as typed and shown again with its side; the
  // side cannot be calculated while one is held.
  std::array<std::array<std::optional<QString>, kSlots>, 2> refused_;
  std::array<bool, 2> lastValid_{true, true};
  int sidesValid_ = 0;
  float autoSmall_ = -1.0f;
  float autoLarge_ = -1.0f;
  std::array<QString, 2> resultTexts_;
  QString correlationLine_;
  SelectRequest request_;
  bool selecting_ = false;
  QPointer<DesignResultsWindow> results_;
  int shownSide_ = kSmallest;
  bool closed_ = false;
  bool updating_ = false;

  QTabBar* tabs_ = nullptr;
  std::array<QPushButton*, kSlots> slotButtons_{};
  std::array<QLineEdit*, kSlots> slotNames_{};
  std::array<QComboBox*, kSlots> slotPercentiles_{};
  QCheckBox* adjust_ = nullptr;
  QComboBox* targetSmall_ = nullptr;
  QComboBox* targetLarge_ = nullptr;
  QCheckBox* calcSmall_ = nullptr;
  QCheckBox* calcLarge_ = nullptr;
  QCheckBox* update_ = nullptr;
  QPushButton* calculate_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* advanced_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* howTo_ = nullptr;
  QPlainTextEdit* messages_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLineEdit* combined_ = nullptr;
  QLabel* combinedLabel_ = nullptr;
  std::array<QLabel*, 3> explanations_{};
};

}  // namespace quendalrix::ui
