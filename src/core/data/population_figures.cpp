#include "core/data/population_figures.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>

#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"

namespace quendalrix {

namespace {

// The files hold a few thousand short lines; anything far larger is not ours.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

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
  return !text.empty() && result.error == std::errc() && result.end == end && std::isfinite(value);
}

bool ParseCount(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end && value >= 0;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One well-formed line of a side file: its population's column and the dimension's lower-case name.
struct SideLine {
  const Population* population = nullptr;
  std::string dimension;
  std::vector<std::string> figures;
};

// Reads a side file of the data folder line by line. The first line must be one of the headings (its index
// in `headings` goes to `format`); each further line goes to take(), which returns the fault of the line or
// an empty text. Returns the first fault as "FILE, line N: ...", or empty; a missing file is no fault.
template <typename Take>
std::string ReadSideFile(const PeopleData& data, const std::string& file,
                         const std::vector<std::pair<std::string, std::size_t>>& headings, bool& present,
                         Take take) {
  present = false;
  std::ifstream in(data.DataFolder() + file, std::ios::binary);
  if (!in) return {};
  present = true;
  // Read in pieces up to one byte past the limit, so that a small file costs what it holds, not the limit.
  std::string text;
  char piece[64 * 1024];
  while (text.size() <= kMaxFileSize && in.read(piece, sizeof piece).gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() > kMaxFileSize) return file + " is larger than a side file of a data set can be";
  if (text.empty()) return file + " is empty";

  std::set<std::string> dimensions;
  for (const auto& dimension : data.Dimensions()) {
    if (dimension.get() != &data.NotFound()) dimensions.insert(Lower(dimension->name));
  }
  std::set<std::pair<int, std::string>> seen;
  std::size_t figureCount = 0;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = file + ", line " + std::to_string(lineNumber) + ": ";
    if (lineNumber == 1) {
      for (std::size_t i = 0; i < headings.size() && figureCount == 0; ++i) {
        if (line + "\n" == headings[i].first) figureCount = headings[i].second;
      }
      if (figureCount == 0)
        return where + "not the heading of this file (" +
               Quoted(headings.back().first.substr(0, headings.back().first.size() - 1)) + ")";
      take.format = figureCount;
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    if (line.find('\0') != std::string::npos) return where + "holds a zero byte";
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 3 + figureCount) {
      return where + "has " + std::to_string(fields.size()) + " fields separated by tabs, not " +
             std::to_string(3 + figureCount);
    }
    SideLine side;
    side.population = data.FindPopulation(fields[0], fields[1]);
    if (side.population == nullptr || AsComposite(*side.population) != nullptr)
      return where + "the group " + Quoted(fields[0] + " " + fields[1]) + " is not in the data set";
    side.dimension = Lower(fields[2]);
    if (dimensions.count(side.dimension) == 0)
      return where + "the dimension " + Quoted(fields[2]) + " is not in the data set";
    if (!seen.insert({side.population->column, side.dimension}).second)
      return where + Quoted(fields[0] + " " + fields[1]) + " and " + Quoted(fields[2]) + " appear twice";
    side.figures.assign(fields.begin() + 3, fields.end());
    if (std::string fault = take(side); !fault.empty()) return where + fault;
  }
  return {};
}

// Whether the blend of a population's weights never falls from one tabulated percentile to the next: the
// conversion from a measurement to a percentile needs it to rise.
bool BlendRises(const PopulationSkew& weights, const Population& population) {
  Measurement model;
  model.populationSkewWeights = {weights};
  const float share = population.MaleShare();
  float previous = -INFINITY;
  for (const auto& [key, entry] : PercentileTable::Process().Rows()) {
    const float z = SkewedZ(entry, population.sexCode, model, share, 0);
    if (z < previous) return false;
    previous = z;
  }
  return true;
}

struct SkewTake {
  std::size_t format = 0;
  std::map<std::string, std::vector<std::pair<int, PopulationSkew>>>* skew_ = nullptr;

  std::string operator()(const SideLine& line) const {
    float figures[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const char* names[5] = {"lower skew shape", "upper skew shape", "median z", "lower scale", "upper scale"};
    if (format == 1) names[0] = "skew weight";
    if (format == 2) names[0] = "lower skew weight", names[1] = "upper skew weight";
    for (std::size_t i = 0; i < format; ++i) {
      const std::string name = names[i];
      if (!ParseFinite(line.figures[i], figures[i]))
        return "the " + name + " " + Quoted(line.figures[i]) + " is not a number";
      const float low = i < 2 ? -kPopulationSkewWeightLimit : i == 2 ? -kMedianZLimit : kSmallestTailScale;
      const float high = i < 2 ? kPopulationSkewWeightLimit : i == 2 ? kMedianZLimit : kLargestTailScale;
      if (figures[i] < low || figures[i] > high)
        return "the " + name + " " + line.figures[i] + " is outside " + GeneralText(low) + " to " +
               GeneralText(high);
    }
    PopulationSkew skew =
        format >= 3   ? PopulationSkew::Shapes(figures[0], figures[1], figures[2],
                                             format == 5 ? figures[3] : 1.0f, format == 5 ? figures[4] : 1.0f)
        : format == 2 ? PopulationSkew::Weights(figures[0], figures[1])
                      : PopulationSkew::Weights(figures[0], figures[0]);
    // Shapes rise everywhere; weights may fold a tail back.
    if (format < 3 && !BlendRises(skew, *line.population))
      return "the skew weights would fold a tail of the distribution";
    (*skew_)[line.dimension].push_back({line.population->column, skew});
    return {};
  }
};

struct SampleTake {
  std::size_t format = 0;
  std::map<std::string, std::vector<std::pair<int, SampleFigures>>>* sample = nullptr;

  std::string operator()(const SideLine& line) const {
    const std::vector<std::string>& f = line.figures;
    SampleFigures figures;
    if (!ParseCount(f[0], figures.count)) return "n " + Quoted(f[0]) + " is not a whole number of 0 or more";
    if (format == 5) figures.source = f[4];
    if (figures.count == 0) {
      // A figure with no sample of its own says where it comes from, and carries no errors.
      if (format != 5 || figures.source.empty()) return "a line with n 0 must name its source";
      if (f[1] != "0" || f[2] != kNoStandardError || f[3] != kNoStandardError)
        return "a line with n 0 has effective n 0 and standard errors \"-\"";
      (*sample)[line.dimension].push_back({line.population->column, figures});
      return {};
    }
    if (!ParseFinite(f[1], figures.effectiveCount) || !(figures.effectiveCount > 0.0f) ||
        figures.effectiveCount > static_cast<float>(figures.count) + 0.05f) {
      return "the effective n " + Quoted(f[1]) + " is not a number above 0 and at most n";
    }
    float* errors[2] = {&figures.standardErrorP5, &figures.standardErrorP95};
    for (int i = 0; i < 2; ++i) {
      if (!ParseFinite(f[2 + i], *errors[i]) || *errors[i] < 0.0f)
        return std::string("the standard error of P") + (i == 0 ? "5 " : "95 ") + Quoted(f[2 + i]) +
               " is not a number of 0 or more";
    }
    (*sample)[line.dimension].push_back({line.population->column, figures});
    return {};
  }
};

}  // namespace

std::string PopulationFigures::ReadSkew(const PeopleData& data, const std::string& file) {
  bool present = false;
  std::string fault = ReadSideFile(data, file,
                                   {{kPopulationSkewHeading, 1},
                                    {kTwoTailSkewHeading, 2},
                                    {kTailShapesHeading, 3},
                                    {kScaledTailShapesHeading, 5}},
                                   present, SkewTake{0, &skew_});
  if (present && fault.empty()) filesRead_.push_back(file);
  return fault;
}

std::string PopulationFigures::ReadSample(const PeopleData& data, const std::string& file) {
  bool present = false;
  std::string fault = ReadSideFile(data, file, {{kSampleHeading, 4}, {kSourcedSampleHeading, 5}}, present,
                                   SampleTake{0, &sample_});
  if (present && fault.empty()) filesRead_.push_back(file);
  return fault;
}

std::string PopulationFigures::Read(const PeopleData& data) {
  skew_.clear();
  sample_.clear();
  filesRead_.clear();
  std::string fault = ReadSkew(data, data.Infants() ? kInfantSkewFile : kAdultSkewFile);
  if (fault.empty()) fault = ReadSample(data, data.Infants() ? kInfantSampleFile : kAdultSampleFile);
  if (!fault.empty()) {
    // Nothing of a damaged file is used.
    skew_.clear();
    sample_.clear();
  }
  return fault;
}

void PopulationFigures::Apply(Measurement& dimension, int populationCount) const {
  const std::string key = Lower(dimension.name);
  const std::size_t columns = populationCount > 0 ? static_cast<std::size_t>(populationCount) : 0;
  dimension.populationSkewWeights.clear();
  dimension.samples.clear();
  if (const auto found = skew_.find(key); found != skew_.end()) {
    dimension.populationSkewWeights.assign(columns, std::nullopt);
    for (const auto& [column, weights] : found->second) {
      if (static_cast<std::size_t>(column) < columns) dimension.populationSkewWeights[column] = weights;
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
