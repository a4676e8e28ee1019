#include "core/data/population.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/base/engine_error.h"
#include "core/base/folders.h"
#include "core/base/ignore_case.h"
#include "core/data/measurement.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"

namespace quendalrix {

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool ContainsAny(const std::string& text, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return Contains(text, part); });
}

// The composite search stops after this many percentile evaluations.
constexpr int kMaxSearchIterations = 50;

float SearchTolerance(float percentile, ToleranceMode mode) {
  if (mode == ToleranceMode::Fixed) return 0.1f;
  if (percentile < 0.1f || percentile > 99.9f) return 0.001f;
  if (percentile < 1.0f || percentile > 99.0f) return 0.01f;
  return 0.1f;
}

}  // namespace

float Population::MaleShare() const {
  if (sexCode == kSexMale) return 1.0f;
  if (sexCode == kSexFemale) return 0.0f;
  return 0.5f;
}

void Population::SetInfant(bool infant) {
  isInfant = infant;
  if (infant) isChild = true;
}

bool PopulationLess(const Population& a, const Population& b) {
  if (a.name != b.name) return a.name < b.name;
  return a.ordinal < b.ordinal;
}

bool SamePopulation(const Population& a, const Population& b) {
  return a.name == b.name && a.ordinal == b.ordinal;
}

bool IsInfantName(const std::string& name) { return ContainsAny(name, {"INFANT", "Infant", "infant"}); }

bool IsChildName(const std::string& name) {
  return ContainsAny(name, {"BOY", "Boy", "boy", "GIRL", "Girl", "girl", "INFANT", "Infant", "infant"});
}

int SexCodeFromName(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (Contains(upper, "MALE") && !Contains(upper, "FEMALE")) return kSexMale;
  if (Contains(upper, "BOY") || Contains(upper, "YOUNG")) return kSexMale;
  if (Contains(upper, "FEMALE") || Contains(upper, "GIRL")) return kSexFemale;
  return kSexMixed;
}

Population& MultiPop::Group() const {
  if (population == nullptr)
    throw EngineError("Population not set for composite.\n\nTry a new settings file");
  return *population;
}

MultiplePopulation::MultiplePopulation(const std::string& groupName, PeopleData& dataSet) : data_(&dataSet) {
  name = groupName;
  constituents_.reserve(kMaxConstituents);
}

float MultiplePopulation::MaleShare() const {
  float share = 0.0f;
  for (const MultiPop& constituent : constituents_) {
    share += constituent.Group().MaleShare() * static_cast<float>(constituent.proportion) * 0.01f;
  }
  return share;
}

void MultiplePopulation::AddConstituent(const std::string& populationName, const std::string& ageLabel,
                                        int proportion) {
  MultiPop entry{populationName, ageLabel, proportion, nullptr};

  // Only measured populations can be constituents: a composite found here could contain itself.
  const auto& list = data_->Populations();
  auto measured = [](const auto& p) { return AsComposite(*p) == nullptr; };
  auto named = std::find_if(list.begin(), list.end(), [&](const auto& p) {
    return measured(p) && EqualIgnoringCase(p->name, populationName);
  });
  auto aged = std::find_if(named, list.end(),
                           [&](const auto& p) { return measured(p) && EqualIgnoringCase(p->age, ageLabel); });
  if (aged == list.end() || !EqualIgnoringCase((*aged)->name, populationName)) {
    throw EngineError(
        "Composite population lookup failed!/nTry deleting this User Group, or reinstalling Quendalrix");
  }
  entry.population = aged->get();

  std::erase(constituents_, entry);
  constituents_.push_back(entry);
  RecomputeProperties();
}

void MultiplePopulation::RemoveConstituents() {
  constituents_.clear();
  // The properties of a group that was just created; the refill recomputes them.
  sexCode = kSexMixed;
  isChild = false;
  isInfant = false;
}

void MultiplePopulation::RecomputeProperties() {
  if (constituents_.empty()) return;
  const Population& first = constituents_.front().Group();
  int commonSex = first.sexCode;
  bool allChildren = true;
  bool allInfants = true;
  for (const MultiPop& constituent : constituents_) {
    const Population& group = constituent.Group();
    if (group.sexCode != commonSex) commonSex = kSexMixed;
    allChildren = allChildren && group.isChild;
    allInfants = allInfants && group.isInfant;
  }
  sexCode = commonSex;
  isChild = allChildren;
  isInfant = false;
  SetInfant(allInfants);
}

const MultiplePopulation* AsComposite(const Population& group) {
  return dynamic_cast<const MultiplePopulation*>(&group);
}

bool IsDimensionAvailable(const Measurement& dimension, const Population& group) {
  const MultiplePopulation* composite = AsComposite(group);
  if (composite == nullptr) return dimension.IsAvailableFor(group.column);
  return std::all_of(composite->Constituents().begin(), composite->Constituents().end(),
                     [&](const MultiPop& c) { return dimension.IsAvailableFor(c.Group().column); });
}

std::optional<float> GroupValueAtPercentile(const Population& group, const Measurement& dimension,
                                            float percentile, ToleranceMode mode) {
  const MultiplePopulation* composite = AsComposite(group);
  if (composite == nullptr) return ValueAtPercentile(group, dimension, percentile);

  const auto& constituents = composite->Constituents();
  if (constituents.empty()) return std::nullopt;
  const std::optional<float> median = ValueAtPercentile(constituents.front().Group(), dimension, 50.0f);
  if (!median) return std::nullopt;
  const float step = 0.1f * *median;
  const float width = 0.001f * *median;
  const float tolerance = SearchTolerance(percentile, mode);

  // Start at the proportion-weighted mean of the constituents' values.
  float x = 0.0f;
  for (const MultiPop& c : constituents) {
    const std::optional<float> value = ValueAtPercentile(c.Group(), dimension, percentile);
    if (!value) return std::nullopt;
    x += static_cast<float>(c.proportion) * *value * 0.01f;
  }

  float lower = 0.0f;
  float upper = 10000.0f;
  bool lowerFound = false;
  bool upperFound = false;
  for (int iteration = 1;; ++iteration) {
    float reached = 0.0f;
    for (const MultiPop& c : constituents) {
      reached +=
          static_cast<float>(c.proportion) * PercentileOfValueUnchecked(c.Group(), dimension, x) * 0.01f;
    }
    if (std::fabs(percentile - reached) <= tolerance || upper - lower <= width ||
        iteration >= kMaxSearchIterations) {
      return x;
    }
    if (percentile < reached && (!upperFound || x < upper)) {
      upper = x;
      upperFound = true;
    }
    if (percentile > reached && (!lowerFound || x > lower)) {
      lower = x;
      lowerFound = true;
    }
    if (!lowerFound) {
      x -= step;
    } else if (!upperFound) {
      x += step;
    } else {
      x = (lower + upper) * 0.5f;
    }
  }
}

float GroupPercentileOfValue(const Population& group, const Measurement& dimension, float value) {
  const MultiplePopulation* composite = AsComposite(group);
  if (composite == nullptr) return PercentileOfValue(group, dimension, value);
  float percentile = 0.0f;
  for (const MultiPop& c : composite->Constituents()) {
    percentile +=
        static_cast<float>(c.proportion) * GroupPercentileOfValue(c.Group(), dimension, value) * 0.01f;
  }
  return percentile;
}

std::string DefaultCorrelationFile(const Population& group) {
  if (group.correlationFile != kDefaultCorrelationFile) return group.correlationFile;
  std::string file;
  if (!group.isChild) {
    file = group.sexCode == kSexFemale ? "female.cor" : "male.cor";
  } else if (group.isInfant) {
    file = "inf" + group.name.substr(0, group.name.find(' ')) + ".cor";
  } else {
    file = "child.cor";
  }
  // A composite's name need not start like a measured group's, so the rule can name a table that does not
  // exist; it then gets the table the User Definition dialog would offer it.
  if (const MultiplePopulation* composite = AsComposite(group); composite != nullptr) {
    const std::string& folder = composite->Data().DataFolder();
    if (!FileExists(folder + file)) {
      const std::string offered = TableOfDescription(folder, DefaultTableDescription(group));
      if (offered != kDefaultCorrelationFile) return offered;
    }
  }
  return file;
}

std::string DefaultTableDescription(const Population& group) {
  if (group.isInfant) {
    std::string age;
    if (const MultiplePopulation* composite = AsComposite(group);
        composite != nullptr && !composite->Constituents().empty()) {
      age = composite->Constituents().front().age;
    } else if (composite == nullptr) {
      age = group.age;
    }
    return "Infants " + age.substr(0, age.find(' ')) + " months";
  }
  if (group.isChild) return "Child average";
  if (group.sexCode == kSexMale) return "Male Adults";
  if (group.sexCode == kSexFemale) return "Female Adults";
  return "Mixed Adults";
}

}  // namespace quendalrix
