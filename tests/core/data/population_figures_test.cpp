/*
 * Exercises the optional text files that lie beside the main database and give single populations
 * their own skew or sample figures. A test writes such a file into a temporary data folder and
 * then loads the data set, because the text is read during loading. What was read is checked
 * through the conversion between percentile and value in both directions, through the figures kept
 * per column, or through the error raised. Expected values are spelled out as mean plus SD times
 * z, so the arithmetic can be followed from the test itself.
 */
#include "core/data/population_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "data/data_fixture.h"

namespace quendalrix {
namespace {

// Binary mode puts "\n" and "\r\n" on disk exactly as the test spells them, which the case with
// mixed line ends relies on. The temporary stream closes at the end of the statement, so the file
// is complete before the next load, and a second call with the same name replaces the earlier
// text.
void WriteFile(const testing::DataFixture& fixture, const char* name, const std::string& text) {
  std::ofstream(fixture.folder.File(name), std::ios::binary) << text;
}

TEST(PopulationFigures, APopulationsOwnSkewWeightReplacesItsSexsWeight) {
  // Weight's male skew weight in the database is 1; z at 95 % is 1.645 normal and 1.8 skewed.
  const struct {
    std::optional<std::string> file;  // nullopt: the folder has no side file, as older folders
    // The one-weight blend is (1 - w) x normal z + w x skewed z. Weight 0 gives 80 + 12 x 1.645 =
    // 99.74, weight 1 gives 101.6 and weight 0.5 gives 80 + 12 x 1.7225 = 100.67.
    float expectedMaleP95;
    // Empty when the file has no line for the women: a line for the men must not leak into another
    // column.
    std::optional<PopulationSkew> expectedFemaleWeights;
  } cases[] = {
      {std::nullopt, 80.0f + 12.0f * 1.8f, std::nullopt},
      {std::string(kPopulationSkewHeading) +
           "UK Male\t19-65 years\tWeight\t0\nUK Female\t19-65 years\tweight\t1.5\n",
       80.0f + 12.0f * 1.645f, PopulationSkew::Weights(1.5f, 1.5f)},
      {std::string(kPopulationSkewHeading) + "# a comment\r\n\r\nUK Male\t19-65 years\tWeight\t0.5\r\n",
       80.0f + 12.0f * (0.5f * 1.645f + 0.5f * 1.8f), std::nullopt},
      // Equal weights of both tails are the one-weight blend.
      {std::string(kTwoTailSkewHeading) + "UK Male\t19-65 years\tWeight\t0.5\t0.5\n",
       80.0f + 12.0f * (0.5f * 1.645f + 0.5f * 1.8f), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.value_or("(no file)"));
    // A fresh folder per case, so that the side file of one case cannot be found by the next.
    testing::DataFixture fixture;
    // A missing file is a normal state and leaves the database's weights in force, unlike a file
    // that is present but empty, which is refused.
    if (c.file) WriteFile(fixture, kAdultSkewFile, *c.file);
    auto adults = fixture.LoadAdults();
    Measurement& weight = adults->FindDimension("Weight");
    const Population& men = *adults->FindPopulation("UK Male", "19-65 years");
    const Population& women = *adults->FindPopulation("UK Female", "19-65 years");
    EXPECT_NEAR(*ValueAtPercentile(men, weight, 95.0f), c.expectedMaleP95, 1e-3);
    EXPECT_EQ(weight.PopulationSkewWeightAt(women.column), c.expectedFemaleWeights);
    // The conversion back agrees with the weight used.
    EXPECT_FLOAT_EQ(PercentileOfValue(men, weight, c.expectedMaleP95 + 0.01f), 95.0f);
  }
}

TEST(PopulationFigures, EachTailTakesItsOwnWeightAndTheyMeetAtTheMedian) {
  // Men's skewed z less the normal z is -0.1 at the median and 0.155 at 95 %; the lower tail normal,
  // the upper one fully skewed: the median moves by half of -0.1, the upper tail by 0.155 + 0.1 more.
  testing::DataFixture fixture;
  // The two numbers are the lower and then the upper weight. Men and boys get opposite pairs, so
  // reading the columns in the wrong order would show up in both groups.
  WriteFile(fixture, kAdultSkewFile,
            std::string(kTwoTailSkewHeading) +
                "UK Male\t19-65 years\tWeight\t0\t1\n"
                "UK Boys\t8 years\tWeight\t1\t0\n");
  auto adults = fixture.LoadAdults();
  Measurement& weight = adults->FindDimension("Weight");
  const Population& men = *adults->FindPopulation("UK Male", "19-65 years");
  // The median takes the mean of both weights, 0.5 x -0.1 = -0.05. The skewed upper tail lies 1.8
  // + 0.1 = 1.9 above its own median, which gives z = 1.85 and a weight of 102.2; the normal lower
  // tail gives -1.695 and 59.66.
  const struct {
    float percentile;
    float z;
  } cases[] = {{5.0f, -1.645f - 0.05f}, {50.0f, -0.05f}, {95.0f, 1.645f - 0.05f + 0.255f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percentile);
    EXPECT_NEAR(*ValueAtPercentile(men, weight, c.percentile), 80.0f + 12.0f * c.z, 1e-3);
    // The way back reports the tabulated percentile at or below the value. The extra 0.01 keeps
    // float rounding from landing just under the row and reporting the one before it.
    EXPECT_FLOAT_EQ(PercentileOfValue(men, weight, 80.0f + 12.0f * c.z + 0.01f), c.percentile);
  }
  // The boys the other way round: a skewed lower tail, a normal upper one.
  const Population& boys = *adults->FindPopulation("UK Boys", "8 years");
  // The boys' skewed z at 5 % is -1.5, which is 1.4 below the skewed median of -0.1. Hung from the
  // blended median of -0.05 that is -1.45, so 27 - 7.25 = 19.75.
  EXPECT_NEAR(*ValueAtPercentile(boys, weight, 5.0f), 27.0f + 5.0f * (-1.5f - 0.05f + 0.1f), 1e-3);
  EXPECT_NEAR(*ValueAtPercentile(boys, weight, 95.0f), 27.0f + 5.0f * (1.645f - 0.05f), 1e-3);
}

TEST(PopulationFigures, EachTailTakesItsOwnLogNormalShapeAroundTheGivenMedian) {
  // A log-normal of shape 0.3 standardised: z = (exp(0.3 n) - exp(0.045)) / sqrt((e - 1) e), e = exp(0.09);
  // measured from its median, the upper tail at 95 % is (exp(0.3 x 1.645) - 1) / that SD. A shape of -0.3
  // mirrors it, so the lower tail at 5 % lies as far below the median.
  const double e = std::exp(0.09);
  // About 1.988, against 1.645 for a normal tail, so the shape makes a clear difference to the
  // expected values.
  const float tail = static_cast<float>((std::exp(0.3 * 1.645) - 1.0) / std::sqrt((e - 1.0) * e));
  testing::DataFixture fixture;
  // The three numbers are the lower shape, the upper shape and the z of the median. The men's
  // median of -0.1 is given directly here and does not follow from the shapes.
  WriteFile(fixture, kAdultSkewFile,
            std::string(kTailShapesHeading) +
                "UK Male\t19-65 years\tWeight\t-0.3\t0.3\t-0.1\n"
                "UK Female\t19-65 years\tWeight\t0\t0\t0\n");
  auto adults = fixture.LoadAdults();
  Measurement& weight = adults->FindDimension("Weight");
  const Population& men = *adults->FindPopulation("UK Male", "19-65 years");
  // With a tail of 1.988 the three weights are about 54.95, 78.8 and 102.65: both ends lie equally
  // far from the median, not from the mean of 80.
  const struct {
    float percentile;
    float z;
  } cases[] = {{5.0f, -0.1f - tail}, {50.0f, -0.1f}, {95.0f, -0.1f + tail}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percentile);
    EXPECT_NEAR(*ValueAtPercentile(men, weight, c.percentile), 80.0f + 12.0f * c.z, 1e-3);
    EXPECT_FLOAT_EQ(PercentileOfValue(men, weight, 80.0f + 12.0f * c.z + 0.01f), c.percentile);
  }
  // A scale stretches its tail from the median.
  WriteFile(fixture, kAdultSkewFile,
            std::string(kScaledTailShapesHeading) + "UK Male\t19-65 years\tWeight\t0\t0.3\t0\t0.5\t1.2\n");
  // Assigning the new data set destroys the old one, and with it the objects that weight and men
  // refer to. The lines below therefore look everything up again under new names.
  adults = fixture.LoadAdults();
  Measurement& scaled = adults->FindDimension("Weight");
  const Population& scaledMen = *adults->FindPopulation("UK Male", "19-65 years");
  // A shape of 0 would make the log-normal formula 0 / 0, so its limit, the normal z, is expected
  // here. The scale of 0.5 halves the distance: 80 - 12 x 0.8225 = 70.13.
  EXPECT_NEAR(*ValueAtPercentile(scaledMen, scaled, 5.0f), 80.0f - 12.0f * 0.5f * 1.645f, 1e-3);
  EXPECT_NEAR(*ValueAtPercentile(scaledMen, scaled, 95.0f), 80.0f + 12.0f * 1.2f * tail, 1e-3);
  // Shapes of 0 and a median at the mean are the normal distribution, whatever the database's weights.
  WriteFile(fixture, kAdultSkewFile,
            std::string(kTailShapesHeading) + "UK Female\t19-65 years\tWeight\t0\t0\t0\n");
  adults = fixture.LoadAdults();
  const Population& women = *adults->FindPopulation("UK Female", "19-65 years");
  EXPECT_NEAR(*ValueAtPercentile(women, adults->FindDimension("Weight"), 95.0f), 65.0f + 11.0f * 1.645f,
              1e-3);
}

TEST(PopulationFigures, ADamagedSideFileIsRefusedNamingFileAndLine) {
  // Rows are appended straight to the headings, so these constants bring their own line end. The
  // heading also decides how many fields a row must have: 4 for one weight, 5 for two, 6 for
  // shapes.
  const std::string skew = kPopulationSkewHeading;
  const std::string two = kTwoTailSkewHeading;
  const std::string sample = kSourcedSampleHeading;
  const struct {
    const char* file;
    std::string text;
    std::string message;  // part of the refusal
  } cases[] = {
      {kAdultSkewFile, "", "anthrop_skew.txt is empty"},
      {kAdultSkewFile, "garbage\n", "anthrop_skew.txt, line 1: not the heading"},
      {kAdultSkewFile, skew + "UK Male\t19-65 years\tWeight\t0.x6\n",
       "line 2: the skew weight \"0.x6\" is not a number"},
      {kAdultSkewFile, skew + "\nUK Male\t19-65 years\tWeight\t7.5\n",
       "line 3: the skew weight 7.5 is outside -3 to 3"},
      {kAdultSkewFile, skew + "UK Male\t19-65 years\tWeight\t\n",
       "line 2: the skew weight \"\" is not a number"},
      {kAdultSkewFile, skew + "UK Male\t19-65 years\tWeight\n",
       "line 2: has 3 fields separated by tabs, not 4"},
      {kAdultSkewFile, two + "UK Male\t19-65 years\tWeight\t0.5\n",
       "line 2: has 4 fields separated by tabs, not 5"},
      {kAdultSkewFile, two + "UK Male\t19-65 years\tWeight\t0.5\tnan\n",
       "the upper skew weight \"nan\" is not a number"},
      {kAdultSkewFile, skew + "Nobody\t1 years\tWeight\t0\n",
       "line 2: the group \"Nobody 1 years\" is not in the data set"},
      {kAdultSkewFile, skew + "UK Male\t19-65 years\tWingspan\t0\n",
       "the dimension \"Wingspan\" is not in the data set"},
      {kAdultSkewFile, skew + "UK Male\t19-65 years\tWeight\t0\nUK Male\t19-65 years\tweight\t1\n",
       "line 3: \"UK Male 19-65 years\" and \"weight\" appear twice"},
      {kAdultSkewFile, skew + "UK Male\t19-65 years\tWeight\t-3\n",
       "line 2: the skew weights would fold a tail"},
      {kAdultSkewFile, std::string(kTailShapesHeading) + "UK Male\t19-65 years\tWeight\t0.2\t0.3\t1.5\n",
       "line 2: the median z 1.5 is outside -1 to 1"},
      {kAdultSkewFile, std::string(kTailShapesHeading) + "UK Male\t19-65 years\tWeight\t0.2\t0.3\n",
       "line 2: has 5 fields separated by tabs, not 6"},
      {kAdultSkewFile,
       std::string(kScaledTailShapesHeading) + "UK Male\t19-65 years\tWeight\t0.2\t0.3\t0\t1\t0\n",
       "line 2: the upper scale 0 is outside 0.5 to 2"},
      {kAdultSampleFile, "\n", "anthrop_sample.txt, line 1: not the heading"},
      {kAdultSampleFile, sample + "UK Male\t19-65 years\tStature\t150\t120.5\t-1\t4.5\tANSUR II\n",
       "line 2: the standard error of P5 \"-1\" is not a number of 0 or more"},
      {kAdultSampleFile, sample + "UK Male\t19-65 years\tStature\t150\t151\t1\t4.5\tANSUR II\n",
       "the effective n \"151\" is not a number above 0 and at most n"},
      {kAdultSampleFile, sample + "UK Male\t19-65 years\tStature\tmany\t151\t1\t4.5\tANSUR II\n",
       "n \"many\" is not a whole number"},
      {kAdultSampleFile, sample + "UK Male\t19-65 years\tStature\t0\t0\t-\t-\t\n",
       "a line with n 0 must name its source"},
      {kAdultSampleFile, sample + "UK Male\t19-65 years\tStature\t0\t0\t1\t1\tchart\n",
       "a line with n 0 has effective n 0 and standard errors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::DataFixture fixture;
    WriteFile(fixture, c.file, c.text);
    try {
      fixture.LoadAdults();
      // Reached only when loading raised nothing; without it a damaged file that loads quietly
      // would pass the test.
      ADD_FAILURE() << "the file was taken";
    } catch (const FatalDataError& error) {
      EXPECT_EQ(error.notice().caption, "QUENDALRIX CANNOT RUN:");
      // The caption is compared whole, but the text only has to contain the message, so a case can
      // name just the part it is about.
      EXPECT_NE(error.notice().text.find(c.message), std::string::npos) << error.notice().text;
    }
  }
}

TEST(PopulationFigures, TheDataSetSaysWhichFilesItWasReadFrom) {
  testing::DataFixture fixture;
  EXPECT_EQ(fixture.LoadAdults()->FilesRead(),
            (std::vector<std::string>{"ztable.dat", "anthrop.dat", "anthrop.idx"}));
  // A heading without rows is a valid file and counts as read. The infant file written next must
  // show up in the infants' list and not in the adults'.
  WriteFile(fixture, kAdultSkewFile, kTwoTailSkewHeading);
  WriteFile(fixture, kInfantSampleFile, kSampleHeading);
  EXPECT_EQ(fixture.LoadAdults()->FilesRead(),
            (std::vector<std::string>{"ztable.dat", "anthrop.dat", "anthrop.idx", "anthrop_skew.txt"}));
  EXPECT_EQ(fixture.LoadInfants()->FilesRead(),
            (std::vector<std::string>{"ztable.dat", "infthrop.dat", "infthrop.idx", "infthrop_sample.txt"}));
}

TEST(PopulationFigures, SampleFiguresAreReadPerPopulationAndDimension) {
  testing::DataFixture fixture;
  // The two standard errors differ, 3.25 and 4.5, so that swapped columns would be noticed. A
  // count of 0 goes with "-" for both errors and must name a source.
  WriteFile(fixture, kAdultSampleFile,
            std::string(kSourcedSampleHeading) +
                "UK Male\t19-65 years\tStature\t150\t120.5\t3.25\t4.5\tNHANES 2015-2018\n"
                "UK Boys\t8 years\tStature\t0\t0\t-\t-\tCDC 2000 growth chart\n");  // no sample of its own
  auto adults = fixture.LoadAdults();
  const Measurement& stature = adults->FindDimension("stature");
  const SampleFigures men = stature.SampleAt(adults->FindPopulation("UK Male", "19-65 years")->column);
  EXPECT_TRUE(men.Known());
  EXPECT_EQ(men.count, 150);
  EXPECT_FLOAT_EQ(men.effectiveCount, 120.5f);
  EXPECT_FLOAT_EQ(men.standardErrorP5, 3.25f);
  EXPECT_FLOAT_EQ(men.standardErrorP95, 4.5f);
  EXPECT_EQ(men.source, "NHANES 2015-2018");
  // No line at all leaves the figures undescribed. The boys' line below is a different state: no
  // sample is known, yet the source is kept.
  EXPECT_FALSE(stature.SampleAt(adults->FindPopulation("UK Female", "19-65 years")->column).Described());
  const SampleFigures boys = stature.SampleAt(adults->FindPopulation("UK Boys", "8 years")->column);
  EXPECT_FALSE(boys.Known());
  EXPECT_EQ(boys.source, "CDC 2000 growth chart");
  EXPECT_FALSE(adults->FindDimension("Weight").SampleAt(0).Known());
  // The infant data set reads its own file, which is absent here.
  EXPECT_FALSE(fixture.LoadInfants()->FindDimension("Weight").SampleAt(0).Known());
}

TEST(PopulationFigures, OlderSampleFilesWithoutSourcesStillRead) {
  testing::DataFixture fixture;
  WriteFile(fixture, kAdultSampleFile,
            std::string(kSampleHeading) + "UK Male\t19-65 years\tStature\t150\t150\t3.25\t4.5\n");
  auto adults = fixture.LoadAdults();
  // Column 0 is the UK Male group that the file's single row names.
  const SampleFigures men = adults->FindDimension("Stature").SampleAt(0);
  EXPECT_EQ(men.count, 150);
  // The effective n equals n here, 150 and 150, which is what counts as unweighted.
  EXPECT_FALSE(men.Weighted());
  EXPECT_EQ(men.source, "");
}

}  // namespace
}  // namespace quendalrix
