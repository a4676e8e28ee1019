// The civilian groups of 2015-2018, read, weighted and screened by the compiler's own code, against the
// height and weight figures NCHS published for the same records (the table and its source are in
// nchs_2015_2018_reference.csv beside this file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "core/base/folders.h"
#include "data_compiler/csv_table.h"
#include "data_compiler/numerics.h"
#include "data_compiler/recipe.h"
#include "data_compiler/subjects.h"
#include "raw_surveys.h"

namespace quendalrix::data_compiler {
namespace {

namespace fs = std::filesystem;

const fs::path kSource(QUENDALRIX_SOURCE_DIR);

// The reference file without its comment lines, which carry the citation.
CsvTable ReadReference() {
  const fs::path path = kSource / "tests" / "tools" / "data_compiler" / "nchs_2015_2018_reference.csv";
  std::istringstream lines(ReadTextFile(path.string()));
  std::string text, line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] != '#') text += line + "\n";
  }
  return CsvTable::Parse(text, path.string());
}

// The adult catalogue cut to the two dimensions NCHS tabulates, so that their columns come from the recipe.
Catalogue HeightAndWeight() {
  const Catalogue full = ReadCatalogue((kSource / "data" / kAdultCatalogueFile).string());
  Catalogue catalogue;
  catalogue.captions = full.captions;
  for (const auto& dimension : full.dimensions) {
    if (dimension.name == "Stature" || dimension.name == kWeightDimensionName)
      catalogue.dimensions.push_back(dimension);
  }
  return catalogue;
}

// The subject numbers whose value of a dimension the committed screening left out.
std::set<std::string> Screened(const std::string& dimension) {
  const CsvTable table = CsvTable::Read((kSource / "data" / kExcludedFile).string());
  const int survey = table.Column("survey");
  const int subject = table.Column("subject");
  const int name = table.Column("dimension");
  std::set<std::string> ids;
  for (const auto& row : table.Rows()) {
    if (row[survey] == SurveyKey(Survey::Nhanes) && row[name] == dimension) ids.insert(row[subject]);
  }
  return ids;
}

int CycleOf(const std::string& file) {
  const auto& files = NhanesCycleFiles();
  return static_cast<int>(std::find(files.begin(), files.end(), file) - files.begin());
}

// Stored units (mm, kg) per unit of a published figure.
double StoredPerUnit(const std::string& unit) {
  if (unit == "kg") return 1.0;
  if (unit == "cm") return 10.0;
  if (unit == "in") return 25.4;
  ADD_FAILURE() << "unknown unit " << unit;
  return 1.0;
}

// Means must agree within the rounding of the published figure (one decimal). The report's percentile
// estimator is not the compiler's (which reads straight lines between the midpoints of each value's weight
// share), and on the same records the two differ by up to 0.14 of the percentile's standard error beyond
// the rounding (0.4 kg at the 95th percentile of weight, men 30-39; 0.2 cm at the 90th of stature, men
// 70-79), so percentiles get a quarter of a standard error beyond the rounding. The faults this is for move
// the figures further: all cycles instead of the latest two, unweighted records, pregnant women left in
// the weights, a band one year off, a wrong unit.
constexpr double kPercentileAllowanceInStandardErrors = 0.25;

TEST(NchsReference, LatestCivilianCyclesReproduceThePublishedHeightAndWeightFigures) {
  const fs::path raw = RawSurveys();
  if (!fs::exists(raw / "nhanes")) GTEST_SKIP() << "raw survey data not present at " << raw;
  const Catalogue catalogue = HeightAndWeight();
  ASSERT_EQ(catalogue.dimensions.size(), 2u);
  const SubjectSet set = LoadSubjects(WithTrailingSeparator(raw.string()), catalogue);

  PopulationSpec latest;
  latest.survey = Survey::Nhanes;
  latest.firstCycle = CycleOf("2015-2016.csv");
  latest.lastCycle = CycleOf("2017-2018.csv");
  ASSERT_EQ(latest.lastCycle, latest.firstCycle + 1);

  const CsvTable reference = ReadReference();
  const int sex = reference.Column("sex");
  const int from = reference.Column("from");
  const int to = reference.Column("to");
  const int dimensionColumn = reference.Column("dimension");
  const int statistic = reference.Column("statistic");
  const int value = reference.Column("value");
  const int unit = reference.Column("unit");
  const int table = reference.Column("table");
  ASSERT_FALSE(reference.Rows().empty());

  for (const auto& row : reference.Rows()) {
    const std::string label = row[sex] + " " + row[from] + "-" + row[to] + " " + row[dimensionColumn] + " " +
                              row[statistic] + " (table " + row[table] + ")";
    SCOPED_TRACE(label);
    PopulationSpec band = latest;
    band.sex = row[sex] == "male" ? SexFilter::Male : SexFilter::Female;
    band.ageFrom = std::stoi(row[from]);
    band.ageTo = std::stoi(row[to]);
    const int d = catalogue.Find(row[dimensionColumn]);
    ASSERT_GE(d, 0);
    const std::set<std::string> screened = Screened(row[dimensionColumn]);

    WeightedSample sample;
    for (const Subject& subject : set.subjects) {
      if (subject.survey != Survey::Nhanes || subject.cycle < band.firstCycle ||
          subject.cycle > band.lastCycle)
        continue;
      if (!band.Contains(subject.sex, subject.ageYears, subject.ageMonths)) continue;
      if (!IsPresent(subject.values[d]) || screened.count(subject.id)) continue;
      sample.Add(subject.values[d], subject.weight);
    }
    ASSERT_GT(sample.size(), 100u);

    const double perUnit = StoredPerUnit(row[unit]);
    const double published = std::stod(row[value]) * perUnit;
    const double rounding = 0.05 * perUnit + 1e-9;
    if (row[statistic] == "mean") {
      EXPECT_NEAR(Summarise(sample).mean, published, rounding) << "n = " << sample.size();
      continue;
    }
    ASSERT_EQ(row[statistic].front(), 'p');
    const double percent = std::stod(row[statistic].substr(1));
    const EmpiricalDistribution distribution(sample);
    const double standardError = PercentileStandardError(
        distribution, percent, static_cast<double>(sample.size()), EffectiveSampleSize(sample.weights));
    EXPECT_NEAR(distribution.Percentile(percent), published,
                rounding + kPercentileAllowanceInStandardErrors * standardError)
        << "n = " << sample.size() << ", standard error " << standardError;
  }
}

}  // namespace
}  // namespace quendalrix::data_compiler
