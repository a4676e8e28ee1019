#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/measurement.h"

namespace quendalrix::data_compiler {

// The surveys a population's figures come from; Published means typed in from a report (no microdata).
enum class Survey { Ansur2, Ansur1988, Nhanes, Published };

// One dimension of a data set as the readable catalogue describes it.
struct DimensionSpec {
  std::string name;
  std::array<std::string, 3> sourceColumns;  // ANSUR II, ANSUR 1988, NHANES; empty where the survey lacks it
  int slump = 0;
  std::array<std::string, kAdjustmentCount> adjustments;
  std::string notes;

  const std::string& ColumnFor(Survey survey) const;
};

struct Catalogue {
  std::array<std::string, kAdjustmentCount> captions;
  std::vector<DimensionSpec> dimensions;

  // -1 when the name is not in the catalogue.
  int Find(const std::string& name) const;
};

enum class SexFilter { Male, Female, Both };

// One population column of a data set: who it takes from which survey.
struct PopulationSpec {
  std::string name;
  std::string age;
  Survey survey = Survey::Published;
  SexFilter sex = SexFilter::Both;
  bool ageInMonths = false;
  int ageFrom = 0;  // inclusive, in the age unit
  int ageTo = 0;
  // The NHANES cycles it takes, as indices from 0 for 2003-2004; all cycles unless the recipe names years.
  int firstCycle = 0;
  int lastCycle = 1000;
  std::string correlationTable;  // file name without ".cor"; empty for the table the name implies
  bool stratum = false;          // a stratum of its correlation table (an all-ages band is not)

  // The file name of the table the program uses for this population.
  std::string TableFile() const;
  bool Contains(int sex, double ageYears, double ageMonths) const;
};

struct TableSpec {
  std::string file;
  std::string description;
  std::string recipe;  // "strata", "average <a> <b>" or "all strata"
};

// The readable sources; every reader throws std::runtime_error naming the file and the fault.
Catalogue ReadCatalogue(const std::string& path);
std::vector<PopulationSpec> ReadPopulations(const std::string& path);
std::vector<TableSpec> ReadTables(const std::string& path);

std::string SurveyKey(Survey survey);
// The readable name of a survey as the notes and the report give it; the civilian survey's with the years
// given, or all its years.
std::string SurveyTitle(Survey survey, const std::string& years = "");

// The file names the data folder holds.
inline constexpr const char* kAdultCatalogueFile = "adult_dimensions.csv";
inline constexpr const char* kInfantCatalogueFile = "infant_dimensions.csv";
inline constexpr const char* kAdultPopulationsFile = "adult_populations.csv";
inline constexpr const char* kInfantPopulationsFile = "infant_populations.csv";
inline constexpr const char* kAdultStatisticsFile = "adult_statistics.csv";
inline constexpr const char* kInfantStatisticsFile = "infant_statistics.csv";
inline constexpr const char* kPublishedStatisticsFile = "published_statistics.csv";
inline constexpr const char* kSkewWeightsFile = "skew_weights.csv";
inline constexpr const char* kPercentilesFile = "percentiles.csv";
inline constexpr const char* kTablesFile = "correlation_tables.csv";
inline constexpr const char* kCorrelationFolder = "correlation";
inline constexpr const char* kDefaultsFile = "defaults.txt";
inline constexpr const char* kVersionFile = "VERSION";
inline constexpr const char* kQualityFile = "QUALITY.md";
inline constexpr const char* kExcludedFile = "excluded_values.csv";
// The screening's review list: every value left out and every extreme kept, with the reason.
inline constexpr const char* kScreeningReviewFile = "screening_review.csv";
inline constexpr const char* kSurveyYearsFile = "survey_years.csv";
inline constexpr const char* kTableListFile = "correlat.dat";

}  // namespace quendalrix::data_compiler
