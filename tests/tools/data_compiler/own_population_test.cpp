#include "data_compiler/own_population.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/data/data_set_version.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/stats/box_probability.h"
#include "core/study/design_study.h"
#include "data_compiler/csv_table.h"
#include "temp_folder.h"

namespace quendalrix::data_compiler {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const std::string kShipped = std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM/";
// 300 women drawn at random from the ANSUR II records, buttock-knee length in centimetres with a few cells
// left empty, and a column that is no dimension.
const std::string kIndividuals =
    std::string(QUENDALRIX_SOURCE_DIR) + "/tests/tools/data_compiler/own_individuals.csv";

std::string Write(const TempFolder& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder.File(name)) << text;
  return folder.File(name);
}

// Every file under the folder, with its size, to see that a refused import wrote nothing.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files.insert(entry.path().string() + (entry.is_regular_file() ? std::to_string(entry.file_size()) : ""));
  return files;
}

// The records' own figures, computed here without the compiler's code.
struct Column {
  std::vector<double> values;
  double Percentile(double percent) const {  // the (k - 0.5) / n rule
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const double position = percent / 100.0 * v.size() - 0.5;
    const auto k = static_cast<std::size_t>(std::floor(position));
    return v[k] + (position - k) * (v[k + 1] - v[k]);
  }
};

std::vector<std::vector<std::string>> FixtureRows() { return CsvTable::Read(kIndividuals).Rows(); }

Population& Find(PeopleData& data, const std::string& name, const std::string& age) {
  Population* group = data.FindPopulation(name, age);
  EXPECT_NE(group, nullptr) << name;
  return *group;
}

TEST(OwnPopulation, IndividualsMatchTheirOwnPercentilesAndCorrelation) {
  TempFolder home;
  OwnPopulations own(home.Path(), kShipped);
  ImportRequest request;
  request.file = kIndividuals;
  request.name = "Sample";
  request.age = "17-58 years";
  request.sex = "female";
  request.date = "2027-01-02";
  const ImportOutcome outcome = own.Import(request);
  EXPECT_EQ(outcome.group.name, "Sample Female");
  EXPECT_EQ(outcome.unknownColumns, std::vector<std::string>{"Shoe size"});

  ASSERT_NE(own.DataFolder(), kShipped);
  // The whole data folder, the pictures' folders with it.
  EXPECT_TRUE(fs::is_regular_file(own.DataFolder() + "MALE/GIRTHS.bmp"));
  PeopleData data(own.DataFolder(), false);
  Population& group = Find(data, "Sample Female", "17-58 years");
  EXPECT_EQ(group.sexCode, kSexFemale);
  const auto rows = FixtureRows();
  const std::vector<std::pair<std::string, int>> dimensions = {
      {"Stature", 0}, {"Weight", 1}, {"Sitting height", 2}, {"Buttock-knee length", 3}};
  for (const auto& [name, index] : dimensions) {
    SCOPED_TRACE(name);
    Column column;
    for (const auto& row : rows) {
      if (!row[index].empty()) column.values.push_back(std::stod(row[index]) * (index == 3 ? 10.0 : 1.0));
    }
    const Measurement& dimension = data.FindDimension(name);
    const SampleFigures sample = dimension.SampleAt(group.column);
    EXPECT_EQ(sample.count, static_cast<int>(column.values.size()));
    EXPECT_NE(sample.source.find("own_individuals.csv, imported 2027-01-02"), std::string::npos)
        << sample.source;
    const double sd = dimension.SdAt(group.column);
    const double n = static_cast<double>(column.values.size());
    const double medianError = sd * std::sqrt(0.25 / n) / 0.3989423;
    for (const auto& [percent, error] : std::vector<std::pair<float, double>>{
             {5.0f, sample.standardErrorP5}, {50.0f, medianError}, {95.0f, sample.standardErrorP95}}) {
      const auto value = GroupValueAtPercentile(group, dimension, percent, ToleranceMode::Graded);
      ASSERT_TRUE(value.has_value());
      EXPECT_NEAR(*value, column.Percentile(percent), 2.0 * error) << "P" << percent;
      // The preview's figure is the program's.
      const std::string& wanted = dimension.name;
      const auto figures = std::find_if(outcome.group.figures.begin(), outcome.group.figures.end(),
                                        [&](const OwnGroup::Figures& f) { return f.dimension == wanted; });
      ASSERT_NE(figures, outcome.group.figures.end());
      EXPECT_NEAR(ModelValue(*figures, percent), *value, 0.05);
    }
  }

  // Stature against sitting height, both at their 95th percentile: the group's own table gives the bivariate
  // normal of the records' own correlation.
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (const auto& row : rows) {
    const double x = std::stod(row[0]), y = std::stod(row[2]);
    sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
  }
  const double n = static_cast<double>(rows.size());
  const double r = (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
  ASSERT_NE(group.correlationFile, kDefaultCorrelationFile);
  const MonteCarloMatrix table(own.DataFolder() + group.correlationFile);
  const double tableR = table.Lookup("Stature", "Sitting height");
  EXPECT_NEAR(tableR, r, 1e-4);
  const double z = 1.6448536;
  const double share = BoxProbability({1.0, tableR, tableR, 1.0}, {-INFINITY, -INFINITY}, {z, z}).probability;
  EXPECT_NEAR(share, BivariateNormalCdf(z, z, r), 1e-4);
  // The design study itself: the Largest User at the 95th percentile of both.
  DesignRequest design;
  design.systemFolder = own.DataFolder();
  design.smallest.calculate = false;
  design.largest.group = &group;
  design.largest.table = group.correlationFile;
  design.largest.dimensions = {{95.0f, &data.FindDimension("Stature")},
                               {95.0f, &data.FindDimension("Sitting height")}};
  design.parameters.method = DesignMethod::Exact;
  design.seed = 1;
  design.limitEffects = false;
  const auto report = RunDesignStudy(design, [](const DesignProgress&) {});
  ASSERT_TRUE(report.Ok());
  ASSERT_TRUE(report.Value().largest.done);
  EXPECT_NEAR(report.Value().largest.percentile, 100.0 * BivariateNormalCdf(z, z, r), 0.02);

  // A composite of the own group and a shipped one lies between the two.
  MultiplePopulation& mix = data.CreateComposite("Mixed own");
  mix.AddConstituent("Sample Female", "17-58 years", 50);
  mix.AddConstituent("US Army Male 2012", "17-58 years", 50);
  const Measurement& stature = data.FindDimension("Stature");
  const float own50 = *GroupValueAtPercentile(group, stature, 50.0f, ToleranceMode::Graded);
  const float army50 = *GroupValueAtPercentile(Find(data, "US Army Male 2012", "17-58 years"), stature, 50.0f,
                                               ToleranceMode::Graded);
  const auto mixed50 = GroupValueAtPercentile(mix, stature, 50.0f, ToleranceMode::Graded);
  ASSERT_TRUE(mixed50.has_value());
  EXPECT_GT(*mixed50, own50);
  EXPECT_LT(*mixed50, army50);

  // The shipped groups keep their figures.
  PeopleData shipped(kShipped, false);
  const Measurement& before = shipped.FindDimension("Stature");
  const Measurement& after = data.FindDimension("Stature");
  for (const auto& population : shipped.Populations()) {
    if (AsComposite(*population) != nullptr) continue;
    EXPECT_EQ(before.MeanAt(population->column), after.MeanAt(population->column)) << population->name;
    EXPECT_EQ(before.SdAt(population->column), after.SdAt(population->column));
  }

  own.Remove("Sample Female", "17-58 years");
  EXPECT_TRUE(own.List().empty());
  EXPECT_EQ(own.DataFolder(), kShipped);
  EXPECT_THROW(own.Remove("Sample Female", "17-58 years"), ImportError);
}

TEST(OwnPopulation, SummaryGivesMeanPlusZTimesSd) {
  TempFolder home;
  OwnPopulations own(home.Path(), kShipped);
  ImportRequest request;
  request.kind = ImportKind::Summary;
  request.file = Write(home, "table.csv",
                       "dimension,unit,mean,sd,n,P2,P5,P50,P95,P98\n"
                       "Stature,cm,175.0,7.0,2000,,163.5,175.0,186.5,\n"
                       "Weight,kg,78.0,12.0,2000,,,,,\n"
                       "Eye colour,-,1,1,100,,,,,\n"
                       "Hip breadth sitting,mm,400,30,2000,342,353,397,453,470\n");
  request.name = "National Male";
  request.age = "18-65 years";
  request.sex = "male";
  const ImportOutcome outcome = own.Import(request);
  EXPECT_EQ(outcome.unknownColumns, std::vector<std::string>{"Eye colour"});
  PeopleData data(own.DataFolder(), false);
  Population& group = Find(data, "National Male", "18-65 years");
  EXPECT_EQ(group.correlationFile, "male.cor");
  const PercentileTable& table = PercentileTable::Process();
  for (const auto& [name, mean, sd] : std::vector<std::tuple<std::string, double, double>>{
           {"Stature", 1750.0, 70.0}, {"Weight", 78.0, 12.0}}) {
    const Measurement& dimension = data.FindDimension(name);
    for (const float percent : {1.0f, 5.0f, 50.0f, 95.0f, 99.0f}) {
      const auto value = GroupValueAtPercentile(group, dimension, percent, ToleranceMode::Graded);
      ASSERT_TRUE(value.has_value());
      EXPECT_NEAR(*value, mean + table.Find(percent)->normalZ * sd, 1e-3 * mean) << name << " P" << percent;
    }
  }
  // Tabulated percentiles of a long upper tail: the tails are fitted to them.
  const Measurement& hip = data.FindDimension("Hip breadth sitting");
  for (const auto& [percent, value] :
       std::vector<std::pair<float, double>>{{2.0f, 342.0}, {5.0f, 353.0}, {95.0f, 453.0}, {98.0f, 470.0}})
    EXPECT_NEAR(*GroupValueAtPercentile(group, hip, percent, ToleranceMode::Graded), value, 3.0)
        << "P" << percent;
  EXPECT_NE(
      data.FindDimension("Stature").SampleAt(group.column).source.find("correlations borrowed from male.cor"),
      std::string::npos);
}

TEST(OwnPopulation, ANewShippedDataSetIsJoinedAgain) {
  TempFolder home, shipped;
  for (const auto& entry : fs::directory_iterator(kShipped)) {
    if (entry.is_regular_file() && entry.path().extension() != ".bmp")
      fs::copy_file(entry.path(), shipped.File(entry.path().filename()));
  }
  OwnPopulations own(home.Path(), shipped.Path());
  ImportRequest request;
  request.kind = ImportKind::Summary;
  request.file = Write(home, "table.csv", "dimension,unit,mean,sd,n\nStature,mm,1700,70,500\n");
  request.name = "Own";
  request.age = "all";
  own.Import(request);
  EXPECT_EQ(own.Refresh(), own.DataFolder());
  EXPECT_EQ(ReadDataSetVersion(own.DataFolder()), ReadDataSetVersion(shipped.Path()) + " + own populations");
  std::ofstream(shipped.File("dataset_version.txt")) << "9.9\n";
  const std::string folder = own.Refresh();
  EXPECT_EQ(ReadDataSetVersion(folder), "9.9 + own populations");
  PeopleData data(folder, false);
  EXPECT_NE(data.FindPopulation("Own", "all"), nullptr);
}

TEST(OwnPopulation, BadInputIsRefusedWholeWithItsPlace) {
  const std::string good = "Stature [mm],Weight [kg]\n";
  std::string rows;
  for (int i = 0; i < 40; ++i) rows += std::to_string(1600 + i) + "," + std::to_string(60 + i % 7) + "\n";
  const std::string summaryHead = "dimension,unit,mean,sd,n,P5,P50,P95\n";
  const std::string summary = summaryHead + "Stature,mm,1700,70,500,1585,1700,1815\nWeight,kg,70,10,500,,,\n";
  struct Case {
    const char* what;
    ImportKind kind;
    std::string file;
    std::string correlations;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"ragged row", ImportKind::Individuals, good + rows + "1700\n", "",
       "data.csv line 42 column 2: record 42 has 1 fields"},
      {"text in a number", ImportKind::Individuals, good + "tall,60\n" + rows, "",
       "data.csv line 2 column 1: the Stature \"tall\" is not a number"},
      {"unknown unit", ImportKind::Individuals, "Stature [ft],Weight [kg]\n" + rows, "",
       "data.csv line 1 column 1: unknown unit \"ft\""},
      {"mass unit for a length", ImportKind::Individuals, "Stature [kg],Weight [kg]\n" + rows, "",
       "unknown unit \"kg\" for Stature"},
      {"column twice", ImportKind::Individuals, "Stature [mm],stature [cm]\n" + rows, "",
       "data.csv line 1 column 2: the dimension Stature is given twice"},
      {"fewer than 30", ImportKind::Individuals, good + rows.substr(0, 20 * 8), "",
       "data.csv column 1: Stature has 20 values, fewer than 30"},
      {"negative SD", ImportKind::Summary, summaryHead + "Stature,mm,1700,-70,500,,,\n", "",
       "data.csv line 2 column 4: the SD is negative"},
      {"too small n", ImportKind::Summary, summaryHead + "Stature,mm,1700,70,29,,,\n", "",
       "line 2 column 5: n is"},
      {"decreasing percentiles", ImportKind::Summary, summaryHead + "Stature,mm,1700,70,500,1585,1580,1815\n",
       "", "data.csv line 2 column 7: the percentiles decrease"},
      {"summary unknown unit", ImportKind::Summary, summaryHead + "Stature,yd,1700,70,500,,,\n", "",
       "line 2 column 2: unknown unit \"yd\""},
      {"matrix not square", ImportKind::Summary, summary, ",Stature,Weight\nStature,1,0.5\n",
       "cor.csv: the matrix is not square"},
      {"matrix not symmetric", ImportKind::Summary, summary, ",Stature,Weight\nStature,1,0.5\nWeight,0.4,1\n",
       "cor.csv line 3 column 2: the matrix is not symmetric"},
      {"diagonal not 1", ImportKind::Summary, summary, ",Stature,Weight\nStature,1,0.5\nWeight,0.5,0.9\n",
       "cor.csv line 3 column 3: the diagonal is not 1"},
      {"matrix lacks a dimension", ImportKind::Summary, summary, ",Stature\nStature,1\n",
       "cor.csv line 1: the matrix lacks Weight, which the summary table gives"},
      {"mapped to no dimension", ImportKind::Individuals, "Height [mm],Weight [kg]\n" + rows,
       "column,dimension\nHeight,Body height\n", "cor.csv line 2 column 2: \"Body height\" is no dimension"},
      {"coefficient beyond 1", ImportKind::Summary, summary, ",Stature,Weight\nStature,1,1.5\nWeight,1.5,1\n",
       "cor.csv line 2 column 3: the coefficient is not within -1..1"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempFolder home;
    OwnPopulations own(home.Path() + "populations/", kShipped);
    ImportRequest request;
    request.kind = test.kind;
    request.file = Write(home, "data.csv", test.file);
    if (!test.correlations.empty()) {
      (test.kind == ImportKind::Individuals ? request.mapFile : request.correlationsFile) =
          Write(home, "cor.csv", test.correlations);
    }
    request.name = "Bad";
    request.age = "all";
    const auto before = Listing(home.Path());
    try {
      own.Import(request);
      ADD_FAILURE() << "accepted";
    } catch (const ImportError& error) {
      EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(Listing(home.Path()), before);
  }
}

TEST(OwnPopulation, ImportingAgainReplacesTheGroup) {
  TempFolder home;
  OwnPopulations own(home.Path(), kShipped);
  ImportRequest request;
  request.kind = ImportKind::Summary;
  request.name = "Plant";
  request.age = "all";
  request.file = Write(home, "first.csv", "dimension,unit,mean,sd,n\nStature,mm,1700,70,500\n");
  own.Import(request);
  request.file = Write(home, "second.csv", "dimension,unit,mean,sd,n\nStature,mm,1720,60,800\n");
  own.Import(request);
  request.age = "18-30 years";
  own.Import(request);
  const std::vector<OwnGroup> groups = own.List();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].age, "18-30 years");
  EXPECT_EQ(groups[1].age, "all");
  EXPECT_EQ(groups[1].figures[0].mean, 1720.0);
  EXPECT_NE(groups[1].source.find("second.csv"), std::string::npos);
  PeopleData data(own.DataFolder(), false);
  EXPECT_EQ(data.FindDimension("Stature").MeanAt(data.FindPopulation("Plant", "all")->column), 1720.0f);
}

TEST(OwnPopulation, AMappingFileNamesTheColumns) {
  TempFolder home;
  OwnPopulations own(home.Path(), kShipped);
  std::string rows = "Height [cm],Mass [kg]\n";
  for (int i = 0; i < 40; ++i) rows += std::to_string(160 + i % 20) + "," + std::to_string(60 + i % 7) + "\n";
  ImportRequest request;
  request.file = Write(home, "data.csv", rows);
  request.mapFile = Write(home, "map.csv", "column,dimension\nheight,stature\nMass [kg],Weight\n");
  request.name = "Mapped";
  request.age = "all";
  const ImportOutcome outcome = own.Import(request);
  EXPECT_TRUE(outcome.unknownColumns.empty());
  ASSERT_EQ(outcome.group.figures.size(), 2u);
  EXPECT_EQ(outcome.group.figures[0].dimension, "Stature");
  EXPECT_NEAR(outcome.group.figures[0].mean, 1695.0, 0.01);
  EXPECT_EQ(outcome.group.figures[1].dimension, "Weight");
}

TEST(OwnPopulation, NearestCorrelationMatrixIsPositiveDefinite) {
  // Each pair plausible, the three together impossible.
  const std::vector<double> given = {1, 0.9, 0.9, 0.9, 1, -0.9, 0.9, -0.9, 1};
  ASSERT_LT(SmallestEigenvalue(given, 3), 0.0);
  const std::vector<double> nearest = NearestCorrelationMatrix(given, 3, 1e-3);
  EXPECT_GE(SmallestEigenvalue(nearest, 3), 1e-3 - 1e-6);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(nearest[i * 3 + i], 1.0);
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(nearest[i * 3 + j], nearest[j * 3 + i]);
  }
  // A summary's matrix like it is moved to the nearest one before it is stored.
  TempFolder home;
  OwnPopulations own(home.Path(), kShipped);
  ImportRequest request;
  request.kind = ImportKind::Summary;
  request.file = Write(home, "table.csv",
                       "dimension,unit,mean,sd,n\nStature,mm,1700,70,500\nSitting height,mm,900,35,500\n"
                       "Weight,kg,70,10,500\n");
  request.correlationsFile = Write(home, "cor.csv",
                                   ",Stature,Sitting height,Weight\nStature,1,0.9,0.9\n"
                                   "Sitting height,0.9,1,-0.9\nWeight,0.9,-0.9,1\n");
  request.name = "Impossible";
  request.age = "all";
  own.Import(request);
  PeopleData data(own.DataFolder(), false);
  const MonteCarloMatrix stored(own.DataFolder() + data.FindPopulation("Impossible", "all")->correlationFile);
  const std::vector<std::string> names = {"Stature", "Sitting height", "Weight"};
  std::vector<double> cells;
  for (const auto& a : names)
    for (const auto& b : names) cells.push_back(stored.Lookup(a, b));
  EXPECT_GT(SmallestEigenvalue(cells, 3), 0.0);

  // Higham's published example: the nearest to this matrix has 0.7607 off the diagonal's neighbours.
  const std::vector<double> higham = {1, 1, 0, 1, 1, 1, 0, 1, 1};
  const std::vector<double> near = NearestCorrelationMatrix(higham, 3, 0.0);
  EXPECT_NEAR(near[1], 0.7607, 1e-4);
  EXPECT_NEAR(near[2], 0.1573, 1e-4);
}

}  // namespace
}  // namespace quendalrix::data_compiler
