// Both stages on small fixtures, and the re-run of both from the raw surveys.
#include "data_compiler/stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "core/data/data_set_version.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/data/population_figures.h"
#include "data_compiler/csv_table.h"
#include "data_compiler/numerics.h"
#include "data_compiler/recipe.h"
#include "raw_surveys.h"
#include "recording_front_end.h"
#include "temp_folder.h"

namespace quendalrix::data_compiler {
namespace {

namespace fs = std::filesystem;

void Put(const std::string& folder, const std::string& name, const std::string& text) {
  fs::create_directories(fs::path(folder + name).parent_path());
  WriteTextFile(folder + name, text);
}

// ---- build ----

// A data folder as derive leaves it, with one published population added by hand.
std::map<std::string, std::string> BuildFixture() {
  return {
      {kAdultCatalogueFile,
       "name,ansur2,ansur1988,nhanes,slump,Headwear,Footwear,Thin clothing,Thick clothing,Gloves,notes\n"
       "Stature,stature,,BMXHT,0,1,1,,,,Floor to the top of the head.\n"
       "Weight,weightkg,,BMXWT,0,n/a,,,,,Body mass.\n"
       "Sitting height,sittingheight,,,1,1,,1,1,,Seat to the top of the head.\n"},
      {kInfantCatalogueFile,
       "name,ansur2,ansur1988,nhanes,slump,Headwear,Footwear,Thin clothing,Thick clothing,Gloves,notes\n"
       "Weight,,,BMXWT,0,n/a,,,,,Infant mass.\n"},
      {kAdultPopulationsFile,
       "name,age,survey,sex,age unit,from,to,correlation table,stratum\n"
       "US Army Male 2012,17-58 years,ansur2,male,years,17,58,,1\n"
       "Dutch Female,20-60 years,published,female,years,,,,0\n"},
      {kInfantPopulationsFile,
       "name,age,survey,sex,age unit,from,to,correlation table,stratum\n"
       "US Infants,6-8 months,nhanes,both,months,6,8,inf6-8,1\n"},
      {kAdultStatisticsFile,
       "population,age,dimension,n,mean,sd,skewness,p1,p5,p50,p95,p99\n"
       "US Army Male 2012,17-58 years,Stature,4082,1756.2,68.5,0.1,1600,1647,1755,1870,1927\n"
       "US Army Male 2012,17-58 years,Weight,4082,85.52,14.22,0.5,58,64,84,110,124\n"
       "US Army Male 2012,17-58 years,Sitting height,4082,918.3,35.7,0.0,835,860,918,977,1001\n"},
      {kPublishedStatisticsFile,
       "population,age,dimension,n,mean,sd\nDutch Female,20-60 years,Stature,,1680,71\n"},
      {kInfantStatisticsFile,
       "population,age,dimension,n,mean,sd,skewness,p1,p5,p50,p95,p99\n"
       "US Infants,6-8 months,Weight,700,8.3,1.05,0.2,6,6.6,8.2,10,11\n"},
      {kSkewWeightsFile,
       "data set,dimension,male skew,female skew\nadult,Stature,0.00,0.12\nadult,Weight,0.85,0.96\n"
       "adult,Sitting height,0.00,0.00\ninfant,Weight,0.50,0.40\n"},
      {kPercentilesFile,
       "percentile,normal z,male skew z,female skew z\n"
       "0.01,-3.719016,-3.719016,-3.719016\n0.1,-3.090232,-3.090232,-3.090232\n0.5,-2.575829,-2.575829,-2."
       "575829\n"
       "1,-2.326348,-2.326348,-2.326348\n2,-2.053749,-2.053749,-2.053749\n2.5,-1.959964,-1.959964,-1.959964\n"
       "5,-1.644854,-1.43,-1.42\n10,-1.281552,-1.281552,-1.281552\n50,0.000000,-0.12,-0.13\n"
       "90,1.281552,1.281552,1.281552\n95,1.644854,1.87,1.88\n97.5,1.959964,1.959964,1.959964\n"
       "98,2.053749,2.053749,2.053749\n99,2.326348,2.326348,2.326348\n99.5,2.575829,2.575829,2.575829\n"
       "99.9,3.090232,3.090232,3.090232\n99.99,3.719016,3.719016,3.719016\n"},
      {kTablesFile,
       "file,description,recipe\nmale.cor,Male Adults,strata\nfemale.cor,Female Adults,strata\n"
       "inf6-8.cor,Infants 6-8 months,strata\n"},
      {std::string(kCorrelationFolder) + "/male.cor",
       "\tStature\tSitting height\nStature\t1\t0.7\nSitting height\t0.7\t1\n"},
      {std::string(kCorrelationFolder) + "/female.cor", "\tStature\nStature\t1\n"},
      {std::string(kCorrelationFolder) + "/inf6-8.cor", "\tWeight\nWeight\t1\n"},
      {kVersionFile, "2.0-test\n"},
      {kDefaultsFile,
       "adult-smallest\tDutch Female\t20-60 years\nadult-largest\tUS Army Male 2012\t17-58 years\n"
       "infant-smallest\tUS Infants\t6-8 months\ninfant-largest\tUS Infants\t6-8 months\n"},
  };
}

class BuildStage : public ::testing::Test {
 protected:
  void SetUp() override { PercentileTable::Process().Clear(); }
  void TearDown() override { PercentileTable::Process().Clear(); }

  void WriteData(const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) Put(data.Path(), name, text);
  }

  testing::TempFolder data;
  testing::TempFolder system;
  testing::RecordingFrontEnd frontEnd;
};

TEST_F(BuildStage, WritesFilesTheEngineReads) {
  WriteData(BuildFixture());
  Build(data.Path(), system.Path());

  PeopleData adults(system.Path(), false);
  PeopleData infants(system.Path(), true);
  EXPECT_TRUE(frontEnd.messages.empty());
  ASSERT_EQ(adults.populationCount(), 2);
  EXPECT_EQ(adults.AdjustmentCaptions()[0], "Headwear");
  EXPECT_EQ(adults.AdjustmentCaptions()[4], "Gloves");

  Population* army = adults.FindPopulation("US Army Male 2012", "17-58 years");
  Population* dutch = adults.FindPopulation("Dutch Female", "20-60 years");
  ASSERT_TRUE(army && dutch);
  EXPECT_EQ(DefaultCorrelationFile(*army), "male.cor");
  EXPECT_EQ(DefaultCorrelationFile(*dutch), "female.cor");

  Measurement& stature = adults.FindDimension("Stature");
  EXPECT_EQ(stature.id, 1);
  EXPECT_FLOAT_EQ(stature.MeanAt(army->column), 1756.2f);
  EXPECT_FLOAT_EQ(stature.SdAt(army->column), 68.5f);
  EXPECT_FLOAT_EQ(stature.MeanAt(dutch->column), 1680.0f);
  EXPECT_FLOAT_EQ(stature.femaleSkewWeight, 0.12f);
  EXPECT_FLOAT_EQ(stature.adjustments[0], 1.0f);
  EXPECT_FALSE(stature.adjustmentPresent[2]);
  EXPECT_EQ(stature.notes,
            "Floor to the top of the head. Sources: ANSUR II (US Army, 2010-2012) for the Army 2012 groups; "
            "published "
            "summary statistics for the groups typed in from reports.");

  Measurement& sitting = adults.FindDimension("Sitting height");
  EXPECT_EQ(sitting.slumpApplies, 1);
  EXPECT_FALSE(sitting.IsAvailableFor(dutch->column));
  EXPECT_TRUE(adults.FindDimension("Weight").noAdjustments);

  Population* babies = infants.FindPopulation("US Infants", "6-8 months");
  ASSERT_NE(babies, nullptr);
  EXPECT_TRUE(babies->isInfant);
  EXPECT_EQ(DefaultCorrelationFile(*babies), "inf6-8.cor");
  EXPECT_FLOAT_EQ(infants.FindDimension("Weight").MeanAt(babies->column), 8.3f);

  EXPECT_EQ(ReadTextFile(system.File("correlat.dat")),
            "# Correlation tables: description, a tab, the file name.\nMale Adults\tmale.cor\n"
            "Female Adults\tfemale.cor\nInfants 6-8 months\tinf6-8.cor\n");
  EXPECT_EQ(ReadTextFile(system.File("male.cor")), BuildFixture().at("correlation/male.cor"));
  EXPECT_EQ(ReadTextFile(system.File("defaults.txt")), BuildFixture().at(kDefaultsFile));
  EXPECT_EQ(ReadDataSetVersion(system.Path()), "2.0-test");
  ASSERT_NE(PercentileTable::Process().Find(95.0f), nullptr);
  EXPECT_FLOAT_EQ(PercentileTable::Process().Find(95.0f)->maleSkewZ, 1.87f);
}

TEST_F(BuildStage, RefusesFaultyDataAndWritesNothing) {
  const struct {
    const char* file;
    std::function<std::string(std::string)> change;
    const char* message;
  } cases[] = {
      {kDefaultsFile, [](std::string t) { return t.replace(t.find("Dutch"), 5, "Swiss"); },
       "no population \"Swiss Female\""},
      {kDefaultsFile, [](std::string t) { return t.substr(0, t.size() - 1); }, "no line feed"},
      {kDefaultsFile, [](std::string t) { return t.replace(0, 14, "adult-smallish"); },
       "unknown or repeated key"},
      {kAdultStatisticsFile,
       [](std::string t) { return t + "US Army Male 2012,17-58 years,Span,1,1,1,0,0,0,0,0,0\n"; },
       "no dimension \"Span\""},
      {kAdultStatisticsFile,
       [](std::string t) { return t + "US Army Male 2012,17-58 years,Stature,1,1,1,0,0,0,0,0,0\n"; },
       "given twice"},
      {kAdultStatisticsFile, [](std::string t) { return t + "Nobody,1 years,Stature,1,1,1,0,0,0,0,0,0\n"; },
       "no population \"Nobody\""},
      {kPublishedStatisticsFile, [](std::string t) { return t.replace(t.find("1680"), 4, "-5"); },
       "positive number"},
      {kPublishedStatisticsFile,
       [](std::string) { return std::string("population,age,dimension,n,mean,sd\n"); },
       "\"Dutch Female\", \"20-60 years\" has no figures"},
      {kTablesFile,
       [](std::string t) { return t.replace(t.find("female.cor,Female Adults,strata\n"), 31, ""); },
       "female.cor, which is not listed"},
      {kSkewWeightsFile,
       [](std::string t) { return t.replace(t.find("adult,Weight,0.85"), 17, "adult,Weight,abc"); },
       "not numbers"},
      {kPercentilesFile, [](std::string t) { return t + "50,0,0,0\n"; }, "must rise"},
      {kVersionFile, [](std::string t) { return t + "2.1\n"; }, "one line"},
      {kAdultCatalogueFile,
       [](std::string t) { return t.replace(t.find("Body mass."), 10, std::string(32000, 'x')); },
       "longer than the program reads"},
      {kAdultPopulationsFile,
       [](std::string t) { return t.replace(t.find("Dutch Female"), 12, "Dutch Infant"); },
       "says Infant but is not an infant group"},
      {kInfantPopulationsFile, [](std::string t) { return t.replace(t.find("US Infants"), 10, "US Babies"); },
       "must say Infant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto files = BuildFixture();
    files[c.file] = c.change(files[c.file]);
    WriteData(files);
    try {
      Build(data.Path(), system.Path());
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(system.File(kAdultDataFile)));
    EXPECT_FALSE(fs::exists(system.File("correlat.dat")));
  }
}

// ---- derive ----

// Eight NHANES cycle files (the first holds everybody) and a recipe with two adult and three infant groups.
class DeriveStage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string rows;
    auto add = [&](int sex, int years, int months, bool pregnant, double weight, const std::string& height,
                   const std::string& mass, const std::string& length) {
      rows += std::to_string(sex) + "," + std::to_string(years) + "," + std::to_string(months) + "," +
              std::to_string(months) + "," + (pregnant ? "1" : "2") + "," + Fixed(weight, 1) + "," + height +
              "," + mass + "," + length + "\n";
    };
    for (int i = 0; i < 120; ++i) {
      add(1, 30, 0, false, i % 2 == 0 ? 1.0 : 3.0, Fixed(170 + (i % 20) * 0.5, 1), Fixed(60 + i * 0.2, 1),
          "");
    }
    for (int i = 0; i < 110; ++i)
      add(2, 30, 0, false, 2.0, Fixed(160 + i % 10, 1), Fixed(55 + i % 11, 1), "");
    // Pregnant women count for stature, not for weight.
    for (int i = 0; i < 40; ++i) add(2, 30, 0, true, 2.0, "160.0", "90.0", "");
    // Infants of 6 to 8 months; only some had their length taken.
    for (int sex = 1; sex <= 2; ++sex) {
      for (int i = 0; i < 110; ++i) {
        add(sex, 0, 6 + i % 3, false, 1.0, "", Fixed(8 + (i % 10) * 0.1, 1),
            i < 60 ? Fixed(68 + (i % 10) * 0.3, 1) : "");
      }
    }
    const std::string header = "RIAGENDR,RIDAGEYR,RIDAGEMN,RIDEXAGM,RIDEXPRG,WTMEC2YR,BMXHT,BMXWT,BMXRECUM\n";
    const char* cycles[] = {"2003-2004", "2005-2006", "2007-2008", "2009-2010",
                            "2011-2012", "2013-2014", "2015-2016", "2017-2018"};
    for (const char* cycle : cycles)
      Put(raw.Path(), std::string("nhanes/") + cycle + ".csv", header + (cycle == cycles[0] ? rows : ""));

    const std::string dimensionHeader =
        "name,ansur2,ansur1988,nhanes,slump,Headwear,Footwear,Thin clothing,Thick clothing,Gloves,notes\n";
    const std::string populationHeader = "name,age,survey,sex,age unit,from,to,correlation table,stratum\n";
    Put(data.Path(), kAdultCatalogueFile,
        dimensionHeader + "Stature,,,BMXHT,0,1,1,,,,S.\nWeight,,,BMXWT,0,n/a,,,,,W.\n");
    Put(data.Path(), kInfantCatalogueFile,
        dimensionHeader + "Recumbent length,,,BMXRECUM,0,1,1,,,,L.\nWeight,,,BMXWT,0,n/a,,,,,W.\n");
    Put(data.Path(), kAdultPopulationsFile,
        populationHeader +
            "US Civilian Male,25-34 years,nhanes,male,years,25,34,civmale,1\n"
            "US Civilian Female,25-34 years,nhanes,female,years,25,34,civfemale,1\n");
    Put(data.Path(), kInfantPopulationsFile,
        populationHeader +
            "US Infant Boys,6-8 months,nhanes,male,months,6,8,inf6-8,1\n"
            "US Infant Girls,6-8 months,nhanes,female,months,6,8,inf6-8,1\n"
            "US Infants,6-8 months,nhanes,both,months,6,8,inf6-8,0\n");
    Put(data.Path(), kTablesFile,
        "file,description,recipe\ncivmale.cor,Male Adults,strata\ncivfemale.cor,Female Adults,strata\n"
        "mixed.cor,Mixed Adults,average civmale.cor civfemale.cor\ninf6-8.cor,Infants 6-8 months,strata\n");
    Put(data.Path(), kVersionFile, "2.0-test\n");
    Put(data.Path(), kDefaultsFile,
        "adult-smallest\tUS Civilian Female\t25-34 years\nadult-largest\tUS Civilian Male\t25-34 years\n"
        "infant-smallest\tUS Infants\t6-8 months\ninfant-largest\tUS Infants\t6-8 months\n");
  }
  void TearDown() override { PercentileTable::Process().Clear(); }

  std::map<std::string, std::vector<std::string>> Statistics(const char* file) {
    const CsvTable table = CsvTable::Read(data.File(file));
    std::map<std::string, std::vector<std::string>> rows;
    for (const auto& row : table.Rows()) rows[row[0] + "|" + row[1] + "|" + row[2]] = row;
    return rows;
  }

  testing::TempFolder raw;
  testing::TempFolder data;
};

TEST_F(DeriveStage, WeighsSubjectsAndLeavesOutWhatTheRulesExclude) {
  Derive(raw.Path(), data.Path());
  auto adults = Statistics(kAdultStatisticsFile);
  double sum = 0.0, total = 0.0;
  for (int i = 0; i < 120; ++i) {
    const double w = i % 2 == 0 ? 1.0 : 3.0;
    sum += w * (1700 + (i % 20) * 5);
    total += w;
  }
  const auto& men = adults.at("US Civilian Male|25-34 years|Stature");
  EXPECT_EQ(men[3], "120");
  EXPECT_EQ(men[4], Fixed(sum / total, 1));
  const auto& womenWeight = adults.at("US Civilian Female|25-34 years|Weight");
  EXPECT_EQ(womenWeight[3], "110");
  EXPECT_EQ(womenWeight[4], "60.00");
  EXPECT_EQ(adults.at("US Civilian Female|25-34 years|Stature")[3], "150");

  // Length was taken for too few infants of the band, so no group gets it.
  auto infants = Statistics(kInfantStatisticsFile);
  EXPECT_EQ(infants.count("US Infants|6-8 months|Recumbent length"), 0u);
  EXPECT_EQ(infants.count("US Infant Boys|6-8 months|Recumbent length"), 0u);
  EXPECT_EQ(infants.at("US Infants|6-8 months|Weight")[3], "220");
  const std::string quality = ReadTextFile(data.File(kQualityFile));
  EXPECT_NE(quality.find("| US Infants | 6-8 months | Recumbent length | 120 | 220 |"), std::string::npos);

  const CsvTable percentiles = CsvTable::Read(data.File(kPercentilesFile));
  EXPECT_EQ(percentiles.Rows().front()[0], "0.001");
  EXPECT_EQ(percentiles.Rows().back()[0], "99.999");
}

// Puts a SEQN column in front of a cycle file, numbering its persons from first.
void NumberPersons(const std::string& path, int first) {
  const std::string text = ReadTextFile(path);
  std::string numbered;
  std::size_t start = 0;
  for (int line = 0; start < text.size(); ++line) {
    const std::size_t end = text.find('\n', start);
    numbered += (line == 0 ? std::string("SEQN") : std::to_string(first + line - 1)) + "," +
                text.substr(start, end - start + 1);
    start = end + 1;
  }
  WriteTextFile(path, numbered);
}

TEST_F(DeriveStage, ScreensRecordingErrorsOutAndListsThem) {
  const std::string cycle = raw.File("nhanes/2003-2004.csv");
  // A body mass no man of that height has, and a heavy one that men do have.
  WriteTextFile(cycle, ReadTextFile(cycle) + "1,30,0,0,2,1.0,175.0,300.0,\n1,30,0,0,2,1.0,178.0,120.0,\n");
  NumberPersons(cycle, 1000);
  Derive(raw.Path(), data.Path());

  const CsvTable excluded = CsvTable::Read(data.File(kExcludedFile));
  ASSERT_EQ(excluded.Rows().size(), 1u);
  const auto& row = excluded.Rows().front();
  const int persons = 120 + 110 + 40 + 220;
  EXPECT_EQ(row[excluded.Column("survey")], "nhanes");
  EXPECT_EQ(row[excluded.Column("subject")], std::to_string(1000 + persons));
  EXPECT_EQ(row[excluded.Column("dimension")], "Weight");
  EXPECT_EQ(row[excluded.Column("value")], "300.00");
  // Body mass and height do not go together in the fixture, so the median is all there is to compare with.
  EXPECT_NE(row[excluded.Column("reason")].find("robust SD above the median (72.00)"), std::string::npos)
      << row[excluded.Column("reason")];
  EXPECT_NE(row[excluded.Column("reason")].find("in US Civilian Male 25-34 years"), std::string::npos);
  // The review list says why it went.
  const CsvTable review = CsvTable::Read(data.File(kScreeningReviewFile));
  ASSERT_FALSE(review.Rows().empty());
  const auto& out = review.Rows().front();
  EXPECT_EQ(out[review.Column("subject")], std::to_string(1000 + persons));
  EXPECT_EQ(out[review.Column("decision")], "out");
  auto adults = Statistics(kAdultStatisticsFile);
  EXPECT_EQ(adults.at("US Civilian Male|25-34 years|Weight")[3], "121");
  // The man's stature stays: only the value in error goes.
  EXPECT_EQ(adults.at("US Civilian Male|25-34 years|Stature")[3], "122");
  EXPECT_NE(ReadTextFile(data.File(kQualityFile)).find("| NHANES 2003-2018 (US civilians, weighted) | 1 |"),
            std::string::npos);
}

TEST_F(DeriveStage, AnExtremeGoesUnlessThePersonsOtherMeasurementsBearItOut) {
  // Men whose body mass follows their stature closely: a heavy man of ordinary height is a recording
  // error; a very tall man who is as heavy as his height says is the real tail, though far from the median.
  const std::string cycle = raw.File("nhanes/2003-2004.csv");
  std::string text;
  const std::string old = ReadTextFile(cycle);
  for (std::size_t start = 0; start < old.size();) {
    const std::size_t end = old.find('\n', start);
    const std::string line = old.substr(start, end - start + 1);
    if (line.rfind("1,30,", 0) != 0) text += line;
    start = end + 1;
  }
  for (int k = 0; k < 300; ++k) {
    const double stature = 165.0 + (k % 30) * 0.7;
    text +=
        "1,30,0,0,2,1.0," + Fixed(stature, 1) + "," + Fixed(stature - 100.0 + (k % 7 - 3) * 0.8, 1) + ",\n";
  }
  text += "1,30,0,0,2,1.0,175.0,110.0,\n";  // 35 kg more than his height says
  text += "1,30,0,0,2,1.0,215.0,115.5,\n";  // as heavy as his height says
  WriteTextFile(cycle, text);
  NumberPersons(cycle, 1000);
  Derive(raw.Path(), data.Path());

  const CsvTable review = CsvTable::Read(data.File(kScreeningReviewFile));
  std::map<std::string, std::string> decisions;  // "subject dimension" -> decision
  for (const auto& row : review.Rows())
    decisions[row[review.Column("subject")] + " " + row[review.Column("dimension")]] =
        row[review.Column("decision")];
  const int women = 110 + 40, infants = 220;
  const std::string wrong = std::to_string(1000 + women + infants + 300);
  const std::string tall = std::to_string(1000 + women + infants + 301);
  EXPECT_EQ(decisions[wrong + " Weight"], "out");
  EXPECT_EQ(decisions[tall + " Stature"], "kept");
  EXPECT_NE(decisions[tall + " Weight"], "out");
  const CsvTable excluded = CsvTable::Read(data.File(kExcludedFile));
  ASSERT_EQ(excluded.Rows().size(), 1u);
  EXPECT_NE(excluded.Rows()[0][excluded.Column("reason")].find("above what the person's stature predict"),
            std::string::npos);
}

TEST_F(DeriveStage, APopulationsOwnTailShapesFitItsTailsInTheProgram) {
  // Men whose body mass is log-normal (log SD 0.3), independent of their height.
  const std::string cycle = raw.File("nhanes/2003-2004.csv");
  std::string text;
  const std::string old = ReadTextFile(cycle);
  std::size_t start = 0;
  while (start < old.size()) {
    const std::size_t end = old.find('\n', start);
    const std::string line = old.substr(start, end - start + 1);
    if (line.rfind("1,30,", 0) != 0) text += line;
    start = end + 1;
  }
  const int men = 2000;
  for (int k = 0; k < men; ++k) {
    const double mass = 75.0 * std::exp(0.3 * InverseNormal((k + 0.5) / men));
    text += "1,30,0,0,2,1.0," + Fixed(170 + ((k * 7) % 20) * 0.5, 1) + "," + Fixed(mass, 1) + ",\n";
  }
  WriteTextFile(cycle, text);
  Derive(raw.Path(), data.Path());
  const CsvTable statistics = CsvTable::Read(data.File(kAdultStatisticsFile));
  const std::vector<std::string>* row = nullptr;
  for (const auto& r : statistics.Rows()) {
    if (r[0] == "US Civilian Male" && r[2] == "Weight") row = &r;
  }
  ASSERT_NE(row, nullptr);
  auto number = [&](const char* column) {
    double value = 0.0;
    EXPECT_TRUE(ParseNumber((*row)[statistics.Column(column)], value)) << column;
    return value;
  };
  EXPECT_EQ((*row)[statistics.Column("effective n")], "2000.0");
  // Both tails take the log-normal's own shape; the median is the data's.
  EXPECT_NEAR(number("lower skew shape"), 0.3, 0.03);
  EXPECT_NEAR(number("upper skew shape"), 0.3, 0.03);
  EXPECT_NEAR(number("median z"), (number("p50") - number("mean")) / number("sd"), 1e-3);

  testing::TempFolder system;
  Build(data.Path(), system.Path());
  testing::RecordingFrontEnd frontEnd;
  PeopleData adults(system.Path(), false);
  const Population& group = *adults.FindPopulation("US Civilian Male", "25-34 years");
  const Measurement& weight = adults.FindDimension("Weight");
  EXPECT_EQ(weight.SampleAt(group.column).count, men);
  for (const auto& [percent, empirical, error] :
       {std::tuple{5.0f, "p5", "se p5"}, std::tuple{95.0f, "p95", "se p95"}}) {
    SCOPED_TRACE(percent);
    const double predicted = *ValueAtPercentile(group, weight, percent);
    EXPECT_NEAR(predicted, number(empirical), 2.0 * number(error));
    // The normal model misses the tail by far more.
    const double normal = number("mean") + number("sd") * InverseNormal(percent / 100.0);
    EXPECT_GT(std::fabs(normal - number(empirical)), 2.0 * number(error));
  }
  PercentileTable::Process().Clear();
}

TEST_F(DeriveStage, InfantBandsTheSurveyDidNotMeasureTakeTheGrowthChart) {
  // Head circumference is in the catalogue but nobody in the survey files had it measured.
  Put(data.Path(), kInfantCatalogueFile,
      "name,ansur2,ansur1988,nhanes,slump,Headwear,Footwear,Thin clothing,Thick clothing,Gloves,notes\n"
      "Weight,,,BMXWT,0,n/a,,,,,W.\nHead circumference,,,BMXHEAD,0,6.28,,,,,H.\n");
  // A chart whose months share one normal distribution (L = 1): 44 cm, S 0.03; boys larger than girls.
  std::string chart = "Sex,Agemos,L,M,S\r\n";
  for (const char* age : {"6", "6.5", "7.5", "8.5"}) {
    chart += std::string("1,") + age + ",1,44,0.03\r\n";
    chart += std::string("2,") + age + ",1,43,0.03\r\n";
  }
  Put(raw.Path(), "cdc2000/hcageinf.csv", chart);
  Derive(raw.Path(), data.Path());
  auto infants = Statistics(kInfantStatisticsFile);
  const auto& boys = infants.at("US Infant Boys|6-8 months|Head circumference");
  EXPECT_EQ(boys[3], "0");  // no sample
  EXPECT_EQ(boys[4], "440.0");
  EXPECT_EQ(boys[5], "13.2");
  // Both sexes mix as they occur in the band: half and half here.
  const auto& both = infants.at("US Infants|6-8 months|Head circumference");
  EXPECT_EQ(both[4], "435.0");
  EXPECT_NEAR(std::stod(both[5]), std::sqrt(0.5 * 13.2 * 13.2 + 0.5 * 12.9 * 12.9 + 5.0 * 5.0), 0.05);

  testing::TempFolder system;
  Build(data.Path(), system.Path());
  testing::RecordingFrontEnd frontEnd;
  PeopleData built(system.Path(), true);
  const Measurement& head = built.FindDimension("Head circumference");
  const Population& group = *built.FindPopulation("US Infant Boys", "6-8 months");
  EXPECT_FLOAT_EQ(head.MeanAt(group.column), 440.0f);
  EXPECT_FALSE(head.SampleAt(group.column).Known());
  EXPECT_TRUE(built.FindDimension("Weight").SampleAt(group.column).Known());
  PercentileTable::Process().Clear();
}

TEST_F(DeriveStage, InfantMonthsTheSurveyMeasuredTakeItsOwnInfants) {
  // The survey measured the heads of the infants of 6 months only (45 cm, 1 cm apart); the chart has
  // 44 cm for boys at every month. The 6-8 months band mixes the measured third with the chart.
  Put(data.Path(), kInfantCatalogueFile,
      "name,ansur2,ansur1988,nhanes,slump,Headwear,Footwear,Thin clothing,Thick clothing,Gloves,notes\n"
      "Weight,,,BMXWT,0,n/a,,,,,W.\nHead circumference,,,BMXHEAD,0,6.28,,,,,H.\n");
  std::string chart = "Sex,Agemos,L,M,S\r\n";
  for (const char* age : {"6.5", "7.5", "8.5"}) {
    chart += std::string("1,") + age + ",1,44,0.03\r\n";
    chart += std::string("2,") + age + ",1,43,0.03\r\n";
  }
  Put(raw.Path(), "cdc2000/hcageinf.csv", chart);
  const std::string cycle = raw.File("nhanes/2003-2004.csv");
  const std::string old = ReadTextFile(cycle);
  std::string text;
  int measured = 0;
  for (std::size_t start = 0; start < old.size();) {
    const std::size_t end = old.find('\n', start);
    std::string line = old.substr(start, end - start);
    start = end + 1;
    if (text.empty()) {
      text += line + ",BMXHEAD\n";
      continue;
    }
    const bool sixMonths = line.rfind("1,0,6,", 0) == 0 || line.rfind("2,0,6,", 0) == 0;
    text += line + "," + (sixMonths ? Fixed(44.5 + (measured++ % 3) * 0.5, 1) : std::string()) + "\n";
  }
  WriteTextFile(cycle, text);
  Derive(raw.Path(), data.Path());
  const CsvTable statistics = CsvTable::Read(data.File(kInfantStatisticsFile));
  const std::vector<std::string>* boys = nullptr;
  for (const auto& row : statistics.Rows()) {
    if (row[0] == "US Infant Boys" && row[1] == "6-8 months" && row[2] == "Head circumference") boys = &row;
  }
  ASSERT_NE(boys, nullptr);
  const auto field = [&](const char* column) { return (*boys)[statistics.Column(column)]; };
  EXPECT_EQ(field("n"), "37");  // the boys of 6 months
  // A third at 450 mm, two thirds from the chart at 440 mm.
  EXPECT_NEAR(std::stod(field("mean")), 440.0 + 10.0 / 3.0, 0.5);
  EXPECT_GT(std::stod(field("se p50")), 0.0);
  EXPECT_EQ(field("source"),
            "NHANES 2003-2004 (US civilians, weighted) at 6 months; CDC 2000 growth chart, head "
            "circumference-for-age at 7, 8 months");
}

TEST_F(DeriveStage, GroupsOfTheLatestCyclesTakeOnlyThoseCycles) {
  std::string recent = "RIAGENDR,RIDAGEYR,RIDAGEMN,RIDEXAGM,RIDEXPRG,WTMEC2YR,BMXHT,BMXWT,BMXRECUM\n";
  for (int i = 0; i < 100; ++i)
    recent += "1,30,0,0,2,1.0," + Fixed(175 + (i % 10) * 0.5, 2) + "," + Fixed(80 + i % 5, 1) + ",\n";
  Put(raw.Path(), "nhanes/2017-2018.csv", recent);
  Put(data.Path(), kAdultPopulationsFile,
      "name,age,survey,sex,age unit,from,to,correlation table,stratum,cycles\n"
      "US Civilian Male,25-34 years,nhanes,male,years,25,34,civmale,1,\n"
      "US Civilian Female,25-34 years,nhanes,female,years,25,34,civfemale,1,\n"
      "US Civilian Male 2017-2018,25-34 years,nhanes,male,years,25,34,civmale,0,2017-2018\n");
  Derive(raw.Path(), data.Path());
  auto adults = Statistics(kAdultStatisticsFile);
  const auto& latest = adults.at("US Civilian Male 2017-2018|25-34 years|Stature");
  EXPECT_EQ(latest[3], "100");
  EXPECT_EQ(latest[4], "1772.5");
  EXPECT_EQ(adults.at("US Civilian Male|25-34 years|Stature")[3], "220");
}

TEST_F(DeriveStage, CorrelationTablesFollowTheRecipes) {
  Derive(raw.Path(), data.Path());
  auto read = [&](const char* file) { return ReadTextFile(data.File(std::string("correlation/") + file)); };
  const std::string male = read("civmale.cor");
  EXPECT_EQ(male.substr(0, male.find('\n')), "\tStature\tWeight");
  auto coefficient = [](const std::string& text) {
    const std::size_t row = text.find("\nStature\t1\t");
    return std::strtod(text.c_str() + row + 11, nullptr);
  };
  const double r = coefficient(male);
  EXPECT_GT(r, 0.0);
  EXPECT_LT(r, 1.0);
  const double mixed = coefficient(read("mixed.cor"));
  EXPECT_NEAR(mixed, 0.5 * (r + coefficient(read("civfemale.cor"))), 1e-5);
  // Only weight was measured on enough infants.
  EXPECT_EQ(read("inf6-8.cor"), "\tWeight\nWeight\t1\n");
}

TEST_F(DeriveStage, EstimatesCoefficientsOfMeasuresNeverTakenTogether) {
  // Calf in the first cycle, hip in the last: no man has both.
  unsigned state = 12345;
  auto normal = [&] {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) {
      state = state * 1103515245u + 12345u;
      sum += ((state >> 8) & 0xFFFF) / 65536.0;
    }
    return sum - 6.0;
  };
  auto rows = [&](bool calf) {
    std::string text;
    for (int i = 0; i < 150; ++i) {
      const double size = normal(), height = normal();
      const double stature = 1700 + 70 * (0.3 * size + 0.95 * height);
      const double weight = 80 + 12 * (0.9 * size + 0.3 * height + 0.3 * normal());
      const double girth = 400 + 40 * (0.8 * size + 0.6 * normal());
      text += "1,30,0,0,2,1.0," + Fixed(stature / 10, 1) + "," + Fixed(weight, 1) + "," +
              Fixed(girth / 10, 1) + "\n";
    }
    // The infant groups of the recipe keep their weights.
    for (int i = 0; i < 220 && !calf; ++i) {
      text += std::to_string(1 + i % 2) + ",0,7,7,2,1.0,," + Fixed(8 + (i % 10) * 0.1, 1) + ",\n";
    }
    return (calf ? "RIAGENDR,RIDAGEYR,RIDAGEMN,RIDEXAGM,RIDEXPRG,WTMEC2YR,BMXHT,BMXWT,BMXCALF\n"
                 : "RIAGENDR,RIDAGEYR,RIDAGEMN,RIDEXAGM,RIDEXPRG,WTMEC2YR,BMXHT,BMXWT,BMXHIP\n") +
           text;
  };
  const std::string empty = "RIAGENDR,RIDAGEYR,RIDAGEMN,RIDEXAGM,RIDEXPRG,WTMEC2YR,BMXHT,BMXWT,BMXRECUM\n";
  for (const char* cycle : {"2005-2006", "2007-2008", "2009-2010", "2011-2012", "2013-2014", "2015-2016"}) {
    Put(raw.Path(), std::string("nhanes/") + cycle + ".csv", empty);
  }
  Put(raw.Path(), "nhanes/2003-2004.csv", rows(true));
  Put(raw.Path(), "nhanes/2017-2018.csv", rows(false));
  Put(data.Path(), kAdultCatalogueFile,
      "name,ansur2,ansur1988,nhanes,slump,Headwear,Footwear,Thin clothing,Thick clothing,Gloves,notes\n"
      "Stature,,,BMXHT,0,1,1,,,,S.\nWeight,,,BMXWT,0,n/a,,,,,W.\n"
      "Hip circumference,,,BMXHIP,0,,,6.28,6.28,,H.\n"
      "Calf circumference,,,BMXCALF,0,,,6.28,6.28,,C.\n");
  Put(data.Path(), kAdultPopulationsFile,
      "name,age,survey,sex,age unit,from,to,correlation table,stratum\n"
      "US Civilian Male,25-34 years,nhanes,male,years,25,34,civmale,1\n");
  Put(data.Path(), kTablesFile,
      "file,description,recipe\ncivmale.cor,Male Adults,strata\ninf6-8.cor,Infants 6-8 months,strata\n");
  Put(data.Path(), kDefaultsFile,
      "adult-smallest\tUS Civilian Male\t25-34 years\nadult-largest\tUS Civilian Male\t25-34 years\n"
      "infant-smallest\tUS Infants\t6-8 months\ninfant-largest\tUS Infants\t6-8 months\n");
  Derive(raw.Path(), data.Path());
  const CsvTable table = CsvTable::Parse(
      [&] {
        std::string text = ReadTextFile(data.File("correlation/civmale.cor"));
        for (char& c : text) c = c == '\t' ? ',' : c;
        return "name" + text;
      }(),
      "civmale.cor");
  ASSERT_EQ(table.Header(), (std::vector<std::string>{"name", "Stature", "Weight", "Hip circumference",
                                                      "Calf circumference"}));
  auto r = [&](int i, int j) { return std::strtod(table.Rows().at(i).at(j + 1).c_str(), nullptr); };
  // r(calf, hip) = r(calf, C) R(C, C)^-1 r(C, hip) with C = stature and weight.
  const double det = 1 - r(0, 1) * r(0, 1);
  const double x0 = (r(0, 2) - r(0, 1) * r(1, 2)) / det;
  const double x1 = (r(1, 2) - r(0, 1) * r(0, 2)) / det;
  EXPECT_NEAR(r(3, 2), r(3, 0) * x0 + r(3, 1) * x1, 2e-5);
  EXPECT_GT(r(3, 2), 0.3);
}

TEST_F(DeriveStage, SameInputsGiveTheSameFilesAndABuildableFolder) {
  Derive(raw.Path(), data.Path());
  const std::string first = ReadTextFile(data.File(kAdultStatisticsFile)) +
                            ReadTextFile(data.File(kQualityFile)) +
                            ReadTextFile(data.File("correlation/civmale.cor"));
  Derive(raw.Path(), data.Path());
  EXPECT_EQ(ReadTextFile(data.File(kAdultStatisticsFile)) + ReadTextFile(data.File(kQualityFile)) +
                ReadTextFile(data.File("correlation/civmale.cor")),
            first);
  testing::TempFolder system;
  Build(data.Path(), system.Path());
  testing::RecordingFrontEnd frontEnd;
  PeopleData infants(system.Path(), true);
  EXPECT_FALSE(infants.FindDimension("Recumbent length").IsAvailableFor(0));
  EXPECT_TRUE(infants.FindDimension("Weight").IsAvailableFor(0));
}

TEST_F(DeriveStage, ReportsAMissingSurveyFile) {
  fs::remove(raw.File("nhanes/2011-2012.csv"));
  try {
    Derive(raw.Path(), data.Path());
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("2011-2012.csv"), std::string::npos) << error.what();
  }
}

// ---- the committed data set ----

std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return files;
}

TEST(CommittedDataSet, RebuildsByteForByteFromTheRawSurveys) {
  const fs::path rawFolder = RawSurveys();
  if (!fs::exists(rawFolder / "nhanes")) GTEST_SKIP() << "raw survey data not present at " << rawFolder;
  const fs::path source(QUENDALRIX_SOURCE_DIR);
  testing::TempFolder data;
  testing::TempFolder system;
  // The hand-written recipe goes in; everything else must come out again.
  const std::set<std::string> recipe = {kAdultCatalogueFile,      kInfantCatalogueFile, kAdultPopulationsFile,
                                        kInfantPopulationsFile,   kTablesFile,          kDefaultsFile,
                                        kPublishedStatisticsFile, kVersionFile,         "README.md"};
  for (const auto& name : recipe) {
    if (fs::exists(source / "data" / name)) fs::copy_file(source / "data" / name, data.File(name));
  }
  Derive(WithTrailingSeparator(rawFolder.string()), data.Path());
  Build(data.Path(), system.Path());

  const auto committed = FilesUnder(source / "data");
  EXPECT_EQ(FilesUnder(data.Path()), committed);
  for (const auto& name : committed) {
    if (recipe.count(name)) continue;
    EXPECT_TRUE(ReadTextFile(data.File(name)) == ReadTextFile((source / "data" / name).string()))
        << name << " drifted";
  }
  // Other tools draw their files into the same folder; the data set's own files are these.
  std::set<std::string> shipped;
  for (const auto& name : FilesUnder(source / "share" / "SYSTEM")) {
    const std::set<std::string> fixed = {kAdultDataFile,   kAdultIndexFile,      kInfantDataFile,
                                         kInfantIndexFile, kPercentileTableFile, kTableListFile,
                                         kDefaultsFile,    kDataSetVersionFile,  kAdultSkewFile,
                                         kInfantSkewFile,  kAdultSampleFile,     kInfantSampleFile};
    if (fixed.count(name) || fs::path(name).extension() == ".cor") shipped.insert(name);
  }
  EXPECT_EQ(FilesUnder(system.Path()), shipped);
  for (const auto& name : FilesUnder(system.Path())) {
    EXPECT_TRUE(ReadTextFile(system.File(name)) ==
                ReadTextFile((source / "share" / "SYSTEM" / name).string()))
        << name << " drifted";
  }
}

}  // namespace
}  // namespace quendalrix::data_compiler
