#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/portable_math.h"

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

// A population's own skew. Either weights of the sex's skewed column, one for the percentiles below the
// median and one for those above (equal weights are the one-weight blend), or a log-normal shape for each
// tail with the z of the median, so that a compressed lower tail and a long upper tail can both fit:
// below (above) the median z is the standardised log-normal z of the lower (upper) shape at the normal z,
// moved so that the median falls at medianZ and stretched by the tail's scale; a negative shape mirrors the
// log-normal (a long lower tail), and a shape of 0 with a scale of 1 is the normal.
struct PopulationSkew {
  enum class Kind { kWeights, kShapes };
  Kind kind = Kind::kWeights;
  float lower = 0.0f;
  float upper = 0.0f;
  float medianZ = 0.0f;  // shapes only
  // Shapes only: how far each tail reaches, as a multiple of its log-normal's (1 in older side files).
  float lowerScale = 1.0f;
  float upperScale = 1.0f;
  // Shapes only: per tail, sign(shape) x the SD of the log-normal of that shape, so that a tail's z is
  // medianZ + (exp(shape x normal z) - 1) / divisor (0 for a normal tail).
  double lowerDivisor = 0.0;
  double upperDivisor = 0.0;

  static PopulationSkew Weights(float lower, float upper) { return {Kind::kWeights, lower, upper, 0.0f}; }
  static PopulationSkew Shapes(float lower, float upper, float medianZ, float lowerScale = 1.0f,
                               float upperScale = 1.0f) {
    return {Kind::kShapes, lower, upper, medianZ, lowerScale, upperScale, Divisor(lower), Divisor(upper)};
  }
  friend bool operator==(const PopulationSkew&, const PopulationSkew&) = default;

 private:
  static double Divisor(double shape) {
    if (std::fabs(shape) < 1e-9) return 0.0;
    const double e = portable::Exp(shape * shape);
    return (shape < 0.0 ? -1.0 : 1.0) * std::sqrt((e - 1.0) * e);
  }
};

// The z of a standardised log-normal distribution (mean 0, SD 1) of the given shape at the normal z; its
// mirror image for a negative shape, the normal z itself for a shape of 0.
double StandardisedLogNormalAt(double shape, double normalZ);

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
  std::vector<std::optional<PopulationSkew>> populationSkewWeights;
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
  std::optional<PopulationSkew> PopulationSkewWeightAt(int column) const {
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
