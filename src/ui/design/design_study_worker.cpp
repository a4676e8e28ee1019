#include "ui/design/design_study_worker.h"

#include <QMetaObject>
#include <exception>
#include <utility>

namespace quendalrix::ui {

DesignStudyWorker::DesignStudyWorker(QObject* parent) : QObject(parent) {}

DesignStudyWorker::~DesignStudyWorker() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

bool DesignStudyWorker::Start(DesignRequest request) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();  // the last study has ended: its outcome has arrived
  running_ = true;
  {
    const std::lock_guard lock(mutex_);
    latest_.reset();
  }
  thread_ = std::jthread([this, request = std::move(request)](std::stop_token stop) {
    std::shared_ptr<StudyOutcome<DesignReport>> outcome;
    try {
      outcome = std::make_shared<StudyOutcome<DesignReport>>(RunDesignStudy(
          request, [this, stop](const DesignProgress& progress) { Report(progress, stop); }, stop));
    } catch (const std::exception& error) {
      // Nothing may escape the thread: the window gets the reason as it gets any failure.
      outcome = std::make_shared<StudyOutcome<DesignReport>>(
          StudyError{StudyError::Kind::Calculation, error.what()});
    }
    // Delivered on the window thread; the worker object outlives its thread, which its destructor joins.
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
          DeliverProgress();
          running_ = false;
          emit finished(*outcome);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void DesignStudyWorker::Stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  resume_.notify_all();
}

void DesignStudyWorker::SetPaused(bool paused) {
  {
    const std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  resume_.notify_all();
}

bool DesignStudyWorker::Paused() const {
  const std::lock_guard lock(mutex_);
  return paused_;
}

void DesignStudyWorker::Report(const DesignProgress& progress, const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  const bool posted = latest_.has_value();
  latest_ = progress;
  if (!posted) QMetaObject::invokeMethod(this, &DesignStudyWorker::DeliverProgress, Qt::QueuedConnection);
  // A paused study waits here, without using the processor, until resumed or stopped.
  resume_.wait(lock, stop, [this] { return !paused_; });
}

void DesignStudyWorker::DeliverProgress() {
  std::optional<DesignProgress> progress;
  {
    const std::lock_guard lock(mutex_);
    progress.swap(latest_);
  }
  if (progress) emit progressed(*progress);
}

}  // namespace quendalrix::ui
