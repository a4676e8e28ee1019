#include "core/data/percentile_table.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/base/notice.h"
#include "core/base/portable_math.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/data/population.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix {

namespace {

constexpr const char* kCannotRunCaption = "QUENDALRIX CANNOT RUN:";
// Rows whose percentile is not above this are ignored.
constexpr float kSmallestStoredPercentile = 0.0001f;

bool KeyLess(const PercentileTable::Row& row, float percentile) { return row.first < percentile; }

// Interpolation runs in log-odds, in which the z-scores of the tails are nearly straight: linear in
// the percentile itself errs by up to 0.06 in z between the table's outer rows.
double LogOdds(float percentile) {
  const double p = percentile;
  return portable::Log(p / (100.0 - p));
}

double RoundToThousandths(float z) { return std::floor(static_cast<double>(1000.0f * z) + 0.5); }

}  // namespace

PercentileTable& PercentileTable::Process() {
  static PercentileTable table;
  return table;
}

void PercentileTable::Load(const std::string& dataFolder) {
  std::ifstream file(dataFolder + kPercentileTableFile, std::ios::binary);
  if (!file) {
    throw FatalDataError({"Cannot open file\nZTABLE.DAT\n\nTry re-installing Quendalrix", kCannotRunCaption,
                          MessageIcon::Error});
  }
  std::string problem;
  try {
    problem = ReadRows(file);
  } catch (const DataReadError& error) {
    Clear();
    throw FatalDataError(
        {std::string("Cannot read file\nZTABLE.DAT\n\n") + error.what() + "\n\nTry re-installing Quendalrix",
         kCannotRunCaption, MessageIcon::Error});
  }
  if (problem.empty()) problem = ProblemOfRows();
  if (!problem.empty()) {
    // A table that gives wrong figures is worse than none: the program does not start on it.
    Clear();
    throw FatalDataError({"The file ZTABLE.DAT is damaged:\n" + problem + "\n\nTry re-installing Quendalrix",
                          kCannotRunCaption, MessageIcon::Error});
  }
  loaded_ = true;
}

std::string PercentileTable::ReadRows(std::istream& file) {
  ScrambledLineReader reader(file);
  reader.ReadDataLine();  // headings
  int line = 1;
  while (reader.ReadNextCountingLine()) {
    ++line;
    FieldCursor field = reader.Fields();
    float numbers[4];
    for (int i = 0; i < 4; ++i) {
      if (i > 0 && !field.NextField()) return "line " + std::to_string(line) + " has fewer than 4 fields";
      const std::optional<float> number = ParseWholeReal(field.Text());
      if (!number)
        return "line " + std::to_string(line) + ", field " + std::to_string(i + 1) + " is not a number";
      numbers[i] = *number;
    }
    if (numbers[0] > kSmallestStoredPercentile) Insert(numbers[0], {numbers[1], numbers[2], numbers[3]});
  }
  return {};
}

std::string PercentileTable::ProblemOfRows() const {
  for (const std::string& listed : FullPercentileList()) {
    if (Find(ParseReal(listed)) == nullptr) return "the percentile " + listed + " is missing";
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto& [percentile, entry] = rows_[i];
    if (percentile >= 100.0f) return "the percentile " + FormatPercentile(percentile) + " is not below 100";
    if (i == 0) continue;
    const PercentileEntry& before = rows_[i - 1].second;
    if (!(entry.normalZ > before.normalZ && entry.maleSkewZ > before.maleSkewZ &&
          entry.femaleSkewZ > before.femaleSkewZ)) {
      return "the z-scores do not increase at the percentile " + FormatPercentile(percentile);
    }
  }
  return {};
}

void PercentileTable::Insert(float percentile, const PercentileEntry& entry) {
  auto at = std::lower_bound(rows_.begin(), rows_.end(), percentile, KeyLess);
  if (at != rows_.end() && at->first == percentile) {
    at->second = entry;
  } else {
    rows_.insert(at, Row{percentile, entry});
  }
  if (percentile == 50.0f) median_ = entry;
}

void PercentileTable::Clear() {
  rows_.clear();
  median_ = {};
  loaded_ = false;
}

const PercentileEntry* PercentileTable::Find(float percentile) const {
  auto at = std::lower_bound(rows_.begin(), rows_.end(), percentile, KeyLess);
  if (at == rows_.end() || at->first != percentile) return nullptr;
  return &at->second;
}

std::optional<PercentileEntry> PercentileTable::EntryAt(float percentile) const {
  auto above = std::lower_bound(rows_.begin(), rows_.end(), percentile, KeyLess);
  if (above == rows_.end()) return std::nullopt;
  if (above->first == percentile) return above->second;
  if (above == rows_.begin()) return std::nullopt;
  const auto below = above - 1;
  const double t =
      (LogOdds(percentile) - LogOdds(below->first)) / (LogOdds(above->first) - LogOdds(below->first));
  const auto between = [t](float low, float high) {
    return static_cast<float>(low + t * (static_cast<double>(high) - low));
  };
  const PercentileEntry& low = below->second;
  const PercentileEntry& high = above->second;
  return PercentileEntry{between(low.normalZ, high.normalZ), between(low.maleSkewZ, high.maleSkewZ),
                         between(low.femaleSkewZ, high.femaleSkewZ)};
}

namespace {

float TwoTailZ(const PercentileEntry& entry, int sexCode, const PopulationSkew& weights, float maleShare) {
  double share = 0.0;  // of the male column
  switch (sexCode) {
    case kSexMale:
      share = 1.0;
      break;
    case kSexFemale:
      break;
    case kSexMixed:
      share = maleShare;
      break;
    default:
      return entry.normalZ;
  }
  const PercentileEntry& median = PercentileTable::Process().Median();
  const auto skewLessNormal = [share](const PercentileEntry& e) {
    return share * (static_cast<double>(e.maleSkewZ) - e.normalZ) +
           (1.0 - share) * (static_cast<double>(e.femaleSkewZ) - e.normalZ);
  };
  const double atMedian = skewLessNormal(median);
  const double side = entry.normalZ < median.normalZ ? weights.lower : weights.upper;
  return static_cast<float>(entry.normalZ +
                            0.5 * (static_cast<double>(weights.lower) + weights.upper) * atMedian +
                            side * (skewLessNormal(entry) - atMedian));
}

float ShapesZ(const PercentileEntry& entry, const PopulationSkew& shapes) {
  // The standardised log-normal of the tail's shape, measured from its median: (exp(shape n) - 1) / SD.
  const bool lower = entry.normalZ < 0.0f;
  const double shape = lower ? shapes.lower : shapes.upper;
  const double divisor = lower ? shapes.lowerDivisor : shapes.upperDivisor;
  const double scale = lower ? shapes.lowerScale : shapes.upperScale;
  const double fromMedian =
      scale * (divisor == 0.0 ? entry.normalZ : portable::Expm1(shape * entry.normalZ) / divisor);
  return static_cast<float>(fromMedian + shapes.medianZ);
}

}  // namespace

double StandardisedLogNormalAt(double shape, double normalZ) {
  if (std::fabs(shape) < 1e-9) return normalZ;
  if (shape < 0.0) return -StandardisedLogNormalAt(-shape, -normalZ);
  const double e = portable::Exp(shape * shape);
  return (portable::Exp(shape * normalZ) - std::sqrt(e)) / std::sqrt((e - 1.0) * e);
}

float SkewedZ(const PercentileEntry& entry, int sexCode, const Measurement& dimension, float maleShare,
              int column) {
  const std::optional<PopulationSkew> own = dimension.PopulationSkewWeightAt(column);
  if (own && own->kind == PopulationSkew::Kind::kShapes) return ShapesZ(entry, *own);
  if (own && own->lower != own->upper) return TwoTailZ(entry, sexCode, *own, maleShare);
  const float wM = own ? own->upper : dimension.maleSkewWeight;
  const float wF = own ? own->upper : dimension.femaleSkewWeight;
  switch (sexCode) {
    case kSexMale:
      return (1.0f - wM) * entry.normalZ + wM * entry.maleSkewZ;
    case kSexFemale:
      return (1.0f - wF) * entry.normalZ + wF * entry.femaleSkewZ;
    case kSexMixed: {
      const float a = wM * maleShare;
      const float b = wF * (1.0f - maleShare);
      const float sum = a + b;
      return (1.0f - sum) * entry.normalZ + a * entry.maleSkewZ + b * entry.femaleSkewZ;
    }
    default:
      return entry.normalZ;
  }
}

float ZAtPercentile(float percentile, int sexCode, const Measurement& dimension, float maleShare,
                    int column) {
  const std::optional<PercentileEntry> entry = PercentileTable::Process().EntryAt(percentile);
  return entry ? SkewedZ(*entry, sexCode, dimension, maleShare, column) : 0.0f;
}

float PercentileAtZ(float z, int sexCode, const Measurement& dimension, float maleShare, int column) {
  const auto& rows = PercentileTable::Process().Rows();
  if (rows.empty()) return 0.0f;
  float result = 0.0f;
  const double roundedZ = RoundToThousandths(z);
  for (const auto& [key, entry] : rows) {
    if (roundedZ < RoundToThousandths(SkewedZ(entry, sexCode, dimension, maleShare, column))) break;
    result = key;
  }
  if (SkewedZ(rows.front().second, sexCode, dimension, maleShare, column) > z) result = 0.0f;
  if (SkewedZ(rows.back().second, sexCode, dimension, maleShare, column) < z) result = 100.0f;
  return result;
}

int CountTabulatedUpTo(float percentile) {
  const auto& rows = PercentileTable::Process().Rows();
  int count = 0;
  for (const auto& row : rows) {
    if (row.first > percentile) break;
    ++count;
  }
  return count;
}

float TabulatedPercentileAt(int position) {
  const auto& rows = PercentileTable::Process().Rows();
  if (rows.empty()) return 0.0f;
  const auto index =
      std::clamp<std::size_t>(position < 0 ? 0 : static_cast<std::size_t>(position), 0, rows.size() - 1);
  return rows[index].first;
}

float SnapToTabulated(float percentile) {
  const auto& rows = PercentileTable::Process().Rows();
  if (rows.empty()) return percentile;
  auto at = std::lower_bound(rows.begin(), rows.end(), percentile, KeyLess);
  return at == rows.end() ? rows.back().first : at->first;
}

std::optional<float> ValueAtPercentile(const Population& population, const Measurement& dimension,
                                       float percentile) {
  const float mean = dimension.MeanAt(population.column);
  if (mean == 0.0f) return std::nullopt;
  const float sd = dimension.SdAt(population.column);
  return mean + sd * ZAtPercentile(percentile, population.sexCode, dimension, population.MaleShare(),
                                   population.column);
}

float PercentileOfValueUnchecked(const Population& population, const Measurement& dimension, float value) {
  const float mean = dimension.MeanAt(population.column);
  const float sd = dimension.SdAt(population.column);
  if (!(sd > 0.0f)) {
    // Everybody measures the mean: below it nobody, above it everybody.
    if (value < mean) return 0.0f;
    if (value > mean) return 100.0f;
    return 50.0f;
  }
  return PercentileAtZ((value - mean) / sd, population.sexCode, dimension, population.MaleShare(),
                       population.column);
}

float PercentileOfValue(const Population& population, const Measurement& dimension, float value) {
  if (dimension.MeanAt(population.column) == 0.0f) return 0.0f;
  return PercentileOfValueUnchecked(population, dimension, value);
}

std::optional<double> ContinuousPercentileOfValue(const Population& population, const Measurement& dimension,
                                                  float value) {
  const float mean = dimension.MeanAt(population.column);
  if (mean == 0.0f) return std::nullopt;
  const auto& rows = PercentileTable::Process().Rows();
  if (rows.empty()) return std::nullopt;
  const float sd = dimension.SdAt(population.column);
  double low = rows.front().first;
  double high = rows.back().first;
  if (!(sd > 0.0f)) return value < mean ? low : value > mean ? high : 50.0;
  const double z = (static_cast<double>(value) - mean) / sd;
  const auto zAt = [&](double percentile) {
    return static_cast<double>(ZAtPercentile(static_cast<float>(percentile), population.sexCode, dimension,
                                             population.MaleShare(), population.column));
  };
  if (z <= zAt(low)) return low;
  if (z >= zAt(high)) return high;
  // The interpolated z rises with the percentile: bisection in log-odds, where the table interpolates.
  for (int i = 0; i < 60; ++i) {
    const double lowOdds = portable::Log(low / (100.0 - low));
    const double highOdds = portable::Log(high / (100.0 - high));
    const double middleOdds = 0.5 * (lowOdds + highOdds);
    const double middle = 100.0 / (1.0 + portable::Exp(-middleOdds));
    if (middle <= low || middle >= high) break;
    (zAt(middle) < z ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

}  // namespace quendalrix
