/*
 * Checks the notes that tell how large a sample stands behind each User's percentiles. Each test
 * writes a tab-separated sample file into the fixture's data folder, loads it and compares the
 * text for one dimension. Composite groups are checked on the summed figures instead of the text.
 */
#include "core/study/sample_notes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/data/population_figures.h"
#include "settings/settings_fixture.h"

namespace quendalrix {
namespace {

// The fixture's adult Smallest User is "UK Female 19-65 years", the Largest "UK Male 19-65 years".
class SampleNotesTest : public testing::SettingsTest {
 protected:
  std::string NotesFor(const std::string& sampleFile, const char* dimension) {
    // Empty text writes no file, which stands for a data folder without one. Binary mode keeps the
    // line ends as written, and the temporary stream closes with its statement, so the file is
    // complete before it is loaded.
    if (!sampleFile.empty())
      std::ofstream(data.folder.File(kAdultSampleFile), std::ios::binary) << sampleFile;
    LoadData();
    settings = MakeSettings();
    settings->SelectDimension(dimension);
    return SampleNotes(*settings);
  }
  std::unique_ptr<Settings> settings;
};

TEST_F(SampleNotesTest, NotesGiveEachUsersSampleAndWarnOfFewSubjects) {
  // After the dimension come the measured count, the effective count, the standard errors of the
  // 5th and 95th percentiles and the source. Equal counts mean no survey weights; a count of 0
  // marks a chart.
  const std::string figures = std::string(kSourcedSampleHeading) +
                              "UK Male\t19-65 years\tStature\t4082\t4082\t2\t2.6\tANSUR II\n"
                              "UK Female\t19-65 years\tStature\t148\t83.4\t6.44\t27.9\tNHANES 2015-2018\n"
                              "UK Male\t19-65 years\tWeight\t150\t150\t1\t2\tANSUR 1988\n"
                              "UK Female\t19-65 years\tWeight\t0\t0\t-\t-\tCDC 2000 growth chart\n";
  EXPECT_EQ(
      NotesFor(figures, "Stature"),
      "\nSmallest User (UK Female 19-65 years): NHANES 2015-2018, n = 148 measured, an effective 83 after "
      "the "
      "survey weights; standard error of the 5th percentile 6.4 mm, of the 95th 27.9 mm. Few subjects, so "
      "the outer percentiles are uncertain.\nLargest User (UK Male 19-65 years): ANSUR II, n = 4082 "
      "measured; standard error of the 5th percentile 2.0 mm, of the 95th 2.6 mm.");
  // Without survey weights the warning says nothing of them; a chart's figures have no sample.
  EXPECT_EQ(NotesFor(figures, "Weight"),
            "\nSmallest User (UK Female 19-65 years): CDC 2000 growth chart (no sample of its own)."
            "\nLargest User (UK Male 19-65 years): ANSUR 1988, n = 150 measured; standard error of the 5th "
            "percentile 1.0 Kg, of the 95th 2.0 Kg. Few subjects, so the outer percentiles are uncertain.");
  // The errors are stored in millimetres and converted for display: 6.44 / 25.4 = 0.25, shown as
  // 0.3, and 27.9 / 25.4 = 1.1.
  settings->metricUnits = false;
  settings->SelectDimension("Stature");
  EXPECT_NE(SampleNotes(*settings).find("5th percentile 0.3 in, of the 95th 1.1 in"), std::string::npos);
}

TEST_F(SampleNotesTest, AUserWhosePopulationTheFileDoesNotNameGetsNoLine) {
  // This heading has no source column, so the line starts with the count. An effective 250 is
  // enough to go without the warning that 150 gets.
  EXPECT_EQ(
      NotesFor(std::string(kSampleHeading) + "UK Male\t19-65 years\tWeight\t300\t250\t1\t2\n", "Weight"),
      "\nLargest User (UK Male 19-65 years): n = 300 measured, an effective 250 after the survey weights; "
      "standard error of the 5th percentile 1.0 Kg, of the 95th 2.0 Kg.");
}

TEST_F(SampleNotesTest, OlderDataFoldersAddNothing) { EXPECT_EQ(NotesFor("", "Stature"), ""); }

TEST_F(SampleNotesTest, ACompositeAddsItsConstituentsSamples) {
  // Called to load the file and select the dimension; the text is not needed.
  NotesFor(
      std::string(kSampleHeading) +
          "UK Male\t19-65 years\tStature\t120\t100\t3\t4\nUK Female\t19-65 years\tStature\t150\t90\t3\t4\n",
      "Stature");
  const Measurement& stature = settings->SelectedDimension();
  MultiplePopulation& mixed = AddComposite(false, "Mixed", {{"UK Male", 50}, {"UK Female", 50}});
  // Both counts are plain sums, whatever the shares: 120 + 150 = 270 and 100 + 90 = 190.
  const SampleFigures sum = GroupSample(stature, mixed);
  EXPECT_EQ(sum.count, 270);
  EXPECT_FLOAT_EQ(sum.effectiveCount, 190.0f);
  // The file has no row for the boys, so the whole sum is unknown; the men's 120 alone would pass
  // for the full sample.
  MultiplePopulation& withBoys = AddComposite(false, "With boys", {{"UK Male", 50}, {"UK Boys", 50}});
  EXPECT_FALSE(GroupSample(stature, withBoys).Known());
}

}  // namespace
}  // namespace quendalrix
