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
  const std::string figures =
      "UK Male\t19-65 years\tStature\t4082\t4082\t2\t2.6\nUK Female\t19-65 "
      "years\tStature\t148\t83.4\t6.44\t27.9\n"
      "UK Male\t19-65 years\tWeight\t300\t250\t1\t2\n";
  EXPECT_EQ(
      NotesFor(figures, "Stature"),
      "\nSmallest User (UK Female 19-65 years): n = 148 measured. Few subjects: the survey weights leave an "
      "effective 83, so the outer percentiles are uncertain (standard error of the 5th percentile 6.4 mm, "
      "of the 95th 27.9 mm).\nLargest User (UK Male 19-65 years): n = 4082 measured.");
  // A User whose population the file does not name gets no line.
  EXPECT_EQ(NotesFor(figures, "Weight"), "\nLargest User (UK Male 19-65 years): n = 300 measured.");
  settings->metricUnits = false;
  settings->SelectDimension("Stature");
  EXPECT_NE(SampleNotes(*settings).find("5th percentile 0.3 in, of the 95th 1.1 in"), std::string::npos);
}

TEST_F(SampleNotesTest, OlderDataFoldersAddNothing) { EXPECT_EQ(NotesFor("", "Stature"), ""); }

TEST_F(SampleNotesTest, ACompositeAddsItsConstituentsSamples) {
  NotesFor("UK Male\t19-65 years\tStature\t120\t100\t3\t4\nUK Female\t19-65 years\tStature\t150\t90\t3\t4\n",
           "Stature");
  const Measurement& stature = settings->SelectedDimension();
  MultiplePopulation& mixed = AddComposite(false, "Mixed", {{"UK Male", 50}, {"UK Female", 50}});
  const SampleFigures sum = GroupSample(stature, mixed);
  EXPECT_EQ(sum.count, 270);
  EXPECT_FLOAT_EQ(sum.effectiveCount, 190.0f);
  MultiplePopulation& withBoys = AddComposite(false, "With boys", {{"UK Male", 50}, {"UK Boys", 50}});
  EXPECT_FALSE(GroupSample(stature, withBoys).Known());
}

}  // namespace
}  // namespace quendalrix
