#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/design/monte_carlo_progress.h"
#include "core/export/export_record.h"
#include "ui/common/dialog_base.h"
#include "ui/common/result_export_step.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace quendalrix {
class Settings;
class FrontEnd;
}  // namespace quendalrix

namespace quendalrix::ui {

// What the results window hands back to the Design percentiles window when it closes.
struct CalcEndRecord {
  bool completed = false;
  std::string lowerText;
  std::string upperText;
  float lowerResult = 0.0f;
  float upperResult = 0.0f;
  std::int32_t mode = 0;
};

// Which sides a calculation covers.
inline constexpr int kCalcSmallest = 1;
inline constexpr int kCalcLargest = 2;
inline constexpr int kCalcBoth = 7;

// Design Percentile, results: runs the calculation of the Smallest and/or the Largest side once it is on
// screen, with Pause, Restart and Stop now, shows the Lower and Upper Design Percentiles and the share
// accommodated, and exports them. Modeless; when it closes it sends "MonteCarloCalcEnd" to the design
// window with the address of a CalcEndRecord that lives only during that call.
class MonteCalcDialog : public CDialog, public MonteCarloProgress {
  Q_OBJECT

 public:
  // infant: the data set whose Largest User's correlation table the calculation takes.
  MonteCalcDialog(QWidget* parent, Settings& settings, bool infant, QObject* designWindow,
                  std::vector<MonteCarloDimension> smallList, std::vector<MonteCarloDimension> largeList,
                  int mode, std::optional<std::int32_t> seed, ResultExport resultExport);
  ~MonteCalcDialog() override;

  // The calculation (also what the command posted at set-up runs); while running, a stop request.
  void Calculate();
  bool Running() const { return running_; }
  bool Paused() const { return paused_; }
  bool Completed() const { return completed_; }
  float LowerResult() const { return lowerResult_; }
  float UpperResult() const { return upperResult_; }
  // The record the export button hands over.
  DesignRecord MakeRecord() const;
  // What each limit of the sides costs, binding first; empty until a calculation completed.
  const std::vector<LimitEffect>& LargestEffects() const { return largeEffects_; }
  const std::vector<LimitEffect>& SmallestEffects() const { return smallEffects_; }
  // The plot of the design over two of its dimensions (the two most binding first); null until the
  // calculation completed with a side of two or more dimensions.
  class DesignPlotWindow* OpenPlot();

  bool Report(int progress) override;
  bool IsPaused(int progress) override;
  void ProcessWaitingEvents() override;

 public slots:
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  qintptr ProgressAnswer(bool pausedQuery, int progress);
  bool RunSide(bool largest, float& outcome, QLineEdit* field);
  void ShowFailure(const std::string& reason);
  bool FindLimitEffects();
  void ShowLimitEffects();
  struct DesignPlotSource PlotSource() const;
  std::vector<std::string> TraceNotes() const;
  void TogglePause();
  void ToggleStats();
  void Export();

  Settings& settings_;
  bool infant_;
  QPointer<QObject> designWindow_;
  std::vector<MonteCarloDimension> smallList_;
  std::vector<MonteCarloDimension> largeList_;
  int mode_;
  std::optional<std::int32_t> seed_;
  ResultExport export_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::unique_ptr<MonteCarloModel> model_;
  MonteCarloResult result_;
  // The figures of each side's finished run, for the method line and the export.
  std::optional<MonteCarloResult> lowerRun_;
  std::optional<MonteCarloResult> upperRun_;
  bool paused_ = false;
  bool stopRequested_ = false;
  bool running_ = false;
  bool firstHalf_ = true;
  bool completed_ = false;
  bool notified_ = false;
  float upperResult_ = 0.0f;
  float lowerResult_ = 0.0f;
  std::vector<LimitEffect> largeEffects_;
  std::vector<LimitEffect> smallEffects_;

  QPushButton* close_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* stats_ = nullptr;
  QPushButton* export_button_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* calculating_ = nullptr;
  QLineEdit* lower_ = nullptr;
  QLineEdit* upper_ = nullptr;
  QLineEdit* covered_ = nullptr;
  QLabel* statistics_ = nullptr;
  QLabel* method_ = nullptr;  // how the figures were reached, and whether a run settled
  QTableWidget* limitTable_ = nullptr;
  QPushButton* plot_ = nullptr;
  QLabel* trace_ = nullptr;
};

}  // namespace quendalrix::ui
