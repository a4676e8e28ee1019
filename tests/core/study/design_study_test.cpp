/*
 * Runs whole design studies on a small correlation table and checks the report, the record made
 * from it and the errors. A request describes a Smallest and a Largest User side; RunDesignStudy
 * returns either a report or an error value, and DesignExportRecord turns the report into the
 * exported record. The tests start from the same base request and change just what they examine.
 * They cover a complete run, refused requests, a damaged table, a run stopped midway and sides
 * with different groups.
 */
#include "core/study/design_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stop_token>

#include "core/data/population.h"
#include "core/design/design_results.h"
#include "core/study/design_record.h"
#include "design/design_fixture.h"

namespace quendalrix {
namespace {

using testing::DesignFixture;

// Gives each test a request with the same group and table on both sides but no dimensions, so a
// test must add some before a study can run. The request points to the populations held here,
// which therefore have to outlive it.
class DesignStudyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The matrix is given row by row and must be symmetric: A with B is 0.6, A with C 0.3 and B
    // with C 0.4.
    fixture.WriteTable({"A", "B", "C"}, {1, 0.6, 0.3, 0.6, 1, 0.4, 0.3, 0.4, 1});
    men.name = "Men";
    men.age = "20-60 years";
    women.name = "Women";
    women.age = "20-60 years";
    request.systemFolder = fixture.folder.Path();
    for (DesignSideRequest* side : {&request.smallest, &request.largest}) {
      side->group = &men;
      side->table = "test.cor";
    }
    // The seed matters to sampled runs alone; the stopped Monte Carlo study expects to find this
    // 11 in its record.
    request.seed = 11;
  }

  DesignFixture fixture;
  Population men;
  Population women;
  DesignRequest request;
};

TEST_F(DesignStudyTest, RunsBothSidesAndFindsWhatEachLimitCosts) {
  request.smallest.dimensions = fixture.Side({{"A", 5.0f}, {"B", 5.0f}});
  request.largest.dimensions = fixture.Side({{"A", 95.0f}, {"B", 95.0f}, {"C", 90.0f}});
  std::vector<DesignProgress> reports;
  const auto outcome = RunDesignStudy(request, [&](const DesignProgress& p) { reports.push_back(p); });
  ASSERT_TRUE(outcome) << outcome.Error().text;
  const DesignReport& report = *outcome;
  EXPECT_TRUE(report.smallest.done && report.largest.done);
  EXPECT_FALSE(report.stopped);
  EXPECT_FALSE(report.sampled);  // the exact method takes no seed
  // Falling below either of two 5th percentile limits is likelier than falling below one of them,
  // so the joint figure must exceed 5.
  EXPECT_GT(report.smallest.percentile, 5.0);
  // Being under three limits at once cannot be likelier than being under the tightest of them, C
  // at 90.
  EXPECT_LT(report.largest.percentile, 90.0);
  ASSERT_TRUE(report.accommodated.has_value());
  // The Largest side's figure is the share below the upper limits, and the Smallest side's is the
  // share lost at the lower ones, so their difference is what the design accommodates.
  EXPECT_DOUBLE_EQ(*report.accommodated, report.largest.percentile - report.smallest.percentile);
  EXPECT_EQ(report.largest.effects.size(), 3u);
  // The costliest limit comes first: C stands at 90, while A and B stand at 95 and cut off fewer
  // people.
  EXPECT_EQ(report.largest.effects.front().name, "C");
  EXPECT_FALSE(reports.empty());
  EXPECT_FALSE(report.mixed);
  EXPECT_EQ(report.TraceLine(), "Correlation table: test.cor; Data set: unknown");

  // The record comes from the same figures.
  const DesignRecord record = DesignExportRecord(report);
  EXPECT_EQ(record.group, "Men 20-60 years");
  EXPECT_EQ(record.upperPercentile, report.largest.percentile);
  EXPECT_EQ(record.lowerPercentile, report.smallest.percentile);
}

TEST_F(DesignStudyTest, ErrorsComeBackAsValuesWithTheirTexts) {
  struct Case {
    const char* title;
    // Receives a copy of the base request, so that one case cannot affect the next.
    std::function<void(DesignRequest&)> change;
    StudyError::Kind kind;
    // Compared as a prefix, which lets a message end in details that vary, such as the path after
    // "Cannot open file ".
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no dimension", [](DesignRequest&) {}, StudyError::Kind::Request,
       "A design needs a dimension of the Smallest or the Largest User"},
      {"no group",
       [this](DesignRequest& r) {
         // The dimensions are still filled in, because without them the study would be refused for
         // having no dimension and the missing group would not be tested.
         r.largest.group = nullptr;
         r.largest.dimensions = fixture.Side({{"A", 95.0f}, {"B", 95.0f}});
       },
       StudyError::Kind::Group, "The Largest User has no User Group"},
      {"no table",
       [this](DesignRequest& r) {
         r.smallest.table.clear();
         r.smallest.dimensions = fixture.Side({{"A", 5.0f}, {"B", 5.0f}});
       },
       StudyError::Kind::Group,
       "The Largest User has no User Group, whose correlation table the design takes"},
      {"a missing table",
       [this](DesignRequest& r) {
         r.largest.table = "absent.cor";
         r.largest.dimensions = fixture.Side({{"A", 95.0f}, {"B", 95.0f}});
       },
       StudyError::Kind::Table, "Cannot open file "},
      {"unachievable",
       [this](DesignRequest& r) {
         // A percentile of -1 marks a dimension as AUTO, to be found by the search. With B fixed
         // at 80, at most 80 percent can be under both limits, so no value for A reaches the
         // target of 90.
         r.largest.dimensions = fixture.Side({{"A", -1.0f}, {"B", 80.0f}});
         r.largest.search = true;
         r.largest.target = 90.0f;
       },
       StudyError::Kind::Unachievable,
       "Unachievable: A specified Dimension %ile is already bigger than the target People %ile"},
      {"Auto without a search",
       [this](DesignRequest& r) {
         // The same dimensions, but with no search requested there is nothing to determine A from,
         // so the request itself is refused.
         r.largest.dimensions = fixture.Side({{"A", -1.0f}, {"B", 80.0f}});
       },
       StudyError::Kind::Request, "Cannot calculate large with at least one dimension set to AUTO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DesignRequest changed = request;
    c.change(changed);
    const auto outcome = RunDesignStudy(changed, {});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.Error().kind, c.kind);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(outcome.Error().text.rfind(c.text, 0), 0u) << outcome.Error().text;
  }
}

// A table whose halves disagree is refused at once. Such a table (a damaged file found by fuzzing) kept
// the exact method busy for 37 s near singular matrices, without a report that could stop it.
TEST_F(DesignStudyTest, AnAsymmetricTableIsRefusedAtOnce) {
  // Rows and columns follow the same order, so mirrored cells should be equal. Here the three
  // pairs differ by 0.7, 0.4 and 1.3; the message is expected to name the last, 0.3 against -1.
  fixture.WriteFile("damaged.cor",
                    "\tStature\tSitting height\tWeight\n"
                    "Stature\t1\t0.7\t0.4\n"
                    "Sitting height\t0\t1\t0.3\n"
                    "Weight\t0\t-1\t1\n");
  request.largest.table = "damaged.cor";
  // The dimensions are listed in a different order from the table's, so they have to be matched by
  // name, not by position.
  request.largest.dimensions =
      fixture.Side({{"Sitting height", 95.5f}, {"Stature", 90.5f}, {"Weight", 4.5f}});
  const auto outcome = RunDesignStudy(request, {});
  ASSERT_FALSE(outcome);
  // Refused by the table reader or, for a table read before, by the run: either way with both halves named.
  EXPECT_TRUE(outcome.Error().kind == StudyError::Kind::Table ||
              outcome.Error().kind == StudyError::Kind::Calculation);
  const std::string& text = outcome.Error().text;
  EXPECT_EQ(text.rfind("The correlation table ", 0), 0u) << text;
  for (const char* named :
       {"damaged.cor is damaged", "Sitting height with Weight is 0.3", "Weight with Sitting height is -1"})
    EXPECT_NE(text.find(named), std::string::npos) << text;
}

TEST_F(DesignStudyTest, AStopEndsTheStudyWithTheFiguresDoneAndTheSeedNamed) {
  // The exact method takes no seed, so sampling is chosen to have one to report. The run also has
  // to be long enough for the stop to arrive while the Smallest side is still being worked on;
  // otherwise that side would be done and the test would fail.
  request.parameters.method = DesignMethod::MonteCarlo;
  request.parameters.dataPointsPerSample = 1000;
  request.parameters.consistency = 0.01f;
  request.parameters.maximumSamples = 200;
  request.smallest.dimensions = fixture.Side({{"A", 5.0f}, {"B", 5.0f}});
  request.largest.dimensions = fixture.Side({{"A", 95.0f}, {"B", 95.0f}});
  // The callback requests the stop through this source while the study watches its token. Later
  // progress reports may request it again, which has no further effect.
  std::stop_source stop;
  const auto outcome = RunDesignStudy(
      request,
      [&](const DesignProgress& progress) {
        // The Largest side runs first; the Smallest side is stopped on its way.
        if (progress.smallest && progress.percent > 0) stop.request_stop();
      },
      stop.get_token());
  // A stop is not an error: the study still returns a report, holding whatever was finished.
  ASSERT_TRUE(outcome) << outcome.Error().text;
  EXPECT_TRUE(outcome->stopped);
  EXPECT_TRUE(outcome->largest.done);
  EXPECT_FALSE(outcome->smallest.done);
  // The accommodated share needs both sides, so it stays empty when one of them is unfinished.
  EXPECT_FALSE(outcome->accommodated.has_value());
  EXPECT_TRUE(outcome->sampled);
  const DesignRecord record = DesignExportRecord(*outcome);
  // The record leaves the unfinished side's figure empty, so a partial estimate cannot be mistaken
  // for a result.
  EXPECT_FALSE(record.lowerPercentile.has_value());
  EXPECT_NE(std::find(record.notes.begin(), record.notes.end(), kDesignStoppedText), record.notes.end());
  EXPECT_NE(std::find(record.notes.begin(), record.notes.end(), "Seed: 11"), record.notes.end());
}

// A Smallest User of another group is named on its own, with the table its figures come from.
TEST_F(DesignStudyTest, MixedUsersNameEachSidesGroupAndTable) {
  // Changing the group alone is enough to make the study mixed; the table stays test.cor, which is
  // why both halves of the trace line name the same file.
  request.smallest.group = &women;
  request.smallest.dimensions = fixture.Side({{"A", 5.0f}, {"B", 5.0f}});
  request.largest.dimensions = fixture.Side({{"A", 95.0f}, {"B", 95.0f}});
  const auto outcome = RunDesignStudy(request, {});
  ASSERT_TRUE(outcome) << outcome.Error().text;
  EXPECT_TRUE(outcome->mixed);
  EXPECT_EQ(outcome->TraceLine(),
            "Smallest User: Women 20-60 years, correlation table: test.cor; Largest User: Men 20-60 years, "
            "correlation table: test.cor; Data set: unknown");
  const DesignRecord record = DesignExportRecord(*outcome);
  // The record has one group field, which takes the Largest User's group; the Smallest User's
  // group is found in the notes.
  EXPECT_EQ(record.group, "Men 20-60 years");
  EXPECT_NE(std::find(record.notes.begin(), record.notes.end(),
                      "Smallest User: Women 20-60 years, correlation table: test.cor"),
            record.notes.end());
}

}  // namespace
}  // namespace quendalrix
