#pragma once

namespace quendalrix {

// What a calculation tells the one who started it. The calculation writes its current figures into the
// result record before each report, so that they can be shown.
class MonteCarloProgress {
 public:
  virtual ~MonteCarloProgress() = default;

  // Progress 0..100; true when the calculation is to stop. A front end that pauses the calculation holds
  // this call until it is to go on.
  virtual bool Report(int progress) = 0;
};

}  // namespace quendalrix
