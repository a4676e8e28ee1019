#include "data_compiler/subjects.h"

#include <filesystem>
#include <stdexcept>

#include "core/data/measurement.h"
#include "data_compiler/csv_table.h"

namespace quendalrix::data_compiler {

namespace {

// Pregnancy changes these, so pregnant women are left out of them.
const std::set<std::string> kPregnancyAffected = {"BMXWT",    "BMXWAIST", "BMXHIP",  "BMXARMC",
                                                  "BMXTHICR", "BMXCALF",  "BMDAVSAD"};

double Number(const std::string& text) {
  double value = 0.0;
  return ParseNumber(text, value) ? value : kMissing;
}

// A measured value, or missing for an empty field, a missing-value code or a non-positive reading.
double Measured(const std::string& text) {
  const double value = Number(text);
  if (!IsPresent(value) || value <= 0.0) return kMissing;
  return value;
}

// The factor that turns a column's values into millimetres or kilograms. Both military surveys give body
// mass in tenths of a kilogram; the 2012 survey gives the interpupillary breadth in tenths of a millimetre
// (its values run from 510 to 770).
double ColumnScale(Survey survey, const std::string& column, const std::string& dimensionName) {
  if (dimensionName == kWeightDimensionName) return 0.1;
  if (survey == Survey::Ansur2 && column == "interpupillarybreadth") return 0.1;
  return 1.0;
}

void LoadMilitary(const std::string& path, Survey survey, int sex, const std::string& ageColumn,
                  const Catalogue& catalogue, SubjectSet& set) {
  const CsvTable table = CsvTable::Read(path);
  const int age = table.Column(ageColumn);
  // The 2012 files spell the subject number's header differently per sex.
  int id = -1;
  for (const char* header : {"subjectid", "SubjectId", "SUBJECT_NUMBER"}) {
    if (id < 0) id = table.FindColumn(header);
  }
  std::vector<int> columns;
  std::vector<double> scale;
  for (const auto& dimension : catalogue.dimensions) {
    const std::string& column = dimension.ColumnFor(survey);
    columns.push_back(column.empty() ? -1 : table.Column(column));
    scale.push_back(ColumnScale(survey, column, dimension.name));
  }
  for (const auto& row : table.Rows()) {
    Subject subject;
    subject.survey = survey;
    subject.sex = sex;
    if (id >= 0) subject.id = row[id];
    subject.ageYears = Number(row[age]);
    subject.values.assign(catalogue.dimensions.size(), kMissing);
    for (std::size_t d = 0; d < columns.size(); ++d) {
      if (columns[d] >= 0) subject.values[d] = Measured(row[columns[d]]) * scale[d];
    }
    set.subjects.push_back(std::move(subject));
  }
}

void LoadNhanesCycle(const std::string& path, int cycleIndex, const Catalogue& catalogue, SubjectSet& set) {
  const CsvTable table = CsvTable::Read(path);
  const int sex = table.Column("RIAGENDR");
  const int id = table.FindColumn("SEQN");
  const int years = table.Column("RIDAGEYR");
  const int weight = table.Column("WTMEC2YR");
  const int pregnant = table.FindColumn("RIDEXPRG");
  const int stratum = table.FindColumn("SDMVSTRA");
  const int unit = table.FindColumn("SDMVPSU");
  // Age in months at the examination; the variable changed in 2011.
  const int examMonths =
      table.FindColumn("RIDEXAGM") >= 0 ? table.FindColumn("RIDEXAGM") : table.FindColumn("RIDAGEEX");
  const int screenMonths = table.FindColumn("RIDAGEMN");
  std::vector<int> columns;
  std::vector<double> scale;
  std::vector<bool> pregnancyAffected;
  for (std::size_t d = 0; d < catalogue.dimensions.size(); ++d) {
    const std::string& column = catalogue.dimensions[d].ColumnFor(Survey::Nhanes);
    const int index = column.empty() ? -1 : table.FindColumn(column);
    columns.push_back(index);
    if (index >= 0) set.nhanesCycles[d].insert(cycleIndex);
    // Lengths are in centimetres, body mass in kilograms.
    scale.push_back(catalogue.dimensions[d].name == kWeightDimensionName ? 1.0 : 10.0);
    pregnancyAffected.push_back(kPregnancyAffected.count(column) > 0);
    if (pregnancyAffected.back()) set.pregnancyAffected[d] = true;
  }
  int line = 1;
  for (const auto& row : table.Rows()) {
    ++line;
    Subject subject;
    subject.survey = Survey::Nhanes;
    subject.cycle = cycleIndex;
    if (id >= 0) subject.id = row[id];
    const double sexCode = Number(row[sex]);
    if (sexCode != 1.0 && sexCode != 2.0) {
      throw std::runtime_error(path + " line " + std::to_string(line) + ": RIAGENDR is neither 1 nor 2");
    }
    subject.sex = sexCode == 1.0 ? 0 : 1;
    subject.ageYears = Number(row[years]);
    subject.ageMonths = examMonths >= 0 ? Number(row[examMonths]) : kMissing;
    if (!IsPresent(subject.ageMonths) && screenMonths >= 0) subject.ageMonths = Number(row[screenMonths]);
    subject.weight = Number(row[weight]);
    // Persons without an examination weight stand for nobody.
    if (!IsPresent(subject.weight) || subject.weight <= 0.0) continue;
    if (stratum >= 0 && unit >= 0) {
      const double stratumCode = Number(row[stratum]);
      const double unitCode = Number(row[unit]);
      if (IsPresent(stratumCode) && IsPresent(unitCode)) {
        subject.designStratum = cycleIndex * 100000 + static_cast<int>(stratumCode);
        subject.designUnit = static_cast<int>(unitCode);
      }
    }
    const bool isPregnant = pregnant >= 0 && Number(row[pregnant]) == 1.0;
    subject.pregnant = isPregnant;
    subject.values.assign(catalogue.dimensions.size(), kMissing);
    for (std::size_t d = 0; d < columns.size(); ++d) {
      if (columns[d] < 0 || (isPregnant && pregnancyAffected[d])) continue;
      subject.values[d] = Measured(row[columns[d]]) * scale[d];
    }
    set.subjects.push_back(std::move(subject));
  }
}

std::string RawPath(const std::string& rawFolder, const char* folder, const std::string& file) {
  return (std::filesystem::path(rawFolder) / folder / file).string();
}

bool UsesSurvey(const Catalogue& catalogue, Survey survey) {
  for (const auto& dimension : catalogue.dimensions) {
    if (!dimension.ColumnFor(survey).empty()) return true;
  }
  return false;
}

}  // namespace

const std::vector<std::string>& NhanesCycleFiles() {
  static const std::vector<std::string> files = {"2003-2004.csv", "2005-2006.csv", "2007-2008.csv",
                                                 "2009-2010.csv", "2011-2012.csv", "2013-2014.csv",
                                                 "2015-2016.csv", "2017-2018.csv"};
  return files;
}

SubjectSet LoadSubjects(const std::string& rawFolder, const Catalogue& catalogue) {
  SubjectSet set;
  set.nhanesCycles.resize(catalogue.dimensions.size());
  set.pregnancyAffected.assign(catalogue.dimensions.size(), false);
  if (UsesSurvey(catalogue, Survey::Ansur2)) {
    LoadMilitary(RawPath(rawFolder, "ansur2", "ANSUR II MALE Public.csv"), Survey::Ansur2, 0, "Age",
                 catalogue, set);
    LoadMilitary(RawPath(rawFolder, "ansur2", "ANSUR II FEMALE Public.csv"), Survey::Ansur2, 1, "Age",
                 catalogue, set);
  }
  if (UsesSurvey(catalogue, Survey::Ansur1988)) {
    LoadMilitary(RawPath(rawFolder, "ansur1988", "ansur88_men.csv"), Survey::Ansur1988, 0, "AGE-ANSUR88",
                 catalogue, set);
    LoadMilitary(RawPath(rawFolder, "ansur1988", "ansur88_women.csv"), Survey::Ansur1988, 1, "AGE-ANSUR88",
                 catalogue, set);
  }
  if (UsesSurvey(catalogue, Survey::Nhanes)) {
    const auto& files = NhanesCycleFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
      LoadNhanesCycle(RawPath(rawFolder, "nhanes", files[i]), static_cast<int>(i), catalogue, set);
    }
    set.nhanesCycleCount = static_cast<int>(files.size());
    // Pooled cycles share the weight of one: each cycle's weights describe the whole population.
    for (auto& subject : set.subjects) {
      if (subject.survey == Survey::Nhanes) subject.weight /= set.nhanesCycleCount;
    }
  }
  return set;
}

}  // namespace quendalrix::data_compiler
