#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/design/boundary_cases.h"
#include "core/design/box_accommodation.h"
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
  bool box = true;           // the design's box in real units (needs the design run)
  unsigned threads = 0;      // of the Monte Carlo point loop; 0: all the processor's
};

// The side of a request for the Smallest (or Largest) User of the settings: its group and its group's own
// correlation table, with no dimensions yet.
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

// One limit of the design's box in real units: a User's measurement at its percentile.
struct DesignBoxLimit {
  const Measurement* dimension = nullptr;
  bool upper = false;       // the Largest User's limit; else the Smallest User's
  float percentile = 0.0f;  // the User's percentile of the dimension
  float value = 0.0f;       // the User's measurement there (the FROM figure)
  // What moving the limit one step outwards buys the mix, in percentage points; none at the ladder's end.
  std::optional<double> relaxedPercentile;
  double gain = 0.0;
  double gainError = 0.0;

  // "Sitting height (Largest User)"
  std::string Name() const;
};

// The design's box: the share of each group involved, and of their mix, inside every limit at once.
struct DesignBoxReport {
  std::vector<DesignBoxLimit> limits;  // by dimension, the Smallest User's limit before the Largest's
  struct Share {
    std::string group;    // "name age", or "mix" for the mixture
    double weight = 0.0;  // share of the mix, 0..1 (1 for the mix)
    double share = 0.0;   // percent inside every limit
    double error = 0.0;   // percentage points
  };
  std::vector<Share> groups;
  Share mix;
  // Of the mix: percent outside exactly one limit, outside two or more, and the largest pairs.
  double byOneLimit = 0.0;
  double byTwoOrMore = 0.0;
  struct Pair {
    std::string first;  // limit names as DesignBoxLimit::Name gives them
    std::string second;
    double share = 0.0;
  };
  std::vector<Pair> pairs;
  std::string summaryText;  // the paragraph to paste into a report
  // The boundary cases of each measured group of the box over its dimensions (two or more), holding
  // kDefaultCaseAccommodation percent of the group.
  std::vector<const Measurement*> dimensions;
  struct GroupCases {
    std::string group;
    BoundaryCaseSet set;
  };
  std::vector<GroupCases> cases;

  // "UK Female 19-65 years 75.8 %; UK Male 19-65 years 76.6 %; mix 76.2 %"
  std::string SharesText() const;
  // "22.8 % by one limit, 1.0 % by two or more; most together: A (Largest User) with B (Largest User) 0.5 %"
  std::string LeftOutText() const;
  // "Stature (Largest User) 95th to 97.5th: +1.0 +/- 0.001 points; ..."
  std::string RelaxGainsText() const;
  // The lines the export record and the results window add after the design's own lines.
  std::vector<std::string> Lines() const;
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
  // The design's box, once both Users' figures (or either's) are done; boxNote says why there is none.
  std::optional<DesignBoxReport> box;
  std::string boxNote;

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
