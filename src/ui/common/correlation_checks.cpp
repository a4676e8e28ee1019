#include "ui/common/correlation_checks.h"

#include <algorithm>
#include <memory>

#include "core/data/population.h"
#include "core/design/monte_carlo_model.h"
#include "core/settings/settings.h"

namespace quendalrix::ui {

namespace {

// The model on the Largest User's correlation table; the table itself is cached process-wide.
std::unique_ptr<MonteCarloModel> ModelFor(const Settings& settings) {
  const Population* group = settings.CurrentLargest().population;
  if (group == nullptr) return nullptr;
  return std::make_unique<MonteCarloModel>(DefaultCorrelationFile(*group), settings.SystemFolder(),
                                           settings.DesignParameters());
}

}  // namespace

bool HasCorrelations(const Settings& settings, const std::string& dimension) {
  const auto model = ModelFor(settings);
  return model != nullptr && model->HasCorrelations(dimension);
}

bool AcceptsInSelectMode(const Settings& settings, const std::string& dimension,
                         const std::vector<std::string>& chosen) {
  const auto model = ModelFor(settings);
  if (model == nullptr) return false;
  std::vector<std::string> names;
  model->ListDimensionNames(names);
  return std::find(names.begin(), names.end(), dimension) != names.end() &&
         model->CorrelatesWithAll(chosen, dimension);
}

}  // namespace quendalrix::ui
