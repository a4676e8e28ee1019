#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/design/monte_carlo_model.h"

namespace quendalrix {

// What one limit of a design side costs: the people it excludes on its own, and what the side would
// gain if it were dropped while the side's other limits stay. The binding limit is the one whose
// removal gains most; relaxing it helps the design most. Limits whose gains cannot be told apart (equal,
// or within the error of the calculation) all bind and are marked as tied.
struct LimitEffect {
  std::string name;
  float percentile = 0.0f;
  double excludedAlone = 0.0;  // percent of the group outside this limit
  double gainIfRemoved = 0.0;  // percentage points of the group that would then fit as well
  // Percentage points: the standard error of a sampled gain, or the exact method's bound on its error.
  double gainError = 0.0;
  bool sampled = false;  // the gain is a Monte Carlo estimate
  bool binding = false;
  bool tied = false;  // binding together with another limit
};

// The percent of the group inside every limit of the given dimensions (all at or below them for the
// Largest side, all at or above them for the Smallest side), with its error and whether it was sampled.
struct SideShareFigure {
  double share = 0.0;
  double error = 0.0;
  bool sampled = false;
};

// The share of two or more dimensions; nothing when the calculation was stopped or failed.
using SideShare =
    std::function<std::optional<SideShareFigure>(const std::vector<MonteCarloDimension>& dimensions)>;

// The share by the model's own calculation (its method and parameters), reporting to `progress`.
SideShare ModelSideShare(MonteCarloModel& model, MonteCarloProgress& progress, bool smallest);

// The percent inside the limits of one dimension: its percentile, or the rest above it for the Smallest side.
double SingleLimitShare(float percentile, bool smallest);

// The effect of each limit of a side whose share inside all limits is insideAll (percent), binding first
// and then by falling gain; a side without dimensions gives an empty list. Nothing when a share could
// not be had.
std::optional<std::vector<LimitEffect>> LimitEffects(const std::vector<MonteCarloDimension>& dimensions,
                                                     bool smallest, const SideShareFigure& insideAll,
                                                     const SideShare& share);

// One line per limit as the records and the tool show them, e.g.
// "Stature 95th: 5.0 % excluded alone, +3.1 % if removed (binding)"; a sampled gain with its standard
// error, "+3.1 +/- 0.05 % if removed", and tied limits "(binding, tied)".
std::string LimitEffectLine(const LimitEffect& effect);
// The mark after a limit's name: "(binding)", "(binding, tied)" or nothing.
std::string LimitEffectMark(const LimitEffect& effect);

}  // namespace quendalrix
