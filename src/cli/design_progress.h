#pragma once

#include "core/study/design_study.h"

namespace quendalrix::cli {

// Makes Ctrl+C ask the running design calculation to stop at its next progress report.
void InstallStopSignal();
bool StopRequested();

// The progress of a design study: a bar with the current figures on standard error when that is a
// terminal, nothing otherwise.
class ProgressBar {
 public:
  ProgressBar();
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(const DesignProgress& progress);

 private:
  bool terminal_;
  bool shown_ = false;
};

}  // namespace quendalrix::cli
