#pragma once

namespace quendalrix {

// The window that started a calculation, as the calculation sees it. The calculation writes its current
// figures into the result record before each report, so the window can show them.
class MonteCarloProgress {
 public:
  virtual ~MonteCarloProgress() = default;

  // Progress 0..100; true when the user asked to stop.
  virtual bool Report(int progress) = 0;
  // True while the user holds the calculation paused.
  virtual bool IsPaused(int progress) = 0;
  // Lets the waiting window events be handled while paused.
  virtual void ProcessWaitingEvents() = 0;
};

}  // namespace quendalrix
