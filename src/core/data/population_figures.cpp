#include "core/data/population_figures.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/people_data.h"

namespace quendalrix {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

bool ParseFinite(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  const auto result = ReadReal(text.data(), end, value);
  return result.error == std::errc() && result.end == end && std::isfinite(value);
}

bool ParseCount(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && value > 0;
}

// Calls take(column, dimension key, figures) for every well-formed line of the file with the number of
// figures given.
template <typename Take>
void ReadLines(const PeopleData& data, const std::string& file, std::size_t figureCount, Take take) {
  std::ifstream in(data.DataFolder() + file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 3 + figureCount) continue;
    const Population* population = data.FindPopulation(fields[0], fields[1]);
    if (population == nullptr || AsComposite(*population) != nullptr) continue;
    take(population->column, Lower(fields[2]), std::vector<std::string>(fields.begin() + 3, fields.end()));
  }
}

}  // namespace

void PopulationFigures::Read(const PeopleData& data) {
  ReadLines(data, data.Infants() ? kInfantSkewFile : kAdultSkewFile, 1,
            [&](int column, const std::string& key, const std::vector<std::string>& figures) {
              float weight = 0.0f;
              if (ParseFinite(figures[0], weight) && std::fabs(weight) <= kPopulationSkewWeightLimit)
                skew_[key].push_back({column, weight});
            });
  ReadLines(data, data.Infants() ? kInfantSampleFile : kAdultSampleFile, 4,
            [&](int column, const std::string& key, const std::vector<std::string>& figures) {
              SampleFigures sample;
              if (ParseCount(figures[0], sample.count) && ParseFinite(figures[1], sample.effectiveCount) &&
                  ParseFinite(figures[2], sample.standardErrorP5) &&
                  ParseFinite(figures[3], sample.standardErrorP95) && sample.effectiveCount > 0.0f &&
                  sample.standardErrorP5 >= 0.0f && sample.standardErrorP95 >= 0.0f) {
                sample_[key].push_back({column, sample});
              }
            });
}

void PopulationFigures::Apply(Measurement& dimension, int populationCount) const {
  const std::string key = Lower(dimension.name);
  const std::size_t columns = populationCount > 0 ? static_cast<std::size_t>(populationCount) : 0;
  dimension.populationSkewWeights.clear();
  dimension.samples.clear();
  if (const auto found = skew_.find(key); found != skew_.end()) {
    dimension.populationSkewWeights.assign(columns, std::numeric_limits<float>::quiet_NaN());
    for (const auto& [column, weight] : found->second) {
      if (static_cast<std::size_t>(column) < columns) dimension.populationSkewWeights[column] = weight;
    }
  }
  if (const auto found = sample_.find(key); found != sample_.end()) {
    dimension.samples.assign(columns, SampleFigures{});
    for (const auto& [column, sample] : found->second) {
      if (static_cast<std::size_t>(column) < columns) dimension.samples[column] = sample;
    }
  }
}

}  // namespace quendalrix
