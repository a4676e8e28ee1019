#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quendalrix {

class Settings;

// Dimensions a side of the Design percentiles window can hold.
inline constexpr int kMaxDesignDimensions = 5;
// Indexes of the first dimension of MonteCarloSettings' two-row arrays.
inline constexpr int kSmallestRow = 0;
inline constexpr int kLargestRow = 1;

// The Design percentiles selections of one data set.
struct MonteCarloSettings {
  explicit MonteCarloSettings(bool infantData) : infant(infantData) { Reset(); }

  // Clears the selections. The dimension names stay; only the first smallestCount / largestCount count.
  void Reset();
  // Remembers the current sides' groups and percentiles of this record's data set.
  void TakeSnapshot(const Settings& settings);
  // Whether either side's group name or percentile differs from the snapshot.
  bool SidesChanged(const Settings& settings) const;

  std::int32_t smallestCount = 0;
  std::int32_t largestCount = 0;
  std::array<std::array<std::string, kMaxDesignDimensions>, 2> dimensionNames;
  // Negative means "Auto".
  std::array<std::array<float, kMaxDesignDimensions>, 2> dimensionPercentiles{};
  float targetFrom = -1.0f;  // negative: not set
  float targetTo = -1.0f;
  bool adjustAuto = true;
  bool infant;
  std::string largestGroupName;
  std::string smallestGroupName;
  float largestPercentile = 0.0f;
  float smallestPercentile = 0.0f;
};

}  // namespace quendalrix
