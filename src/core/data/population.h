#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quendalrix {

class PeopleData;
struct Measurement;

inline constexpr int kSexMale = 0;
inline constexpr int kSexFemale = 1;
inline constexpr int kSexMixed = 2;

// The correlation file text of a population that uses the table its kind implies.
inline constexpr const char* kDefaultCorrelationFile = "Default";

// A User Group: one measured population at one age band, or (as MultiplePopulation) a composite.
class Population {
 public:
  Population() = default;
  Population(const Population&) = delete;
  Population& operator=(const Population&) = delete;
  virtual ~Population() = default;

  // The share of men in the group, between 0 and 1.
  virtual float MaleShare() const;

  // Setting the infant flag sets the child flag too.
  void SetInfant(bool infant);

  std::string name;
  std::string age;
  int ordinal = 0;
  bool isChild = false;
  int sexCode = kSexMixed;
  bool isInfant = false;
  int column = 0;
  std::string correlationFile = kDefaultCorrelationFile;
};

// Groups are ordered by name (byte-wise) and then by ordinal; equal when both are equal.
bool PopulationLess(const Population& a, const Population& b);
bool SamePopulation(const Population& a, const Population& b);

// The properties a measured population's name implies.
bool IsInfantName(const std::string& name);
bool IsChildName(const std::string& name);
int SexCodeFromName(const std::string& name);

// One constituent of a composite User Group.
struct MultiPop {
  std::string name;
  std::string age;
  int proportion = 0;  // percent of the User Group
  Population* population = nullptr;

  // The measured population; raises an error when it was never found.
  Population& Group() const;

  friend bool operator==(const MultiPop& a, const MultiPop& b) { return a.name == b.name && a.age == b.age; }
};

inline constexpr int kMaxConstituents = 8;

// A composite User Group: proportions of up to eight measured populations of one data set.
class MultiplePopulation : public Population {
 public:
  MultiplePopulation(const std::string& groupName, PeopleData& dataSet);

  float MaleShare() const override;

  // Adds (or replaces) the constituent of that name and age; raises an error when no such population exists.
  void AddConstituent(const std::string& populationName, const std::string& ageLabel, int proportion);
  // Empties the group before it is defined again; the object itself stays, so references to it hold.
  void RemoveConstituents();

  const std::vector<MultiPop>& Constituents() const { return constituents_; }
  PeopleData& Data() const { return *data_; }

 private:
  void RecomputeProperties();

  std::vector<MultiPop> constituents_;
  PeopleData* data_;
};

// The composite behind a group, or null for a measured population.
const MultiplePopulation* AsComposite(const Population& group);

enum class ToleranceMode {
  Graded,  // finer near the tails: the Measurements FROM percentiles answer
  Fixed,   // 0.1 everywhere: the Connected dimension answer
};

// Whether the group has data for the dimension (every constituent, for a composite).
bool IsDimensionAvailable(const Measurement& dimension, const Population& group);
// The measurement at a tabulated percentile; nothing when a population needed has no data.
std::optional<float> GroupValueAtPercentile(const Population& group, const Measurement& dimension,
                                            float percentile, ToleranceMode mode);
// The percentile of a measurement in the group.
float GroupPercentileOfValue(const Population& group, const Measurement& dimension, float value);
// The correlation table file the group uses when none is assigned: by the rule of its kind, or, for a
// composite whose rule names a missing file, the table the User Definition dialog would offer it.
std::string DefaultCorrelationFile(const Population& group);

// The description the dialog looks for when the group's own table is not in the list: "Infants <age> months"
// (the first constituent's age up to its first space) for infants, "Child average" for other children, and
// "Male Adults", "Female Adults" or "Mixed Adults" by the group's sex code.
std::string DefaultTableDescription(const Population& group);

}  // namespace quendalrix
