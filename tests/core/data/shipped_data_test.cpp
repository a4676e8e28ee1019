// Integrity and accuracy of the data set the program ships (share/SYSTEM), read back through the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/folders.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/formats/scrambled_line_reader.h"
#include "recording_front_end.h"

namespace quendalrix {
namespace {

using testing::RecordingFrontEnd;

std::string ShippedFolder() {
  return WithTrailingSeparator((std::filesystem::path(QUENDALRIX_SOURCE_DIR) / "share" / "SYSTEM").string());
}

// The raw surveys sit beside the project; QUENDALRIX_RAW_DATA names another place.
std::string RawFolder() {
  if (const char* folder = std::getenv("QUENDALRIX_RAW_DATA")) return folder;
  return (std::filesystem::path(QUENDALRIX_SOURCE_DIR) / ".." / "shared" / "data").string();
}

// The decimal a stored percentile stands for (its shortest text), to long double precision.
long double DecimalOf(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  return std::strtold(text, nullptr);
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::string cell;
  for (const char c : line) {
    if (c == separator) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell.push_back(c);
    }
  }
  cells.push_back(cell);
  return cells;
}

// The table list as the chooser reads it: entries start with a letter or digit; description, tab, file.
std::vector<std::pair<std::string, std::string>> ReadTableList(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> list;
  for (const auto& line : SplitLines(ReadText(folder + "correlat.dat"))) {
    if (line.empty() || !std::isalnum(static_cast<unsigned char>(line[0]))) continue;
    const std::size_t tab = line.find('\t');
    const std::string description = line.substr(0, tab);
    std::string file;
    if (tab != std::string::npos) {
      const std::size_t start = line.find_first_not_of('\t', tab);
      if (start != std::string::npos) file = line.substr(start, line.find_first_of("\t\r\n", start) - start);
    }
    list.emplace_back(description, file);
  }
  return list;
}

struct CorTable {
  std::vector<std::string> columns;
  std::vector<std::string> rows;
  std::vector<std::vector<double>> values;
};

// A reading of the tab-separated table format kept deliberately strict: every row must be complete.
CorTable ReadCor(const std::string& path) {
  CorTable table;
  const auto lines = SplitLines(ReadText(path));
  EXPECT_FALSE(lines.empty()) << path;
  if (lines.empty()) return table;
  const auto header = Split(lines[0], '\t');
  table.columns.assign(header.begin() + 1, header.end());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto cells = Split(lines[i], '\t');
    EXPECT_EQ(cells.size(), header.size()) << path << " line " << i + 1;
    table.rows.push_back(cells[0]);
    std::vector<double> row;
    for (std::size_t k = 1; k < cells.size(); ++k) row.push_back(std::strtod(cells[k].c_str(), nullptr));
    table.values.push_back(row);
  }
  return table;
}

bool PositiveDefinite(const std::vector<std::vector<double>>& m) {
  const std::size_t n = m.size();
  std::vector<std::vector<double>> l(n, std::vector<double>(n, 0.0));
  for (std::size_t j = 0; j < n; ++j) {
    double pivot = m[j][j];
    for (std::size_t k = 0; k < j; ++k) pivot -= l[j][k] * l[j][k];
    if (!(pivot > 0.0)) return false;
    l[j][j] = std::sqrt(pivot);
    for (std::size_t i = j + 1; i < n; ++i) {
      double sum = m[i][j];
      for (std::size_t k = 0; k < j; ++k) sum -= l[i][k] * l[j][k];
      l[i][j] = sum / l[j][j];
    }
  }
  return true;
}

// The inverse normal found independently of the compiler: bisection on the complementary error function.
long double InverseNormalByBisection(long double p) {
  long double low = -10.0L, high = 10.0L;
  for (int i = 0; i < 200; ++i) {
    const long double middle = 0.5L * (low + high);
    if (0.5L * std::erfc(-middle / std::sqrt(2.0L)) < p)
      low = middle;
    else
      high = middle;
  }
  return 0.5L * (low + high);
}

class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(ShippedFolder() + kAdultDataFile)) GTEST_SKIP() << "no shipped data set";
    PercentileTable::Process().Clear();
    adults = std::make_unique<PeopleData>(ShippedFolder(), false);
    infants = std::make_unique<PeopleData>(ShippedFolder(), true);
  }
  void TearDown() override { PercentileTable::Process().Clear(); }

  PeopleData& DataFor(const std::string& tableFile) {
    for (const auto& population : infants->Populations()) {
      if (DefaultCorrelationFile(*population) == tableFile) return *infants;
    }
    return tableFile.rfind("inf", 0) == 0 ? *infants : *adults;
  }

  RecordingFrontEnd frontEnd;
  std::unique_ptr<PeopleData> adults;
  std::unique_ptr<PeopleData> infants;
};

TEST_F(ShippedData, EveryIndexedDimensionReadsItsOwnLine) {
  for (PeopleData* data : {adults.get(), infants.get()}) {
    ASSERT_GT(data->Dimensions().size(), 1u);
    std::set<int> ids;
    for (std::size_t i = 0; i + 1 < data->Dimensions().size(); ++i) {
      const std::string name = data->Dimensions()[i]->name;
      Measurement& dimension = data->FindDimension(name);
      EXPECT_EQ(&dimension, data->Dimensions()[i].get()) << name;
      EXPECT_TRUE(dimension.loaded) << name;
      EXPECT_TRUE(ids.insert(dimension.id).second) << name << " repeats id " << dimension.id;
      EXPECT_FALSE(dimension.notes.empty()) << name;
      EXPECT_NE(dimension.notes.find("Sources: "), std::string::npos) << name;
      EXPECT_LE(name.size(), 100u);
      // The index's availability agrees with the means of the record.
      for (int column = 0; column < data->populationCount(); ++column) {
        EXPECT_EQ(dimension.IsAvailableFor(column), dimension.MeanAt(column) != 0.0f)
            << name << " column " << column;
        if (dimension.MeanAt(column) != 0.0f) {
          EXPECT_GT(dimension.SdAt(column), 0.0f) << name << " column " << column;
        }
      }
    }
  }
  for (const auto& message : frontEnd.messages) ADD_FAILURE() << message.caption << " " << message.text;
}

TEST_F(ShippedData, EveryPopulationHasDataAndItsNameSaysWhoItIs) {
  for (PeopleData* data : {adults.get(), infants.get()}) {
    ASSERT_GT(data->populationCount(), 0);
    for (const auto& population : data->Populations()) {
      bool hasData = false;
      for (const auto& dimension : data->Dimensions()) {
        if (dimension->IsAvailableFor(population->column)) hasData = true;
      }
      EXPECT_TRUE(hasData) << population->name << " " << population->age;
      EXPECT_EQ(population->isInfant, data->Infants()) << population->name;
      if (!data->Infants()) {
        const bool child = population->name.find("Boys") != std::string::npos ||
                           population->name.find("Girls") != std::string::npos;
        EXPECT_EQ(population->isChild, child) << population->name;
      }
    }
  }
  EXPECT_EQ(adults->FindPopulation("US Army Female 2012", "17-58 years")->sexCode, kSexFemale);
  EXPECT_EQ(adults->FindPopulation("US Army Male 1988", "17-51 years")->sexCode, kSexMale);
  EXPECT_EQ(adults->FindPopulation("US Girls", "8 years")->sexCode, kSexFemale);
  EXPECT_EQ(infants->FindPopulation("US Infant Boys", "6-8 months")->sexCode, kSexMale);
  EXPECT_EQ(infants->FindPopulation("US Infants", "6-8 months")->sexCode, kSexMixed);
}

TEST_F(ShippedData, WeightIsTheOnlyMass) {
  for (PeopleData* data : {adults.get(), infants.get()}) {
    int masses = 0;
    for (std::size_t i = 0; i + 1 < data->Dimensions().size(); ++i) {
      Measurement& dimension = data->FindDimension(data->Dimensions()[i]->name);
      std::string lower = dimension.name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      if (dimension.IsMass()) {
        ++masses;
      } else {
        EXPECT_EQ(lower.find("weight"), std::string::npos) << dimension.name;
      }
      for (int column = 0; column < data->populationCount(); ++column) {
        const float mean = dimension.MeanAt(column);
        if (mean == 0.0f) continue;
        // Kilograms for the mass, millimetres for every length.
        if (dimension.IsMass()) {
          EXPECT_TRUE(mean > 2.0f && mean < 150.0f) << mean;
        } else {
          EXPECT_GT(mean, 10.0f) << dimension.name;
        }
      }
    }
    EXPECT_EQ(masses, 1);
  }
}

// The two army surveys measured the same kind of soldier 24 years apart: a dimension both give must agree
// within a few per cent. A column read in the wrong unit (tenths for whole millimetres) is ten times off.
TEST_F(ShippedData, BothArmySurveysAgreeOnEveryDimensionTheyShare) {
  const std::vector<std::pair<std::pair<const char*, const char*>, std::pair<const char*, const char*>>>
      pairs = {
          {{"US Army Male 2012", "17-58 years"}, {"US Army Male 1988", "17-51 years"}},
          {{"US Army Female 2012", "17-58 years"}, {"US Army Female 1988", "17-51 years"}},
      };
  int compared = 0;
  for (const auto& [recent, earlier] : pairs) {
    const Population* a = adults->FindPopulation(recent.first, recent.second);
    const Population* b = adults->FindPopulation(earlier.first, earlier.second);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    for (std::size_t i = 0; i + 1 < adults->Dimensions().size(); ++i) {
      const Measurement& dimension = adults->FindDimension(adults->Dimensions()[i]->name);
      const float meanA = dimension.MeanAt(a->column);
      const float meanB = dimension.MeanAt(b->column);
      if (meanA == 0.0f || meanB == 0.0f) continue;
      ++compared;
      const float ratio = meanA / meanB;
      // Body mass grew most between the surveys; nothing else comes near a fifth.
      EXPECT_TRUE(ratio > 0.85f && ratio < 1.2f) << dimension.name << ": " << meanA << " against " << meanB;
    }
  }
  EXPECT_GT(compared, 40);
}

TEST_F(ShippedData, CorrelationTablesAreSquareSymmetricAndPositiveDefinite) {
  const auto list = ReadTableList(ShippedFolder());
  ASSERT_FALSE(list.empty());
  for (const auto& [description, file] : list) {
    SCOPED_TRACE(file);
    const CorTable table = ReadCor(ShippedFolder() + file);
    ASSERT_EQ(table.columns, table.rows);
    PeopleData& data = DataFor(file);
    std::set<std::string> names;
    for (const auto& dimension : data.Dimensions()) names.insert(dimension->name);
    for (const auto& name : table.columns) EXPECT_TRUE(names.count(name)) << name << " is not a dimension";
    const std::size_t n = table.rows.size();
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(table.values[i].size(), n);
      EXPECT_EQ(table.values[i][i], 1.0);
      for (std::size_t j = 0; j < n; ++j) {
        EXPECT_EQ(table.values[i][j], table.values[j][i]) << table.rows[i] << " / " << table.rows[j];
        EXPECT_LE(std::fabs(table.values[i][j]), 1.0);
      }
    }
    EXPECT_TRUE(PositiveDefinite(table.values));
  }
}

TEST_F(ShippedData, EveryTableThatIsNamedIsListedWithTheDescriptionsTheChooserSeeks) {
  const auto list = ReadTableList(ShippedFolder());
  std::map<std::string, std::string> byFile;
  std::set<std::string> descriptions;
  for (const auto& [description, file] : list) {
    EXPECT_TRUE(byFile.emplace(file, description).second) << file << " listed twice";
    EXPECT_TRUE(descriptions.insert(description).second) << description << " listed twice";
    EXPECT_EQ(description.find('('), std::string::npos) << description;
    EXPECT_TRUE(std::filesystem::exists(ShippedFolder() + file)) << file;
  }
  std::set<std::string> wanted = {"Male Adults", "Female Adults", "Mixed Adults", "Child average"};
  for (PeopleData* data : {adults.get(), infants.get()}) {
    for (const auto& population : data->Populations()) {
      const std::string file = DefaultCorrelationFile(*population);
      EXPECT_TRUE(byFile.count(file)) << population->name << " " << population->age << " uses " << file;
      if (population->isInfant)
        wanted.insert("Infants " + population->age.substr(0, population->age.find(' ')) + " months");
    }
  }
  for (const auto& description : wanted) EXPECT_TRUE(descriptions.count(description)) << description;
  // The tables the name rule gives, used by composites of the kind.
  for (const std::string file : {"male.cor", "female.cor", "child.cor", "infUS.cor"})
    EXPECT_TRUE(byFile.count(file)) << file;
}

TEST_F(ShippedData, FactoryDefaultGroupsExist) {
  const auto lines = SplitLines(ReadText(ShippedFolder() + "defaults.txt"));
  ASSERT_EQ(lines.size(), 4u);
  std::map<std::string, Population*> groups;
  for (const auto& line : lines) {
    const auto cells = Split(line, '\t');
    ASSERT_EQ(cells.size(), 3u) << line;
    PeopleData& data = cells[0].rfind("infant", 0) == 0 ? *infants : *adults;
    groups[cells[0]] = data.FindPopulation(cells[1], cells[2]);
    EXPECT_NE(groups[cells[0]], nullptr) << line;
  }
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups["adult-smallest"]->sexCode, kSexFemale);
  EXPECT_EQ(groups["adult-largest"]->sexCode, kSexMale);
  EXPECT_TRUE(groups["infant-smallest"]->isInfant);
  EXPECT_TRUE(groups["infant-largest"]->isInfant);
  // A first start answers for the current dimension of every User.
  for (const auto& [key, group] : groups) {
    PeopleData& data = key.rfind("infant", 0) == 0 ? *infants : *adults;
    const char* dimension = key.rfind("infant", 0) == 0 ? "Recumbent length" : "Stature";
    EXPECT_TRUE(GroupValueAtPercentile(*group, data.FindDimension(dimension), 5.0f, ToleranceMode::Graded))
        << key;
  }
}

TEST_F(ShippedData, PercentileTableHoldsTheListsAndTheExactNormal) {
  const auto& table = PercentileTable::Process();
  ASSERT_TRUE(table.IsLoaded());
  for (const char* text : {"0.01", "0.1", "0.5",  "1",  "2",  "2.5",  "3",    "5",     "10",    "50",    "90",
                           "95",   "97",  "97.5", "98", "99", "99.5", "99.9", "99.99", "0.001", "99.999"}) {
    EXPECT_NE(table.Find(ParseReal(text)), nullptr) << text;
  }
  // A fine grid between 1 and 99 for the searches.
  for (int tenths = 10; tenths <= 990; ++tenths) {
    EXPECT_NE(table.Find(ParseReal(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10))), nullptr)
        << tenths;
  }
  const PercentileEntry* previous = nullptr;
  for (const auto& [percentile, entry] : table.Rows()) {
    EXPECT_NEAR(entry.normalZ, static_cast<double>(InverseNormalByBisection(DecimalOf(percentile) / 100.0L)),
                5e-6)
        << percentile;
    if (previous != nullptr) {
      EXPECT_GT(entry.normalZ, previous->normalZ);
      EXPECT_GT(entry.maleSkewZ, previous->maleSkewZ);
      EXPECT_GT(entry.femaleSkewZ, previous->femaleSkewZ);
    }
    previous = &entry;
  }
  // Body mass is right-skewed: the skewed median lies below the mean.
  EXPECT_LT(table.Find(50.0f)->maleSkewZ, 0.0f);
  EXPECT_LT(table.Find(50.0f)->femaleSkewZ, 0.0f);
}

// A standardised log-normal quantile: the shape of the skewed columns.
double StandardLogNormalZ(double shape, long double p) {
  const double mean = std::exp(shape * shape / 2.0);
  const double sd = std::sqrt((std::exp(shape * shape) - 1.0) * std::exp(shape * shape));
  return (std::exp(shape * static_cast<double>(InverseNormalByBisection(p))) - mean) / sd;
}

// The shape whose median matches the column's median row (the skewed z at 50 falls as the shape grows).
double LogNormalShapeOfMedian(double medianZ) {
  double low = 0.001, high = 3.0;
  for (int i = 0; i < 100; ++i) {
    const double middle = 0.5 * (low + high);
    (StandardLogNormalZ(middle, 0.5L) > medianZ ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

TEST_F(ShippedData, UntabulatedPercentilesInterpolateCloseToTheExactDistributions) {
  const auto& rows = PercentileTable::Process().Rows();
  ASSERT_FALSE(rows.empty());
  const PercentileEntry& median = *PercentileTable::Process().Find(50.0f);
  const double maleShape = LogNormalShapeOfMedian(median.maleSkewZ);
  const double femaleShape = LogNormalShapeOfMedian(median.femaleSkewZ);
  double worst[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    for (const double share : {0.25, 0.5, 0.75}) {
      const auto low = static_cast<double>(rows[i].first);
      const auto percentile = static_cast<float>(low + share * (rows[i + 1].first - low));
      const std::optional<PercentileEntry> entry = PercentileTable::Process().EntryAt(percentile);
      ASSERT_TRUE(entry.has_value()) << percentile;
      const long double p = DecimalOf(percentile) / 100.0L;
      const double errors[3] = {
          std::fabs(entry->normalZ - static_cast<double>(InverseNormalByBisection(p))),
          std::fabs(entry->maleSkewZ - StandardLogNormalZ(maleShape, p)),
          std::fabs(entry->femaleSkewZ - StandardLogNormalZ(femaleShape, p)),
      };
      for (int k = 0; k < 3; ++k) worst[k] = std::max(worst[k], errors[k]);
    }
  }
  EXPECT_LT(worst[0], 1e-3);
  EXPECT_LT(worst[1], 2.5e-3);
  EXPECT_LT(worst[2], 2.5e-3);
}

// ---- accuracy against the raw data, recomputed here ----

struct RawColumn {
  std::vector<double> values;
  std::vector<double> weights;
};

// Percentile by the mid-point rule on sorted weighted values.
double EmpiricalPercentile(const RawColumn& column, double percent) {
  std::vector<std::size_t> order(column.values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return column.values[a] < column.values[b]; });
  double total = 0.0;
  for (const double w : column.weights) total += w;
  const double target = percent / 100.0 * total;
  double before = 0.0;
  double previousPosition = 0.0, previousValue = column.values[order.front()];
  for (const std::size_t i : order) {
    const double position = before + 0.5 * column.weights[i];
    if (position >= target) {
      if (position == previousPosition) return column.values[i];
      return previousValue +
             (target - previousPosition) / (position - previousPosition) * (column.values[i] - previousValue);
    }
    previousPosition = position;
    previousValue = column.values[i];
    before += column.weights[i];
  }
  return previousValue;
}

// One column of a raw comma-separated file (these files hold no quoted fields), filtered by a row test.
template <typename Keep>
RawColumn ReadRawColumn(const std::string& path, const std::string& name, double scale,
                        const std::string& weightName, Keep keep) {
  RawColumn column;
  const auto lines = SplitLines(ReadText(path));
  const auto header = Split(lines.at(0), ',');
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < header.size(); ++i) {
    std::string h = header[i];
    if (!h.empty() && h.back() == '\r') h.pop_back();
    index[h] = i;
  }
  for (std::size_t l = 1; l < lines.size(); ++l) {
    auto cells = Split(lines[l], ',');
    if (!cells.empty() && !cells.back().empty() && cells.back().back() == '\r') cells.back().pop_back();
    auto cell = [&](const std::string& key) { return cells.at(index.at(key)); };
    if (cell(name).empty() || !keep(cell)) continue;
    column.values.push_back(std::strtod(cell(name).c_str(), nullptr) * scale);
    column.weights.push_back(weightName.empty() ? 1.0 : std::strtod(cell(weightName).c_str(), nullptr));
  }
  return column;
}

TEST_F(ShippedData, StatureOfTheMilitaryAllAgesGroupsMatchesTheRawPercentiles) {
  if (!std::filesystem::exists(RawFolder())) GTEST_SKIP() << "raw survey data not present";
  struct Case {
    const char* file;
    const char* column;
    const char* population;
    const char* age;
  };
  const Case cases[] = {
      {"ansur2/ANSUR II MALE Public.csv", "stature", "US Army Male 2012", "17-58 years"},
      {"ansur2/ANSUR II FEMALE Public.csv", "stature", "US Army Female 2012", "17-58 years"},
      {"ansur1988/ansur88_men.csv", "STATURE", "US Army Male 1988", "17-51 years"},
      {"ansur1988/ansur88_women.csv", "STATURE", "US Army Female 1988", "17-51 years"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.population);
    const RawColumn raw =
        ReadRawColumn(RawFolder() + "/" + c.file, c.column, 1.0, "", [](auto&) { return true; });
    Population* group = adults->FindPopulation(c.population, c.age);
    ASSERT_NE(group, nullptr);
    Measurement& stature = adults->FindDimension("Stature");
    for (const float percent : {5.0f, 50.0f, 95.0f}) {
      const auto value = GroupValueAtPercentile(*group, stature, percent, ToleranceMode::Graded);
      ASSERT_TRUE(value);
      // Within 5 mm: a normal curve with the sample SD cannot follow these samples more closely at both
      // ends at once (see data/QUALITY.md).
      EXPECT_NEAR(*value, EmpiricalPercentile(raw, percent), 5.0) << percent;
    }
  }
}

TEST_F(ShippedData, CivilianAdultStatureIsSurveyWeighted) {
  if (!std::filesystem::exists(RawFolder())) GTEST_SKIP() << "raw survey data not present";
  RawColumn pooled;
  for (const char* cycle : {"2003-2004", "2005-2006", "2007-2008", "2009-2010", "2011-2012", "2013-2014",
                            "2015-2016", "2017-2018"}) {
    const RawColumn part =
        ReadRawColumn(RawFolder() + "/nhanes/" + cycle + ".csv", "BMXHT", 10.0, "WTMEC2YR", [](auto& cell) {
          const double age = std::strtod(cell("RIDAGEYR").c_str(), nullptr);
          return cell("RIAGENDR") == "2" && age >= 25 && age <= 34;
        });
    pooled.values.insert(pooled.values.end(), part.values.begin(), part.values.end());
    pooled.weights.insert(pooled.weights.end(), part.weights.begin(), part.weights.end());
  }
  double sum = 0.0, total = 0.0, unweighted = 0.0;
  for (std::size_t i = 0; i < pooled.values.size(); ++i) {
    sum += pooled.weights[i] * pooled.values[i];
    total += pooled.weights[i];
    unweighted += pooled.values[i];
  }
  Population* group = adults->FindPopulation("US Civilian Female", "25-34 years");
  ASSERT_NE(group, nullptr);
  Measurement& stature = adults->FindDimension("Stature");
  EXPECT_NEAR(stature.MeanAt(group->column), sum / total, 0.06);
  // The survey oversamples some groups, so the weights move the mean measurably.
  EXPECT_GT(std::fabs(sum / total - unweighted / pooled.values.size()), 2.0);
  for (const float percent : {5.0f, 50.0f, 95.0f}) {
    EXPECT_NEAR(*GroupValueAtPercentile(*group, stature, percent, ToleranceMode::Graded),
                EmpiricalPercentile(pooled, percent), 5.0)
        << percent;
  }
}

}  // namespace
}  // namespace quendalrix
