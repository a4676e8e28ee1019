#include <gtest/gtest.h>

#include "core/export/record_format.h"
#include "core/study/connected_study.h"
#include "core/study/from_study.h"
#include "core/study/to_study.h"
#include "settings/settings_fixture.h"

namespace quendalrix {
namespace {

class DimensionStudiesTest : public testing::SettingsTest {
 protected:
  DimensionStudiesTest() { settings = MakeSettings(); }
  std::unique_ptr<Settings> settings;
};

// A study without its dimension answers with the reason, not with figures of another dimension.
TEST_F(DimensionStudiesTest, WithoutADimensionEachStudyGivesItsReason) {
  settings->ClearSelection();
  const Result<FromReport> from = RunFromStudy(FromRequestOf(*settings));
  ASSERT_FALSE(from);
  EXPECT_EQ(from.Error().message, "Measurements FROM percentiles: no dimension is selected");
  const Result<ToReport> to = RunToStudy(ToRequestOf(*settings, "1740"));
  ASSERT_FALSE(to);
  EXPECT_EQ(to.Error().message, "Measurements TO percentiles: no dimension is selected");
  ConnectedRequest connected = ConnectedRequestOf(*settings, adults->FindDimension("Stature"), 50.0f, 0.5);
  EXPECT_TRUE(RunConnectedStudy(connected));  // X missing: its figures are "n/a"
  connected.connected = nullptr;
  EXPECT_FALSE(RunConnectedStudy(connected));
}

// A group without data for the dimension: "n/a" in the window, no number for programs, and "n/a" in the
// record as the window shows it.
TEST_F(DimensionStudiesTest, AFigureWithoutDataIsNotAvailableEverywhere) {
  settings->SelectDimension("Sitting height");
  settings->CurrentLargest().population = &Group(false, "UK Boys", "8 years");
  const Result<FromReport> report = RunFromStudy(FromRequestOf(*settings));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->largest.total.text, "n/a");
  EXPECT_FALSE(report->largest.total.value);
  EXPECT_TRUE(report->smallest.total.value);
  const FromRecord record = RecordOf(*report);
  EXPECT_FALSE(record.largest.total);
  settings->exportOptions.includeAdjustments = false;
  EXPECT_NE(FormatRecordText(*settings, record, TxtRecordStyle(), true).find("\tUK Boys 8 years\tn/a\tmm"),
            std::string::npos);

  const Result<ToReport> to = RunToStudy(ToRequestOf(*settings, "700"));
  ASSERT_TRUE(to);
  EXPECT_FALSE(to->available);
  EXPECT_EQ(to->percentile.text, "n/a");
  EXPECT_FALSE(to->percentile.value);
}

}  // namespace
}  // namespace quendalrix
