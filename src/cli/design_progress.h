#pragma once

#include "core/design/monte_carlo_model.h"
#include "core/design/monte_carlo_progress.h"

namespace quendalrix::cli {

// Makes Ctrl+C ask the running design calculation to stop at its next progress report.
void InstallStopSignal();
bool StopRequested();

// The progress of a design run: a bar with the current figures on standard error when that is a
// terminal, nothing otherwise.
class DesignProgress : public MonteCarloProgress {
 public:
  DesignProgress(const MonteCarloResult& result, bool search);
  ~DesignProgress() override;

  bool Report(int progress) override;
  bool IsPaused(int) override { return false; }
  void ProcessWaitingEvents() override {}

 private:
  const MonteCarloResult& result_;
  bool search_;
  bool terminal_;
  bool shown_ = false;
};

}  // namespace quendalrix::cli
