#include "cli/design_progress.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace quendalrix::cli {

namespace {

volatile std::sig_atomic_t stopFlag = 0;

extern "C" void OnInterrupt(int) { stopFlag = 1; }

constexpr int kBarWidth = 30;

}  // namespace

void InstallStopSignal() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopFlag != 0; }

ProgressBar::ProgressBar() : terminal_(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
  if (shown_) std::fputs("\r\033[K", stderr);
}

void ProgressBar::Show(const DesignProgress& report) {
  if (!terminal_) return;
  int progress = report.percent;
  if (progress < 0) progress = 0;
  if (progress > 100) progress = 100;
  const int filled = progress * kBarWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  const MonteCarloResult& figures = report.figures;
  if (report.step == DesignProgress::Step::Search) {
    std::fprintf(stderr,
                 "\r[%s] %3d%% Dim percentile = %3.2f, People percentile = %3.2f, std err %2.5f\033[K",
                 bar.c_str(), progress, figures.autoPercentile, figures.percentile, figures.standardError);
  } else {
    std::fprintf(stderr, "\r[%s] %3d%% Percentile = %3.2f, std err %2.5f\033[K", bar.c_str(), progress,
                 figures.percentile, figures.standardError);
  }
  std::fflush(stderr);
  shown_ = true;
}

}  // namespace quendalrix::cli
