#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendalrix {

inline constexpr int kAdjustmentCount = 5;

// The name of the one dimension that is a mass (kilograms); every other dimension is a length (millimetres).
inline constexpr const char* kWeightDimensionName = "Weight";

// The sample behind one population's figures for one dimension; count 0 where the data set says nothing,
// or where the figures have no sample of their own (then the source says where they come from).
struct SampleFigures {
  std::int32_t count = 0;
  float effectiveCount = 0.0f;
  float standardErrorP5 = 0.0f;  // 0 where unknown
  float standardErrorP95 = 0.0f;
  std::string source;  // the survey and years, or the chart; empty where the data set does not say

  bool Known() const { return count > 0; }
  bool Described() const { return Known() || !source.empty(); }
  // Whether the people measured carry survey weights (the effective n then falls below n).
  bool Weighted() const { return effectiveCount < static_cast<float>(count); }
};

// A population's own skew weights: one for the percentiles below the median, one for those above, so
// that a compressed lower tail and a long upper tail can both fit. Equal weights are the one-weight blend.
struct TailSkewWeights {
  float lower = 0.0f;
  float upper = 0.0f;

  friend bool operator==(const TailSkewWeights&, const TailSkewWeights&) = default;
};

// One body dimension: its means and standard deviations per population column and its constants.
// The numbers arrive from the data file on first use (see PeopleData::FindDimension).
struct Measurement {
  std::string name;
  std::int32_t id = 0;
  float maleSkewWeight = 0.0f;
  float femaleSkewWeight = 0.0f;
  std::int32_t slumpApplies = 0;
  std::array<float, kAdjustmentCount> adjustments{};
  std::array<bool, kAdjustmentCount> adjustmentPresent{};
  std::vector<float> means;
  std::vector<float> sds;
  std::vector<bool> available;
  // Per population column, skew weights of that population's own (none where the data set gives none, and
  // the sex's weight above applies). Older data folders give none.
  std::vector<std::optional<TailSkewWeights>> populationSkewWeights;
  // Per population column, the sample behind the figures (unknown where the data set does not say).
  std::vector<SampleFigures> samples;
  std::string notes;
  bool noAdjustments = false;
  std::int32_t fileOffset = 0;
  bool loaded = false;

  // Column accessors that read 0 / no data outside the arrays, so an unread record never reads past them.
  float MeanAt(int column) const { return InRange(column, means.size()) ? means[column] : 0.0f; }
  float SdAt(int column) const { return InRange(column, sds.size()) ? sds[column] : 0.0f; }
  bool IsAvailableFor(int column) const { return InRange(column, available.size()) && available[column]; }
  bool IsMass() const { return name == kWeightDimensionName; }
  SampleFigures SampleAt(int column) const {
    return InRange(column, samples.size()) ? samples[column] : SampleFigures{};
  }
  std::optional<TailSkewWeights> PopulationSkewWeightAt(int column) const {
    if (!InRange(column, populationSkewWeights.size())) return std::nullopt;
    return populationSkewWeights[column];
  }

  friend bool operator==(const Measurement& a, const Measurement& b) { return a.name == b.name; }
  friend bool operator<(const Measurement& a, const Measurement& b) { return a.name < b.name; }

 private:
  static bool InRange(int column, std::size_t size) {
    return column >= 0 && static_cast<std::size_t>(column) < size;
  }
};

}  // namespace quendalrix
