#include "core/data/population.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/base/engine_error.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/number_input.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/formats/scrambled_line_reader.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

using testing::DataFixture;

TEST(Population, PropertiesFollowFromTheName) {
  struct Case {
    const char* name;
    int sex;
    bool child, infant;
  };
  const std::vector<Case> cases = {
      {"UK Male", kSexMale, false, false},      {"UK Female", kSexFemale, false, false},
      {"Young women", kSexMale, false, false},  {"Male and female adults", kSexFemale, false, false},
      {"Adults", kSexMixed, false, false},      {"US Boys", kSexMale, true, false},
      {"US Girls", kSexFemale, true, false},    {"US Infant Girls", kSexFemale, true, true},
      {"US Infants", kSexMixed, true, true},    {"INFANT BOYS", kSexMale, true, true},
      {"schoolgirls", kSexFemale, true, false}, {"Female army", kSexFemale, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SexCodeFromName(c.name), c.sex) << c.name;
    EXPECT_EQ(IsChildName(c.name), c.child) << c.name;
    EXPECT_EQ(IsInfantName(c.name), c.infant) << c.name;
  }
}

struct CompositeTest : ::testing::Test {
  DataFixture fixture;
  std::unique_ptr<PeopleData> adults = fixture.LoadAdults();
  std::unique_ptr<PeopleData> infants = fixture.LoadInfants();
  Measurement& stature = adults->FindDimension("Stature");
  const Population& men = *adults->FindPopulation("UK Male", "19-65 years");
  const Population& women = *adults->FindPopulation("UK Female", "19-65 years");
};

TEST_F(CompositeTest, PropertiesComeFromTheConstituents) {
  MultiplePopulation& mixed = adults->CreateComposite("Shoppers");
  mixed.AddConstituent("uk male", "19-65 YEARS", 50);
  mixed.AddConstituent("UK Female", "19-65 years", 50);
  EXPECT_EQ(mixed.sexCode, kSexMixed);
  EXPECT_FLOAT_EQ(mixed.MaleShare(), 0.5f);
  EXPECT_FALSE(mixed.isChild);

  MultiplePopulation& males = adults->CreateComposite("Men and boys");
  males.AddConstituent("UK Male", "19-65 years", 70);
  males.AddConstituent("UK Boys", "8 years", 30);
  EXPECT_EQ(males.sexCode, kSexMale);
  EXPECT_FLOAT_EQ(males.MaleShare(), 1.0f);
  EXPECT_FALSE(males.isChild);  // not every constituent is a child

  MultiplePopulation& babies = infants->CreateComposite("Babies");
  babies.AddConstituent("US Infant Boys", "0-2 months", 40);
  babies.AddConstituent("US Infant Girls", "0-2 months", 60);
  EXPECT_TRUE(babies.isInfant);
  EXPECT_TRUE(babies.isChild);
  EXPECT_EQ(babies.sexCode, kSexMixed);
  EXPECT_FLOAT_EQ(babies.MaleShare(), 0.4f);

  // The composites sit in the data set's list in name order.
  EXPECT_EQ(adults->FindPopulation("Shoppers", ""), &mixed);
  EXPECT_EQ(adults->Populations().front()->name, "Men and boys");
}

TEST_F(CompositeTest, AddingTheSameConstituentAgainKeepsTheLaterProportionAtTheEnd) {
  MultiplePopulation& group = adults->CreateComposite("Group");
  group.AddConstituent("UK Male", "19-65 years", 30);
  group.AddConstituent("UK Female", "19-65 years", 40);
  group.AddConstituent("UK Male", "19-65 years", 60);
  ASSERT_EQ(group.Constituents().size(), 2u);
  EXPECT_EQ(group.Constituents()[0].name, "UK Female");
  EXPECT_EQ(group.Constituents()[1].name, "UK Male");
  EXPECT_EQ(group.Constituents()[1].proportion, 60);
}

TEST_F(CompositeTest, LookupFailuresRaiseTheirTexts) {
  MultiplePopulation& group = adults->CreateComposite("Group");
  adults->CreateComposite("Other group");
  // A composite is no constituent, not even of itself (that would make it contain itself).
  const std::vector<std::pair<const char*, const char*>> missing = {{"Martians", "19-65 years"},
                                                                    {"UK Male", "8 years"},
                                                                    {"UK Female", "1 year"},
                                                                    {"Group", ""},
                                                                    {"Other group", ""}};
  for (const auto& [name, age] : missing) {
    try {
      group.AddConstituent(name, age, 50);
      ADD_FAILURE() << name << " " << age << " was found";
    } catch (const EngineError& error) {
      EXPECT_STREQ(
          error.what(),
          "Composite population lookup failed!/nTry deleting this User Group, or reinstalling Quendalrix");
    }
  }
  EXPECT_TRUE(group.Constituents().empty());
  const MultiPop unset{"UK Male", "19-65 years", 100, nullptr};
  EXPECT_THROW(unset.Group(), EngineError);
}

TEST_F(CompositeTest, AvailabilityNeedsEveryConstituent) {
  const Measurement& sitting = adults->FindDimension("Sitting height");
  MultiplePopulation& empty = adults->CreateComposite("Nobody yet");
  EXPECT_TRUE(IsDimensionAvailable(sitting, empty));

  MultiplePopulation& adultsOnly = adults->CreateComposite("Adults");
  adultsOnly.AddConstituent("UK Male", "19-65 years", 50);
  adultsOnly.AddConstituent("UK Female", "19-65 years", 50);
  EXPECT_TRUE(IsDimensionAvailable(sitting, adultsOnly));

  MultiplePopulation& family = adults->CreateComposite("Family");
  family.AddConstituent("UK Male", "19-65 years", 50);
  family.AddConstituent("UK Boys", "8 years", 50);
  EXPECT_FALSE(IsDimensionAvailable(sitting, family));
  EXPECT_TRUE(IsDimensionAvailable(stature, family));
  EXPECT_FALSE(IsDimensionAvailable(sitting, *adults->FindPopulation("UK Boys", "8 years")));
  EXPECT_FALSE(GroupValueAtPercentile(family, sitting, 50.0f, ToleranceMode::Graded).has_value());
}

TEST_F(CompositeTest, SingleGroupsUseTheirOwnColumn) {
  ASSERT_TRUE(GroupValueAtPercentile(women, stature, 95.0f, ToleranceMode::Graded).has_value());
  EXPECT_FLOAT_EQ(*GroupValueAtPercentile(women, stature, 95.0f, ToleranceMode::Graded),
                  1610.0f + 62.0f * 1.645f);
  EXPECT_EQ(GroupPercentileOfValue(men, stature, 1740.0f), 50.0f);
}

TEST_F(CompositeTest, PercentileOfValueIsTheWeightedSum) {
  MultiplePopulation& group = adults->CreateComposite("Group");
  group.AddConstituent("UK Male", "19-65 years", 75);
  group.AddConstituent("UK Female", "19-65 years", 25);
  // 1740 is the men's 50th and above the women's 98th (1610 + 2.054 x 62 = 1737.3) but below their 99th.
  EXPECT_FLOAT_EQ(GroupPercentileOfValue(group, stature, 1740.0f), 0.75f * 50.0f + 0.25f * 98.0f);
}

TEST_F(CompositeTest, SearchStopsAfterFiftyIterations) {
  // Proportions that add up to 90 can never reach the 95th percentile: the search walks up by a tenth of
  // the first constituent's median each time until it gives up.
  MultiplePopulation& group = adults->CreateComposite("Short of 100");
  group.AddConstituent("UK Male", "19-65 years", 50);
  group.AddConstituent("UK Female", "19-65 years", 40);
  const float start = 0.5f * (1740.0f + 70.0f * 1.645f) + 0.4f * (1610.0f + 62.0f * 1.645f);
  const auto value = GroupValueAtPercentile(group, stature, 95.0f, ToleranceMode::Fixed);
  ASSERT_TRUE(value.has_value());
  EXPECT_NEAR(*value, start + 49.0f * 174.0f, 0.5f);
}

// The mixture's value at a percentile, by bisection on the exact normal distribution functions.
double MixtureOracle(double percentile, const std::vector<std::array<double, 3>>& parts) {
  auto cdf = [&](double x) {
    double sum = 0.0;
    for (const auto& [share, mean, sd] : parts)
      sum += share * 0.5 * std::erfc(-(x - mean) / (sd * std::sqrt(2.0)));
    return 100.0 * sum;
  };
  double low = 0.0, high = 5000.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (low + high);
    (cdf(mid) < percentile ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

// A fine table of the exact normal distribution, so that percentiles found are close to the truth.
std::vector<PercentileTable::Row> FineNormalRows() {
  std::vector<PercentileTable::Row> rows;
  for (int i = -4200; i <= 4200; ++i) {
    const double z = i / 1000.0;
    const auto percentile = static_cast<float>(50.0 * std::erfc(-z / std::sqrt(2.0)));
    const auto zf = static_cast<float>(z);
    rows.push_back({percentile, {zf, zf, zf}});
  }
  // The percentiles the windows list must be keys too: placed at their own z, between the grid's rows.
  for (const std::string& listed : FullPercentileList()) {
    const float percentile = ParseReal(listed);
    double low = -5.0, high = 5.0;
    for (int i = 0; i < 100; ++i) {
      const double mid = 0.5 * (low + high);
      (50.0 * std::erfc(-mid / std::sqrt(2.0)) < percentile ? low : high) = mid;
    }
    const auto z = static_cast<float>(0.5 * (low + high));
    const auto at = std::lower_bound(rows.begin(), rows.end(), percentile,
                                     [](const auto& row, float p) { return row.first < p; });
    if (at == rows.end() || at->first != percentile) rows.insert(at, {percentile, {z, z, z}});
  }
  return rows;
}

TEST_F(CompositeTest, CompositeValueMatchesTheMixtureDistribution) {
  fixture.percentiles = FineNormalRows();
  fixture.Write();
  MultiplePopulation& group = adults->CreateComposite("Mixed");
  group.AddConstituent("UK Male", "19-65 years", 50);
  group.AddConstituent("UK Female", "19-65 years", 50);
  const std::vector<std::array<double, 3>> parts = {{0.5, 1740.0, 70.0}, {0.5, 1610.0, 62.0}};

  struct Case {
    float percentile;
    ToleranceMode mode;
    double tolerancePercent;
    double toleranceMillimetres;  // a tolerance in percent allows a wide range of values in the tails
  };
  // The percentiles asked for must be keys of the table, as the windows' lists are.
  const float p95 = SnapToTabulated(95.0f), p50 = SnapToTabulated(50.0f), p0_05 = SnapToTabulated(0.05f);
  const float p99_95 = SnapToTabulated(99.95f), p5 = SnapToTabulated(5.0f);
  const std::vector<Case> cases = {
      {p50, ToleranceMode::Graded, 0.1, 3.0},     {p95, ToleranceMode::Graded, 0.1, 3.0},
      {p5, ToleranceMode::Graded, 0.1, 3.0},      {p99_95, ToleranceMode::Graded, 0.001, 3.0},
      {p0_05, ToleranceMode::Graded, 0.001, 3.0}, {p95, ToleranceMode::Fixed, 0.1, 8.0},
      {p99_95, ToleranceMode::Fixed, 0.1, 200.0},
  };
  for (const Case& c : cases) {
    const auto value = GroupValueAtPercentile(group, stature, c.percentile, c.mode);
    ASSERT_TRUE(value.has_value());
    const double reached = GroupPercentileOfValue(group, stature, *value);
    // Within the mode's tolerance, or the search narrowed the interval to a thousandth of the median.
    const double oracle = MixtureOracle(c.percentile, parts);
    EXPECT_TRUE(std::fabs(reached - c.percentile) <= c.tolerancePercent + 0.002 ||
                std::fabs(*value - oracle) < 2.0)
        << c.percentile << " reached " << reached;
    EXPECT_NEAR(*value, oracle, c.toleranceMillimetres) << c.percentile;
  }
}

TEST_F(CompositeTest, DefaultCorrelationFile) {
  auto make = [](const char* name, int sex, bool child, bool infant, const char* file) {
    auto p = std::make_unique<Population>();
    p->name = name;
    p->sexCode = sex;
    p->isChild = child;
    p->SetInfant(infant);
    p->correlationFile = file;
    return p;
  };
  struct Case {
    std::unique_ptr<Population> group;
    const char* expected;
  };
  std::vector<Case> cases;
  cases.push_back({make("UK Female", kSexFemale, false, false, "Default"), "female.cor"});
  cases.push_back({make("UK Male", kSexMale, false, false, "Default"), "male.cor"});
  cases.push_back({make("Adults", kSexMixed, false, false, "Default"), "male.cor"});
  cases.push_back({make("Infants UK 1990", kSexMixed, true, true, "Default"), "infInfants.cor"});
  cases.push_back({make("Infant", kSexMixed, true, true, "Default"), "infInfant.cor"});
  cases.push_back({make("US Girls", kSexFemale, true, false, "Default"), "child.cor"});
  cases.push_back({make("UK Female", kSexFemale, false, false, "ukfemale.cor"), "ukfemale.cor"});
  for (const Case& c : cases) EXPECT_EQ(DefaultCorrelationFile(*c.group), c.expected) << c.group->name;
}

// A composite's name need not follow the measured groups' naming, so the rule can name a missing table.
TEST_F(CompositeTest, ACompositeWhoseDefaultTableIsMissingGetsTheTableTheDialogOffers) {
  const std::string folder = fixture.folder.Path();
  WriteBinaryFile(folder + "correlat.dat", "Infants 3-5 months\tinf3-5.cor\nFemale Adults\tfemale.cor\n");
  ReleaseCorrelationTableList();
  MultiplePopulation& babies = infants->CreateComposite("Baby mix");
  babies.AddConstituent("US Infants", "3-5 months", 100);
  EXPECT_EQ(DefaultCorrelationFile(babies), "inf3-5.cor") << "infBaby.cor does not exist";

  WriteBinaryFile(folder + "infBaby.cor", "\tWeight\nWeight\t1\n");
  EXPECT_EQ(DefaultCorrelationFile(babies), "infBaby.cor") << "the rule's table is there";

  // Nothing offered: the rule's name stays, and using it reports a missing file.
  MultiplePopulation& men = adults->CreateComposite("Fitters");
  men.AddConstituent("UK Male", "19-65 years", 100);
  EXPECT_EQ(DefaultCorrelationFile(men), "male.cor");
  ReleaseCorrelationTableList();
}

}  // namespace
}  // namespace quendalrix
