#include "core/design/limit_effects.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"

namespace quendalrix {

double SingleLimitShare(float percentile, bool smallest) {
  return smallest ? 100.0 - static_cast<double>(percentile) : static_cast<double>(percentile);
}

SideShare ModelSideShare(MonteCarloModel& model, MonteCarloProgress& progress, bool smallest) {
  return [&model, &progress,
          smallest](const std::vector<MonteCarloDimension>& dimensions) -> std::optional<SideShareFigure> {
    MonteCarloResult result;
    if (!model.Run(progress, dimensions, result, smallest)) return std::nullopt;
    // The Smallest side's figure is the share too small in any one dimension.
    return SideShareFigure{smallest ? 100.0 - result.percentile : result.percentile, result.standardError,
                           result.method == DesignMethod::MonteCarlo};
  };
}

namespace {

// Whether two gains cannot be told apart: equal to the exact method's error bounds, or within two
// standard errors of their difference when sampled.
bool Tied(const LimitEffect& a, const LimitEffect& b) {
  const double difference = std::fabs(a.gainIfRemoved - b.gainIfRemoved);
  if (a.sampled || b.sampled) {
    return difference <= 2.0 * std::sqrt(a.gainError * a.gainError + b.gainError * b.gainError) + 1e-9;
  }
  return difference <= a.gainError + b.gainError + 1e-9;
}

}  // namespace

std::optional<std::vector<LimitEffect>> LimitEffects(const std::vector<MonteCarloDimension>& dimensions,
                                                     bool smallest, const SideShareFigure& insideAll,
                                                     const SideShare& share) {
  std::vector<LimitEffect> effects;
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    const MonteCarloDimension& dimension = dimensions[i];
    LimitEffect effect;
    effect.name = dimension.measurement != nullptr ? dimension.measurement->name : std::string();
    effect.percentile = dimension.percentile;
    effect.excludedAlone = 100.0 - SingleLimitShare(dimension.percentile, smallest);

    std::vector<MonteCarloDimension> others;
    for (std::size_t j = 0; j < dimensions.size(); ++j) {
      if (j != i) others.push_back(dimensions[j]);
    }
    SideShareFigure insideOthers{100.0, 0.0, false};
    if (others.size() == 1) {
      insideOthers.share = SingleLimitShare(others.front().percentile, smallest);
    } else if (others.size() > 1) {
      const std::optional<SideShareFigure> inside = share(others);
      if (!inside) return std::nullopt;
      insideOthers = *inside;
    }
    // Dropping a limit can only let people in; an estimate's noise must not show a loss.
    effect.gainIfRemoved = std::max(0.0, insideOthers.share - insideAll.share);
    effect.sampled = insideAll.sampled || insideOthers.sampled;
    effect.gainError =
        effect.sampled
            ? std::sqrt(insideAll.error * insideAll.error + insideOthers.error * insideOthers.error)
            : insideAll.error + insideOthers.error;
    effects.push_back(effect);
  }
  std::stable_sort(effects.begin(), effects.end(), [](const LimitEffect& a, const LimitEffect& b) {
    return a.gainIfRemoved > b.gainIfRemoved;
  });
  if (!effects.empty()) effects.front().binding = true;
  for (std::size_t i = 1; i < effects.size(); ++i) {
    if (!Tied(effects.front(), effects[i])) continue;
    effects[i].binding = true;
    effects[i].tied = true;
    effects.front().tied = true;
  }
  return effects;
}

std::string LimitEffectMark(const LimitEffect& effect) {
  if (!effect.binding) return "";
  return effect.tied ? "(binding, tied)" : "(binding)";
}

std::string LimitEffectLine(const LimitEffect& effect) {
  const std::string percentile = FormatPercentile(effect.percentile);
  std::string line =
      effect.name + " " + OrdinalSuffix(percentile) + ": " + FixedText(effect.excludedAlone, 1) +
      " % excluded alone, +" + FixedText(effect.gainIfRemoved, 1) +
      (effect.sampled ? " +/- " + FixedText(effect.gainError, 2) : std::string()) + " % if removed";
  if (effect.binding) line += " " + LimitEffectMark(effect);
  return line;
}

}  // namespace quendalrix
