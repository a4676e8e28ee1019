#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/study/study_outcome.h"

namespace quendalrix {

class Population;
class Settings;

// ---- Design percentiles ----

// One User of a design: its group, the correlation table its dimensions correlate by, and its key
// dimensions (a negative percentile is Auto).
struct DesignSideRequest {
  const Population* group = nullptr;
  std::string table;  // file name in the data folder
  std::vector<MonteCarloDimension> dimensions;
  bool calculate = true;  // false leaves the side out, dimensions or not
  bool search = false;    // the Auto percentiles are searched so that the side reaches the target
  float target = 0.0f;    // people percentile
};

// A design: the Users, the method and its parameters, and what to compute.
struct DesignRequest {
  std::string systemFolder;  // the data folder, ending in a separator
  DesignSideRequest smallest;
  DesignSideRequest largest;
  MonteCarloParameters parameters;   // the method is parameters.method
  std::optional<std::int32_t> seed;  // none: the calendar clock's seconds
  // After any search, each side is run at its percentiles for the design figures; a search alone (the
  // Design percentiles window's Adjust) reports the pair each search set.
  bool designRun = true;
  bool limitEffects = true;  // what each limit of a side costs (needs the design run)
  unsigned threads = 0;      // of the Monte Carlo point loop; 0: all the processor's
};

// The side of a request for the Smallest (or Largest) User of the settings: its group and the design's
// correlation table (the Largest User's group's), with no dimensions yet.
DesignSideRequest DesignSideOf(const Settings& settings, bool infant, bool smallest);

// One side of a design report.
struct DesignSideReport {
  bool calculated = false;                      // the side was in the request with dimensions
  std::vector<MonteCarloDimension> dimensions;  // with the percentiles a search set
  std::vector<bool> searched;                   // per dimension: set by the search
  std::string group;                            // "name age", empty without a group
  std::string table;                            // file name
  std::string tableDescription;                 // as the table list names it; empty when it names none
  // The pair a search set: autoPercentile is the dimension percentile, percentile the people percentile
  // it reaches.
  std::optional<MonteCarloResult> search;
  bool done = false;        // the design figure is there
  double percentile = 0.0;  // the Lower (Smallest) or Upper (Largest) Design Percentile
  // How the design figure was made: its method, error, samples and whether it settled; none for a side of
  // one dimension, whose figure is its percentile.
  std::optional<MonteCarloResult> run;
  bool effectsDone = false;
  std::vector<LimitEffect> effects;  // binding first

  // The table as a trace line names it: its description, or its file name.
  std::string TableName() const { return tableDescription.empty() ? table : tableDescription; }
};

// What a design study found.
struct DesignReport {
  DesignSideReport smallest;
  DesignSideReport largest;
  std::optional<double> accommodated;  // both sides done: Upper less Lower, 0 when negative
  std::int32_t seed = 0;
  bool sampled = false;  // a side was (or was to be) sampled by Monte Carlo, so the seed names its figures
  std::string dataSetVersion;
  std::string dataSetNote;  // "Data set: 2.0"
  bool stopped = false;     // stopped when asked: the figures not done were not computed
  // The Smallest User is calculated with another group (or table) than the Largest User's, which the
  // record names: each side is named on its own.
  bool mixed = false;
  // What reading the tables found without refusing them.
  std::vector<Notice> notices;

  // "Lower: exact method, ...; Upper: Monte Carlo, ..." for the sides that were run, or "" for none.
  std::string MethodsText() const;
  // The lines that say how the figures were made, after the method: the seed of a sampled design and
  // the data set; for mixed Users first a line per side naming its group and table.
  std::vector<std::string> TraceNotes() const;
  // The results window's trace line: "Correlation table: Male Adults; Seed: 7; Data set: 2.0", or with
  // mixed Users "Smallest User: ..., correlation table: ...; Largest User: ...; ...".
  std::string TraceLine() const;
};

// The report of a design before any figure: the sides' dimensions, groups and tables, the seed and the
// data set. A study's report starts from it; a front end whose study failed can still name the design.
DesignReport BlankDesignReport(const DesignRequest& request);

// What a running design study reports: which step, of which side, how far (0..100), and the figures of
// the run in progress.
struct DesignProgress {
  enum class Step { Search, Run, LimitEffects };
  Step step = Step::Run;
  bool smallest = false;
  int percent = 0;
  MonteCarloResult figures;
};
// Called on the thread that runs the study. A front end that pauses the study holds the call.
using DesignProgressSink = std::function<void(const DesignProgress&)>;

// The design study: searches the Auto percentiles of the sides that have them (Smallest, then Largest),
// runs the sides (Largest, then Smallest) and finds the effects of their limits (Largest, then
// Smallest). Stops at the next report once `stop` is requested, with the figures done so far and
// `stopped` set. Failures come back as errors carrying the message texts.
StudyOutcome<DesignReport> RunDesignStudy(const DesignRequest& request, const DesignProgressSink& progress,
                                          std::stop_token stop = {});

}  // namespace quendalrix
