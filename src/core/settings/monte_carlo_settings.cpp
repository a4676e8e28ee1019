#include "core/settings/monte_carlo_settings.h"

#include "core/data/population.h"
#include "core/settings/settings.h"

namespace quendalrix {

namespace {

std::string GroupName(const UserSide& side) {
  return side.population ? side.population->name : std::string();
}

}  // namespace

void MonteCarloSettings::Reset() {
  adjustAuto = true;
  smallestCount = 0;
  largestCount = 0;
  for (auto& row : dimensionPercentiles) row.fill(-1.0f);
  targetFrom = -1.0f;
  targetTo = -1.0f;
  largestGroupName.clear();
  smallestGroupName.clear();
  largestPercentile = 0.0f;
  smallestPercentile = 0.0f;
}

void MonteCarloSettings::TakeSnapshot(const Settings& settings) {
  const UserSide& largest = settings.LargestSide(infant);
  const UserSide& smallest = settings.SmallestSide(infant);
  largestGroupName = GroupName(largest);
  smallestGroupName = GroupName(smallest);
  largestPercentile = largest.percentile;
  smallestPercentile = smallest.percentile;
}

bool MonteCarloSettings::SidesChanged(const Settings& settings) const {
  const UserSide& largest = settings.LargestSide(infant);
  const UserSide& smallest = settings.SmallestSide(infant);
  return GroupName(largest) != largestGroupName || GroupName(smallest) != smallestGroupName ||
         largest.percentile != largestPercentile || smallest.percentile != smallestPercentile;
}

}  // namespace quendalrix
