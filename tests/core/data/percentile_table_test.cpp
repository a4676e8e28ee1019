#include "core/data/percentile_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/measurement.h"
#include "core/data/population.h"
#include "core/formats/scrambled_line_reader.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

using testing::DataFixture;

Measurement SkewedDimension(float maleWeight, float femaleWeight) {
  Measurement dimension;
  dimension.name = "Weight";
  dimension.maleSkewWeight = maleWeight;
  dimension.femaleSkewWeight = femaleWeight;
  dimension.means = {80.0f, 0.0f, 65.0f};
  dimension.sds = {12.0f, 0.0f, 10.0f};
  return dimension;
}

std::unique_ptr<Population> Group(int sexCode, int column = 0) {
  auto group = std::make_unique<Population>();
  group->sexCode = sexCode;
  group->column = column;
  return group;
}

TEST(PercentileTable, LoadSkipsTinyPercentilesAndKeepsTheLastDuplicate) {
  DataFixture fixture;
  // The rows in descending order, a tiny percentile and a second row for 50 at the end.
  const std::vector<PercentileTable::Row> rows = testing::SmallPercentileRows();
  std::vector<PercentileTable::Row> written(rows.rbegin(), rows.rend());
  written.insert(written.begin(), {0.0001f, {-9.0f, -9.0f, -9.0f}});
  WriteBinaryFile(fixture.folder.Path() + kPercentileTableFile,
                  EncodePercentileTable(written) + EncodeDataLine({"50", "0", "-0.05", "-0.2"}));
  PercentileTable table;
  table.Load(fixture.folder.Path());
  ASSERT_EQ(table.Rows().size(), rows.size());
  EXPECT_EQ(table.Rows()[0].first, 0.001f);
  EXPECT_EQ(table.Rows()[1].first, 0.01f);
  ASSERT_NE(table.Find(50.0f), nullptr);
  EXPECT_EQ(table.Find(50.0f)->maleSkewZ, -0.05f);
  EXPECT_TRUE(table.IsLoaded());
}

TEST(PercentileTable, SkewedZBlendsByTheDimensionsWeights) {
  const PercentileEntry entry{1.0f, 2.0f, 3.0f};
  struct Case {
    int sex;
    float maleWeight, femaleWeight, maleShare, expected;
  };
  const std::vector<Case> cases = {
      {kSexMale, 0.0f, 0.9f, 1.0f, 1.0f},
      {kSexMale, 1.0f, 0.0f, 1.0f, 2.0f},
      {kSexFemale, 0.9f, 1.0f, 0.0f, 3.0f},
      {kSexFemale, 0.0f, 0.5f, 0.0f, 2.0f},
      // a = 0.4 x 0.5 = 0.2, b = 0.2 x 0.5 = 0.1: 0.7 x 1 + 0.2 x 2 + 0.1 x 3
      {kSexMixed, 0.4f, 0.2f, 0.5f, 1.4f},
      {7, 1.0f, 1.0f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(SkewedZ(entry, c.sex, SkewedDimension(c.maleWeight, c.femaleWeight), c.maleShare),
                    c.expected)
        << "sex " << c.sex << " wM " << c.maleWeight << " wF " << c.femaleWeight;
  }
}

TEST(PercentileTable, ZAtPercentileInterpolatesBetweenTabulatedNeighbours) {
  DataFixture fixture;
  const Measurement normal = SkewedDimension(0.0f, 0.0f);
  const Measurement skewed = SkewedDimension(1.0f, 1.0f);
  // 94 lies between 90 and 95; in log-odds it is 0.7417 of the way from 90 to 95.
  const double t = (std::log(94.0 / 6.0) - std::log(9.0)) / (std::log(19.0) - std::log(9.0));
  struct Case {
    float percentile;
    int sex;
    const Measurement* dimension;
    double expected;
  };
  const std::vector<Case> cases = {
      {95.0f, kSexMale, &normal, 1.645},
      {95.0f, kSexMale, &skewed, 1.8},
      {95.0f, kSexFemale, &skewed, 1.85},
      {94.0f, kSexMale, &normal, 1.282 + t * (1.645 - 1.282)},
      {94.0f, kSexMale, &skewed, 1.35 + t * (1.8 - 1.35)},
      {94.0f, kSexFemale, &skewed, 1.4 + t * (1.85 - 1.4)},
      // Outside the table: the mean.
      {0.0005f, kSexMale, &normal, 0.0},
      {99.9995f, kSexMale, &normal, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ZAtPercentile(c.percentile, c.sex, *c.dimension, c.sex == kSexMale ? 1.0f : 0.0f), c.expected,
                1e-5)
        << c.percentile << " sex " << c.sex;
  }
  // Between the two outer rows of the table, too.
  const float tail = ZAtPercentile(0.005f, kSexMale, normal, 1.0f);
  EXPECT_GT(tail, -4.265f);
  EXPECT_LT(tail, -3.719f);
}

TEST(PercentileTable, PercentileAtZWalksToTheLargestPercentileNotAboveZ) {
  DataFixture fixture;
  const Measurement normal = SkewedDimension(0.0f, 0.0f);
  struct Case {
    float z;
    float expected;
  };
  const std::vector<Case> cases = {
      {-5.0f, 0.0f},      // below the table
      {5.0f, 100.0f},     // above the table
      {0.0f, 50.0f},      // exactly an entry
      {1.0f, 50.0f},      // between 50 and 90
      {1.6446f, 95.0f},   // equal to 95's z at three decimals, slightly below it unrounded
      {1.6444f, 90.0f},   // rounds to 1.644, below 95's 1.645
      {-4.2652f, 0.0f},   // the first entry at three decimals but below it: 0
      {-4.265f, 0.001f},  // the first entry exactly
      {4.265f, 99.999f},  // the last entry exactly
      {4.2652f, 100.0f},  // just above the last entry
  };
  for (const Case& c : cases) EXPECT_EQ(PercentileAtZ(c.z, kSexMale, normal, 1.0f), c.expected) << c.z;
}

TEST(PercentileTable, TabulatedPositionsAndSnapping) {
  DataFixture fixture;
  EXPECT_EQ(CountTabulatedUpTo(0.0005f), 0);
  EXPECT_EQ(CountTabulatedUpTo(0.001f), 1);
  EXPECT_EQ(CountTabulatedUpTo(50.0f), 10);
  EXPECT_EQ(CountTabulatedUpTo(200.0f), static_cast<int>(fixture.percentiles.size()));
  EXPECT_EQ(TabulatedPercentileAt(0), 0.001f);
  EXPECT_EQ(TabulatedPercentileAt(9), 50.0f);
  const std::vector<std::pair<float, float>> snaps = {
      {0.0f, 0.001f}, {3.0f, 5.0f}, {5.0f, 5.0f}, {99.9995f, 99.999f}};
  for (const auto& [asked, snapped] : snaps) EXPECT_EQ(SnapToTabulated(asked), snapped) << asked;
}

TEST(PercentileTable, ValueAndPercentileOfOnePopulation) {
  DataFixture fixture;
  const Measurement weight = SkewedDimension(1.0f, 0.0f);
  const auto menGroup = Group(kSexMale, 0);
  const auto nobodyGroup = Group(kSexMale, 1);
  const auto womenGroup = Group(kSexFemale, 2);
  const Population& men = *menGroup;
  const Population& nobody = *nobodyGroup;
  const Population& women = *womenGroup;

  ASSERT_TRUE(ValueAtPercentile(men, weight, 95.0f).has_value());
  EXPECT_FLOAT_EQ(*ValueAtPercentile(men, weight, 95.0f), 80.0f + 12.0f * 1.8f);
  EXPECT_FLOAT_EQ(*ValueAtPercentile(women, weight, 95.0f), 65.0f + 10.0f * 1.645f);
  // Not tabulated: between the measurements at 10 and at 50, not the mean.
  EXPECT_GT(*ValueAtPercentile(men, weight, 42.0f), 80.0f - 12.0f * 1.2f);
  EXPECT_LT(*ValueAtPercentile(men, weight, 42.0f), 80.0f - 12.0f * 0.1f);
  EXPECT_FALSE(ValueAtPercentile(nobody, weight, 50.0f).has_value());

  EXPECT_EQ(PercentileOfValue(men, weight, 80.0f + 12.0f * 1.8f), 95.0f);
  EXPECT_EQ(PercentileOfValue(women, weight, 65.0f), 50.0f);
  EXPECT_EQ(PercentileOfValue(nobody, weight, 70.0f), 0.0f);
}

TEST(PercentileTable, ZeroStandardDeviationPutsEverybodyAtTheMean) {
  DataFixture fixture;
  Measurement flat = SkewedDimension(0.0f, 0.0f);
  flat.sds = {0.0f, 0.0f, 0.0f};
  const auto menGroup = Group(kSexMale, 0);
  const Population& men = *menGroup;
  EXPECT_EQ(PercentileOfValue(men, flat, 79.0f), 0.0f);
  EXPECT_EQ(PercentileOfValue(men, flat, 80.0f), 50.0f);
  EXPECT_EQ(PercentileOfValue(men, flat, 81.0f), 100.0f);
}

// A damaged table would put the 1st and 99th percentiles at the mean: the program refuses to start on it.
TEST(PercentileTable, ADamagedTableEndsTheProgramAndSaysWhy) {
  const std::string heading = EncodeDataLine({"Percentile", "z", "zm", "zf"});
  const std::string whole = EncodePercentileTable(testing::SmallPercentileRows());
  auto without = [&](const std::string& percentile) {
    std::vector<PercentileTable::Row> rows = testing::SmallPercentileRows();
    std::erase_if(rows, [&](const auto& row) { return row.first == ParseReal(percentile); });
    return EncodePercentileTable(rows);
  };
  auto changed = [&](float percentile, float normalZ) {
    std::vector<PercentileTable::Row> rows = testing::SmallPercentileRows();
    for (auto& row : rows) {
      if (row.first == percentile) row.second.normalZ = normalZ;
    }
    return EncodePercentileTable(rows);
  };
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", "", "the percentile 0.01 is missing"},
      {"headings only", heading, "the percentile 0.01 is missing"},
      {"cut short", whole.substr(0, whole.size() / 2), "is missing"},
      {"without the 99th", without("99"), "the percentile 99 is missing"},
      {"a word for a z-score", whole + EncodeDataLine({"42", "0.2", "abc", "0.2"}),
       "field 3 is not a number"},
      {"a number with a tail", whole + EncodeDataLine({"42", "0.2x", "0.2", "0.2"}),
       "field 2 is not a number"},
      {"an infinite z-score", whole + EncodeDataLine({"42", "inf", "0.2", "0.2"}), "field 2 is not a number"},
      {"too few fields", whole + EncodeDataLine({"42", "0.2", "0.2222"}), "has fewer than 4 fields"},
      {"z-scores that fall", changed(95.0f, 1.0f), "the z-scores do not increase at the percentile 95"},
      {"a percentile of 100", whole + EncodeDataLine({"100", "9", "9", "9"}),
       "the percentile 100 is not below 100"},
  };
  for (const Case& c : cases) {
    DataFixture fixture;
    fixture.frontEnd.messages.clear();
    WriteBinaryFile(fixture.folder.Path() + kPercentileTableFile, c.file);
    PercentileTable table;
    try {
      table.Load(fixture.folder.Path());
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const FatalDataError& error) {
      fixture.frontEnd.Show(error.notice());
    }
    EXPECT_FALSE(table.IsLoaded()) << c.name;
    EXPECT_TRUE(table.Rows().empty()) << c.name;
    ASSERT_EQ(fixture.frontEnd.messages.size(), 1u) << c.name;
    EXPECT_EQ(fixture.frontEnd.messages[0].caption, "QUENDALRIX CANNOT RUN:") << c.name;
    EXPECT_THAT(fixture.frontEnd.messages[0].text, ::testing::StartsWith("The file ZTABLE.DAT is damaged:\n"))
        << c.name;
    EXPECT_THAT(fixture.frontEnd.messages[0].text, ::testing::HasSubstr(c.reason)) << c.name;
  }
}

}  // namespace
}  // namespace quendalrix
