#include "core/design/limit_effects.h"

#include <algorithm>

#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"

namespace quendalrix {

double SingleLimitShare(float percentile, bool smallest) {
  return smallest ? 100.0 - static_cast<double>(percentile) : static_cast<double>(percentile);
}

SideShare ModelSideShare(MonteCarloModel& model, MonteCarloProgress& progress, bool smallest) {
  return [&model, &progress,
          smallest](const std::vector<MonteCarloDimension>& dimensions) -> std::optional<double> {
    MonteCarloResult result;
    if (!model.Run(progress, dimensions, result, smallest)) return std::nullopt;
    // The Smallest side's figure is the share too small in any one dimension.
    return smallest ? 100.0 - result.percentile : result.percentile;
  };
}

std::optional<std::vector<LimitEffect>> LimitEffects(const std::vector<MonteCarloDimension>& dimensions,
                                                     bool smallest, double insideAll,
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
    double insideOthers = 100.0;
    if (others.size() == 1) {
      insideOthers = SingleLimitShare(others.front().percentile, smallest);
    } else if (others.size() > 1) {
      const std::optional<double> inside = share(others);
      if (!inside) return std::nullopt;
      insideOthers = *inside;
    }
    // Dropping a limit can only let people in; an estimate's noise must not show a loss.
    effect.gainIfRemoved = std::max(0.0, insideOthers - insideAll);
    effects.push_back(effect);
  }
  std::stable_sort(effects.begin(), effects.end(), [](const LimitEffect& a, const LimitEffect& b) {
    return a.gainIfRemoved > b.gainIfRemoved;
  });
  if (!effects.empty()) effects.front().binding = true;
  return effects;
}

std::string LimitEffectLine(const LimitEffect& effect) {
  const std::string percentile = FormatPercentile(effect.percentile);
  std::string line = effect.name + " " + OrdinalSuffix(percentile) + ": " +
                     FixedText(effect.excludedAlone, 1) + " % excluded alone, +" +
                     FixedText(effect.gainIfRemoved, 1) + " % if removed";
  if (effect.binding) line += " (binding)";
  return line;
}

}  // namespace quendalrix
