#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "core/study/design_study.h"

namespace quendalrix::ui {

// Runs one design study at a time on a thread of its own. Progress and the outcome arrive on the window
// thread by signal; Stop and Pause reach the study through its stop token and a condition variable, so
// the window thread never waits for the calculation and the calculation never spins while paused.
class DesignStudyWorker : public QObject {
  Q_OBJECT

 public:
  explicit DesignStudyWorker(QObject* parent = nullptr);
  // Stops a running study and waits for its thread.
  ~DesignStudyWorker() override;

  // False (and nothing started) while a study runs: one at a time.
  bool Start(DesignRequest request);
  bool Running() const { return running_; }
  // Asks the study to stop at its next report, also while paused.
  void Stop();
  // Holds the study at its next report until resumed (or stopped).
  void SetPaused(bool paused);
  bool Paused() const;

 signals:
  // The latest progress; reports that come faster than the window takes them are merged.
  void progressed(const quendalrix::DesignProgress& progress);
  // The report (stopped or not) or the error; Running() is false by then.
  void finished(const quendalrix::StudyOutcome<quendalrix::DesignReport>& outcome);

 private:
  void Report(const DesignProgress& progress, const std::stop_token& stop);
  void DeliverProgress();

  mutable std::mutex mutex_;
  std::condition_variable_any resume_;
  bool paused_ = false;
  std::optional<DesignProgress> latest_;  // progress not yet taken by the window thread
  bool running_ = false;                  // window thread only
  std::jthread thread_;
};

}  // namespace quendalrix::ui
