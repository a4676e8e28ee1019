#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/export/export_record.h"
#include "core/study/design_study.h"
#include "ui/common/dialog_base.h"
#include "ui/common/result_export_step.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace quendalrix {
class Settings;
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

class DesignStudyWorker;

// Design Percentile, results: runs the design study of the Smallest and/or the Largest side on a worker
// once it is on screen, with Pause, Restart and Stop now, shows the Lower and Upper Design Percentiles
// and the share accommodated from its report, and exports the record made from that report. When it
// closes it emits CalculationEnded with what the Design percentiles window takes back.
class DesignResultsWindow : public DialogBase {
  Q_OBJECT

 public:
  // infant: the data set whose Largest User's correlation table the calculation takes.
  DesignResultsWindow(QWidget* parent, Settings& settings, bool infant,
                      std::vector<MonteCarloDimension> smallList, std::vector<MonteCarloDimension> largeList,
                      int mode, std::optional<std::int32_t> seed, ResultExport resultExport);
  // Any design request: searches included.
  DesignResultsWindow(QWidget* parent, Settings& settings, DesignRequest request, ResultExport resultExport);
  ~DesignResultsWindow() override;

  // Starts the study (also what the command posted at set-up runs); while running, a stop request.
  void Calculate();
  bool Running() const;
  bool Paused() const { return paused_; }
  bool Completed() const { return completed_; }
  // The study ended (completed, stopped or failed) and the window shows its outcome.
  bool Finished() const { return finished_; }
  float LowerResult() const { return lowerResult_; }
  float UpperResult() const { return upperResult_; }
  // The report of the last study; none before it ended or when it failed.
  const std::optional<DesignReport>& Report() const { return report_; }
  // The record the export button hands over.
  DesignRecord MakeRecord() const;
  // What each limit of the sides costs, binding first; empty until a calculation completed.
  const std::vector<LimitEffect>& LargestEffects() const;
  const std::vector<LimitEffect>& SmallestEffects() const;
  // The plot of the design over two of its dimensions (the two most binding first); null until the
  // calculation completed with a side of two or more dimensions.
  class DesignPlotWindow* OpenPlot();

 signals:
  // The study ended and its outcome is shown.
  void calculationFinished();
  // The window closed: what the Design percentiles window takes back.
  void CalculationEnded(const CalcEndRecord& record);

 public slots:
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetUp();
  void ShowProgress(const DesignProgress& progress);
  void ShowOutcome(const StudyOutcome<DesignReport>& outcome);
  void ShowFailure(const std::string& reason);
  void ShowLimitEffects();
  void ShowBox();
  // Writes the boundary cases as a spreadsheet for CAD and digital human models, to a file chosen.
  void SaveCases();
  struct DesignPlotSource PlotSource() const;
  void TogglePause();
  void ToggleStats();
  void Export();

  Settings& settings_;
  DesignRequest request_;
  int mode_;
  ResultExport export_;
  DesignStudyWorker* worker_ = nullptr;
  std::optional<DesignReport> report_;
  std::string failure_;  // why the last study failed
  bool paused_ = false;
  bool firstHalf_ = true;
  bool completed_ = false;
  bool finished_ = false;
  bool notified_ = false;
  float upperResult_ = 0.0f;
  float lowerResult_ = 0.0f;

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
  // The design's box in real units under the design totals: shares, who is left out, relax gains; its
  // boundary cases; the paragraph to paste into a report.
  QLabel* box_ = nullptr;
  QLabel* casesCaption_ = nullptr;
  QTableWidget* cases_ = nullptr;
  QPlainTextEdit* summary_ = nullptr;
  QPushButton* copySummary_ = nullptr;
  QPushButton* saveCases_ = nullptr;
  QPushButton* plot_ = nullptr;
  QLabel* trace_ = nullptr;
};

}  // namespace quendalrix::ui
