/*
 * Follows one imported population through the command line tool: read from a CSV table, queried,
 * listed, kept through a rejected import, named by a settings file and finally removed. The steps
 * share the data folder under XDG_DATA_HOME and the work folder, and they build on what earlier
 * ones left, so their order matters. The same query runs after the import, after the bad file and
 * after the removal, which shows whether the group is still there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/cli_fixture.h"
#include "core/data/people_data.h"
#include "core/settings/settings.h"

namespace quendalrix::testing {
namespace {

// The tool's own populations, in a data folder of the test's own: imported, used, listed and removed.
TEST(CliImport, SummaryTableBecomesAGroupOfEveryCommand) {
  TempFolder home, work;
  ASSERT_EQ(setenv("XDG_DATA_HOME", home.Path().c_str(), 1), 0);
  // Stature is in cm here, while the limits below are checked in mm, so 175.0 must come out as
  // 1750. The second row has empty percentile cells and still counts as a dimension.
  std::ofstream(work.File("table.csv")) << "dimension,unit,mean,sd,n,P5,P50,P95\n"
                                           "Stature,cm,175.0,7.0,2000,163.5,175.0,186.5\n"
                                           "Sitting height,mm,910,35,2000,,,\n";
  const std::vector<std::string> group = {"--group", "National Male", "--age", "18-65 years"};
  CliRun run = RunCli(
      {"import", "--summary", "table.csv", "--name", "National", "--age", "18-65 years", "--sex", "male"},
      work.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.out.find("Imported National Male, 18-65 years: 2 dimensions, correlations borrowed from male.cor"),
      std::string::npos)
      << run.out;

  std::vector<std::string> from = {"--format", "csv", "from", "--dimension", "Stature"};
  from.insert(from.end(), group.begin(), group.end());
  run = RunCli(from, work.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = ParseCsv(run.out);
  ASSERT_EQ(rows.size(), 2u);
  // The name must be in the header: a missing one gives rows[0].size(), an index past the last
  // column.
  const auto column = [&](const std::string& name) {
    return std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin();
  };
  // The factory default percentiles, 1st and 99th: mean + z x SD.
  EXPECT_NEAR(std::stod(rows[1][column("smallest_measurement")]), 1750.0 - 2.3263479 * 70.0, 0.05);
  // 2.3263479 x 70 is 162.84, so the limits are about 1587.16 and 1912.84.
  EXPECT_NEAR(std::stod(rows[1][column("largest_measurement")]), 1750.0 + 2.3263479 * 70.0, 0.05);

  run = RunCli({"--format", "csv", "import", "--list"}, work.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("National Male,18-65 years,male,summary,"), std::string::npos) << run.out;

  // A bad file leaves the group as it was.
  std::ofstream(work.File("bad.csv")) << "dimension,unit,mean,sd,n\nStature,cm,175,-7,2000\n";
  // Same name, age and sex as the first import, so this run aims at the group already there.
  run = RunCli(
      {"import", "--summary", "bad.csv", "--name", "National", "--age", "18-65 years", "--sex", "male"},
      work.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("bad.csv line 2 column 4: the SD is negative"), std::string::npos) << run.err;
  run = RunCli(from, work.Path());
  EXPECT_EQ(run.status, 0) << run.err;

  // A settings file whose Users are the imported group.
  {
    // Joined without a separator, so home.Path() has to end in one.
    const std::string folder = home.Path() + "quendalrix/populations/current/SYSTEM/";
    PeopleData adults(folder, false);
    PeopleData infants(folder, true);
    SettingsEnvironment environment;
    environment.systemFolder = folder;
    environment.startFolder = work.Path();
    Settings settings(adults, infants, environment);
    Population* own = adults.FindPopulation("National Male", "18-65 years");
    ASSERT_NE(own, nullptr);
    settings.SmallestSideForEdit(false).population = own;
    settings.LargestSideForEdit(false).population = own;
    ASSERT_TRUE(settings.SaveTo(work.File("own.qdx")));
  }
  // Neither --group nor --age is given, so the group has to come from own.qdx.
  const std::vector<std::string> fromSettings = {"--settings", "own.qdx", "from", "--dimension", "Stature"};
  run = RunCli(fromSettings, work.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("National Male 18-65 years"), std::string::npos) << run.out;

  run = RunCli({"import", "--remove", "National Male", "--age", "18-65 years"}, work.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  run = RunCli(from, work.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("unknown User Group \"National Male\""), std::string::npos) << run.err;
  // own.qdx still names the removed group, so the same command must now fail.
  run = RunCli(fromSettings, work.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("group 'National Male 18-65 years' is not in the data set"), std::string::npos)
      << run.err;
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quendalrix::testing
