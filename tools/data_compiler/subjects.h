#pragma once

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "data_compiler/recipe.h"

namespace quendalrix::data_compiler {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
inline bool IsPresent(double value) { return value == value; }

// One measured person, with the values of one data set's dimensions in stored units (mm, kg).
struct Subject {
  Survey survey = Survey::Published;
  std::string id;  // the survey's own subject number, for the list of screened-out values
  int sex = 0;     // 0 male, 1 female
  double ageYears = kMissing;
  double ageMonths = kMissing;
  double weight = 1.0;  // survey weight
  bool pregnant = false;
  int cycle = 0;  // NHANES cycle, 0 for the oldest file; 0 for the military surveys
  // The NHANES design: stratum (made unique over the cycles) and PSU; -1 where the survey has no design.
  int designStratum = -1;
  int designUnit = -1;
  std::vector<double> values;  // per catalogue dimension; kMissing where not measured or dropped
};

// Every person of the surveys the catalogue draws on, read from the raw folder (with a trailing separator).
struct SubjectSet {
  std::vector<Subject> subjects;
  // Per catalogue dimension, the NHANES cycles whose files carry its column.
  std::vector<std::set<int>> nhanesCycles;
  int nhanesCycleCount = 0;
  // Per catalogue dimension: pregnancy changes it, so pregnant women are left out of it.
  std::vector<bool> pregnancyAffected;
};

// Throws std::runtime_error naming the file and the fault.
SubjectSet LoadSubjects(const std::string& rawFolder, const Catalogue& catalogue);

// The NHANES cycle files, oldest first.
const std::vector<std::string>& NhanesCycleFiles();

}  // namespace quendalrix::data_compiler
