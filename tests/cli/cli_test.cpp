#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "core/settings/settings_file.h"

namespace quendalrix::testing {
namespace {

using Args = std::vector<std::string>;

class CliTest : public ::testing::Test {
 protected:
  CliRun Run(Args args) {
    args.insert(args.begin(), {"--data", fixture.data.Path()});
    return RunCli(args, fixture.work.Path());
  }
  std::map<std::string, std::string> OneJsonRow(Args args) {
    args.insert(args.begin(), {"--format", "json"});
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto rows = ParseJsonRows(run.out);
    EXPECT_EQ(rows.size(), 1u) << run.out;
    return rows.empty() ? std::map<std::string, std::string>{} : rows.front();
  }

  CliDataFixture fixture;
};

TEST_F(CliTest, EveryCommandAnswersInEachFormat) {
  const std::vector<std::pair<Args, std::size_t>> commands = {
      {{"groups"}, 4},
      {{"groups", "--infant"}, 2},
      {{"dimensions"}, 4},
      {{"dimensions", "--infant", "--group", "US Infants", "--age", "0-2 months"}, 2},
      {{"from", "--dimension", "Stature", "--dimension", "weight"}, 2},
      {{"to", "--dimension", "Stature", "--value", "1740"}, 1},
      {{"connected", "--dimension", "Stature", "--connected", "Sitting height", "--at", "95"}, 1},
      {{"cases", "--dimension", "Stature", "--dimension", "Sitting height"}, 5},
      {{"summary"}, 2},
  };
  for (const auto& [args, rows] : commands) {
    SCOPED_TRACE(args.front());
    for (const char* format : {"text", "csv", "json"}) {
      Args withFormat = args;
      withFormat.insert(withFormat.begin(), {"--format", format});
      const CliRun run = Run(withFormat);
      ASSERT_EQ(run.status, 0) << format << ": " << run.err;
      EXPECT_EQ(run.err, "");
      if (std::string(format) == "csv") {
        EXPECT_EQ(ParseCsv(run.out).size(), rows + 1);
      }
      if (std::string(format) == "json") {
        EXPECT_EQ(ParseJsonRows(run.out).size(), rows);
      }
      if (std::string(format) == "text") {
        EXPECT_FALSE(run.out.empty());
      }
    }
  }
}

// The optional item is part of a total: every format names it and gives what it adds, in the row's unit.
TEST_F(CliTest, TheOptionalItemIsShownWhereverItIsInATotal) {
  struct Case {
    Args args;
    const char* value;  // the json figure of the Largest User's item
    const char* text;   // as given
  };
  const Args item = {"--optional-name", "Helmet, \"hard\"", "--optional-largest", "15"};
  const Args inches = {"--optional-name", "Helmet, \"hard\"", "--optional-largest", "1.5"};
  const auto with = [](Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Args from = {"from", "--dimension", "Stature"};
  const Args connected = {"connected",      "--dimension", "Stature", "--connected",
                          "Sitting height", "--at",        "50"};
  const std::vector<Case> cases = {
      {with(from, item), "15", "15"},
      {with(connected, item), "15", "15"},
      // 1.5 in is added as 38 mm, which is 1.49606 in.
      {with(with({"--units", "imperial"}, from), inches), "1.496063", "1.5"},
      {with(with({"--units", "imperial"}, connected), inches), "1.496063", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() > 2 && c.args[0] == "--units" ? 2 : 0] + " " + c.text);
    auto row = OneJsonRow(c.args);
    EXPECT_EQ(row["optional_name"], "Helmet, \"hard\"");
    EXPECT_EQ(row["largest_optional"].substr(0, std::string(c.value).size()), c.value);
    EXPECT_EQ(row["largest_optional_text"], c.text);
    EXPECT_EQ(row["smallest_optional"], "0");
    EXPECT_EQ(row["smallest_optional_text"], "-0");

    Args csvArgs = c.args;
    csvArgs.insert(csvArgs.begin(), {"--format", "csv"});
    const auto csv = ParseCsv(Run(csvArgs).out);
    ASSERT_EQ(csv.size(), 2u);
    const auto column = std::find(csv[0].begin(), csv[0].end(), "optional_name");
    ASSERT_NE(column, csv[0].end());
    const auto at = static_cast<std::size_t>(column - csv[0].begin());
    EXPECT_EQ(csv[1][at], "Helmet, \"hard\"");
    EXPECT_EQ(csv[0][at + 3], "largest_optional");
    EXPECT_EQ(csv[1][at + 4], c.text);

    const std::string text = Run(c.args).out;
    EXPECT_NE(text.find("Optional item:              Helmet, \"hard\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Largest optional item:      " + std::string(c.text) + "\n"), std::string::npos)
        << text;
  }
  // What the total adds up to.
  auto row = OneJsonRow(with(from, item));
  EXPECT_NEAR(std::stod(row["largest_total"]) - std::stod(row["largest_measurement"]), 15.0, 1e-3);
}

TEST_F(CliTest, FromPercentilesGiveFiguresAtFullPrecisionBesideTheWindowsTexts) {
  // UK Male stature 1740 +- 70 at the 95th: 1855.15; UK Female 1610 - 1.645 x 62 = 1508.01.
  auto row = OneJsonRow({"from", "--dimension", "Stature", "--smallest", "5", "--largest", "95"});
  EXPECT_EQ(row["smallest_group"], "UK Female 19-65 years");
  EXPECT_EQ(row["smallest_percentile"], "5");
  EXPECT_EQ(row["smallest_percentile_text"], "5th");
  EXPECT_EQ(row["smallest_measurement"], "1508.01");
  EXPECT_EQ(row["smallest_measurement_text"], "1508");
  EXPECT_EQ(row["largest_measurement"], "1855.15");
  EXPECT_EQ(row["largest_total"], "1855.15");
  EXPECT_EQ(row["largest_total_text"], "1855");
  EXPECT_EQ(row["adjustments"], "[2]");
  EXPECT_EQ(row["adjustments.0.label"], "Headwear");
  EXPECT_EQ(row["adjustments.0.smallest_text"], "1x0");
  // A single-byte note is written as Latin-1 so that the json stays valid.
  EXPECT_NE(
      Run({"--format", "json", "from", "--dimension", "Stature"}).out.find("Standing height, \\u00b1 1 mm."),
      std::string::npos);

  // The Smallest User sits slumped by 40 mm by default; an optional item, with decimals, adds to the total.
  row = OneJsonRow({"from", "--dimension", "sitting height", "--smallest", "5", "--largest", "95",
                    "--optional-largest", "+12.5"});
  EXPECT_EQ(row["dimension"], "Sitting height");
  EXPECT_EQ(row["smallest_total"], "752.425");  // 850 - 1.645 x 35 - 40
  EXPECT_EQ(row["largest_total"], "981.72");    // 910 + 1.645 x 36 + 12.5
  EXPECT_EQ(row["adjustments.0.label"], "Sitting Slump");
  EXPECT_EQ(row["adjustments.0.smallest"], "-40");
  EXPECT_EQ(row["adjustments.0.largest"], "0");

  // Imperial figures are converted, not rounded to the tenth the window shows.
  row = OneJsonRow({"--units", "imperial", "from", "--dimension", "Stature", "--largest", "95"});
  EXPECT_EQ(row["unit"], "in");
  EXPECT_NEAR(std::stod(row["largest_measurement"]), 1855.15 / 25.4, 1e-4);
  EXPECT_EQ(row["largest_measurement_text"], "73.0");

  // Between the tabulated 95 and 97.5: z 1.783 by log-odds interpolation, 1740 + 70 x 1.783.
  row = OneJsonRow({"from", "--dimension", "Stature", "--largest", "96.3"});
  EXPECT_NEAR(std::stod(row["largest_percentile"]), 96.3, 1e-4);
  EXPECT_NEAR(std::stod(row["largest_measurement"]), 1864.8, 0.1);
  EXPECT_EQ(row["largest_measurement_text"], "1865");

  // The text output stays as the window shows it, adjustment rows included.
  const CliRun text = Run({"from", "--dimension", "Stature", "--largest", "95"});
  EXPECT_NE(text.out.find("Largest User percentile:    95th\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Largest User TOTAL:         1855\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Adjustment 1:               Headwear\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Adjustment 3 Largest User:\n"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("bound"), std::string::npos);
  const CliRun none = Run({"from", "--dimension", "Weight"});
  EXPECT_NE(none.out.find("Adjustment 1:               No adjustment\n"), std::string::npos) << none.out;
  EXPECT_EQ(OneJsonRow({"from", "--dimension", "Weight"})["adjustments.0.smallest"], "null");

  // A group without data: "n/a" in the figures, still a success.
  row = OneJsonRow({"from", "--dimension", "Sitting height", "--group", "UK Boys", "--age", "8 years"});
  EXPECT_EQ(row["largest_measurement"], "null");
  EXPECT_EQ(row["largest_measurement_text"], "n/a");
  const CliRun csv = Run(
      {"--format", "csv", "from", "--dimension", "Sitting height", "--group", "UK Boys", "--age", "8 years"});
  EXPECT_NE(csv.out.find(",n/a,n/a,n/a,n/a,"), std::string::npos) << csv.out;
}

TEST_F(CliTest, FromGivesEachUsersSampleAsNumbers) {
  std::ofstream(fixture.data.File("anthrop_sample.txt"), std::ios::binary)
      << "# population\tage\tdimension\tn\teffective n\tSE of P5\tSE of P95\tsource\n"
         "UK Male\t19-65 years\tStature\t4082\t4082\t2\t2.54\tANSUR II\n"
         "UK Female\t19-65 years\tStature\t148\t83.4\t6.44\t27.9\tNHANES 2015-2018\n";
  auto row = OneJsonRow({"from", "--dimension", "Stature"});
  EXPECT_EQ(row["smallest_source"], "NHANES 2015-2018");
  EXPECT_EQ(row["smallest_n"], "148");
  EXPECT_EQ(row["smallest_effective_n"], "83.4");
  EXPECT_EQ(row["smallest_se_p5"], "6.44");
  EXPECT_EQ(row["smallest_se_p95"], "27.9");
  EXPECT_EQ(row["largest_n"], "4082");
  EXPECT_EQ(row["largest_se_p95"], "2.54");
  // In inches on an imperial display; null where the data set says nothing.
  row = OneJsonRow({"--units", "imperial", "from", "--dimension", "Stature"});
  EXPECT_EQ(row["largest_se_p95"], "0.1");
  row = OneJsonRow({"from", "--dimension", "Weight"});
  EXPECT_EQ(row["largest_n"], "null");
  EXPECT_EQ(row["largest_source"], "null");
  const auto csv = ParseCsv(Run({"--format", "csv", "from", "--dimension", "Stature"}).out);
  ASSERT_EQ(csv.size(), 2u);
  const auto column = std::find(csv[0].begin(), csv[0].end(), "smallest_n") - csv[0].begin();
  ASSERT_LT(static_cast<std::size_t>(column), csv[0].size());
  EXPECT_EQ(csv[1][static_cast<std::size_t>(column)], "148");
  // The text answer keeps them in the notes only.
  EXPECT_EQ(Run({"from", "--dimension", "Stature"}).out.find("smallest_n"), std::string::npos);
}

TEST_F(CliTest, ToPercentilesAreNumbersWithTheirBound) {
  struct Case {
    Args args;
    std::string percentile, bound, text;
  };
  const std::vector<Case> cases = {
      {{"--dimension", "Stature", "--value", "1740"}, "50", "", "50"},
      {{"--dimension", "Stature", "--value", "1000"}, "0.01", "<", "<0.01"},
      {{"--dimension", "Stature", "--value", "2500"}, "99.99", ">", ">99.99"},
      {{"--dimension", "Stature", "--value", "1800"}, "80", "", "80"},  // z 0.857: the largest not above it
      {{"--dimension", "Stature", "--value", "1800.5"}, "80", "", "80"},
      {{"--dimension", "Sitting height", "--value", "900", "--group", "UK Boys", "--age", "10 years"},
       "null",
       "",
       "n/a"},
      {{"--units", "imperial", "--dimension", "Weight", "--value", "176"}, "50", "", "50"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.args[1] + " " + test.args.back());
    Args call = {"to"};
    call.insert(call.end(), test.args.begin(), test.args.end());
    auto row = OneJsonRow(call);
    EXPECT_EQ(row["percentile"], test.percentile);
    EXPECT_EQ(row["bound"], test.bound);
    EXPECT_EQ(row["percentile_text"], test.text);
    call.insert(call.begin(), {"--format", "text"});
    EXPECT_NE(Run(call).out.find(test.text + "\n"), std::string::npos);
  }
  // A measurement typed with a leading zero stays a json number, its text as typed.
  auto row = OneJsonRow({"--units", "imperial", "to", "--dimension", "Stature", "--value", "069."});
  EXPECT_EQ(row["value"], "69");
  EXPECT_EQ(row["value_text"], "069.");
  // Several dimensions, one row each.
  EXPECT_EQ(ParseCsv(Run({"--format", "csv", "to", "--dimension", "Stature", "--dimension", "Weight",
                          "--value", "1740", "--value", "80"})
                         .out)
                .size(),
            3u);
}

TEST_F(CliTest, ErrorsSayWhatIsWrongWithTheirStatus) {
  struct Case {
    Args args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, 2, "no command"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"from", "--dimension", "Stature", "--bogus", "1"}, 2, "--bogus"},
      {{"groups", "--dimension", "Stature"}, 2, "does not belong to groups"},
      {{"--format", "xml", "groups"}, 2, "--format"},
      {{"--units", "furlongs", "groups"}, 2, "--units"},
      {{"from"}, 2, "--dimension"},
      {{"from", "--dimension", "Stature", "--largest", "100"}, 2, "0.001 to 99.999"},
      {{"from", "--dimension", "Stature", "--optional-largest", "12a"}, 2, "--optional-largest"},
      {{"to", "--dimension", "Stature", "--value", "12a"}, 2, "--value"},
      {{"to", "--dimension", "Stature"}, 2, "--value"},
      {{"to", "--dimension", "Stature", "--value", "0"}, 2, "above 0"},
      {{"from", "--dimension", "Stature", "--optional-largest", "1,5"}, 2, "--optional-largest"},
      {{"help", "frobnicate"}, 2, "unknown command"},
      {{"from", "--dimension", "Statur"}, 1, "unknown dimension \"Statur\"; near matches: \"Stature\""},
      {{"from", "--dimension", "Stature", "--group", "UK Mal", "--age", "19-65 years"}, 1, "\"UK Male\""},
      {{"from", "--dimension", "Stature", "--group", "UK Male", "--age", "20"},
       1,
       "its age bands: \"19-65 years\""},
      {{"from", "--dimension", "Stature", "--group", "UK Boys"}, 1, "several age bands"},
      {{"from", "--dimension", "Stature", "--age", "8 years"}, 2, "--age needs --group"},
      {{"--settings", "missing.qdx", "groups"}, 1, "missing.qdx does not exist"},
      {{"--infant", "connected", "--dimension", "Weight", "--connected", "Recumbent length", "--at", "50"},
       1,
       "infUS.cor"},
      {{"export", "summary"}, 2, "export takes"},
      {{"export", "--to", "kept.csv", "--yes", "from", "--dimension", "Stature"},
       2,
       "--yes answers the question"},
      {{"export", "--no", "--to", "-", "from", "--dimension", "Stature"}, 2, "it does not go with --to"},
  };
  for (const Case& test : cases) {
    const CliRun run = Run(test.args);
    EXPECT_EQ(run.status, test.status) << (test.args.empty() ? "" : test.args.front()) << ": " << run.err;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    if (test.status == 2) {
      EXPECT_NE(run.err.find("--help"), std::string::npos);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(fixture.work.File("kept.csv"))) << "--yes with --to wrote a file";
  // An unknown dimension gets the tool's message alone, without the window's "not found" warning first.
  for (const Args& unknown :
       {Args{"from", "--dimension", "Statur"},
        Args{"connected", "--dimension", "Stature", "--connected", "Wieght", "--at", "50"}}) {
    const CliRun run = Run(unknown);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("quendalrix-cli: unknown dimension", 0), 0u) << run.err;
  }
  const CliRun missing = RunCli({"--data", fixture.work.File("nowhere"), "groups"}, fixture.work.Path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos);
}

TEST_F(CliTest, DataFilesThatCannotBeUsedEndTheRunWithTheirNameAndReason) {
  struct Case {
    const char* file;
    std::function<void(const std::string&)> damage;
    const char* name;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"ztable.dat", [](const std::string& path) { std::filesystem::create_directory(path); }, "ZTABLE.DAT",
       "Is a directory"},
      {"anthrop.idx", [](const std::string& path) { std::filesystem::create_directory(path); }, "ANTHROP.IDX",
       "Is a directory"},
      {"ztable.dat", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }, "ZTABLE.DAT",
       "the percentile 0.01 is missing"},
      // The optional files: refused when damaged, never used in part.
      {"anthrop_skew.txt",
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << "# population\tage\tdimension\tskew weight\n"
                                                  "UK Male\t19-65 years\tStature\t0.x6\n";
       },
       "anthrop_skew.txt", "line 2: the skew weight \"0.x6\" is not a number"},
      {"infthrop_skew.txt", [](const std::string& path) { std::ofstream(path, std::ios::trunc); },
       "infthrop_skew.txt", "is empty"},
      {"defaults.txt",
       [](const std::string& path) { std::ofstream(path, std::ios::binary) << "adult-smallest UK Female\n"; },
       "defaults.txt", "line 1: not a key and a group separated by a TAB"},
  };
  for (const Case& c : cases) {
    CliDataFixture damaged;
    const std::string path = damaged.data.File(c.file);
    std::filesystem::remove(path);
    c.damage(path);
    const CliRun run = RunCli({"--data", damaged.data.Path(), "groups"}, damaged.work.Path());
    EXPECT_EQ(run.status, 1) << c.reason;
    EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("internal error"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CliTest, TheSummaryNamesTheDataFilesUsed) {
  EXPECT_NE(Run({"summary"})
                .out.find("Data files: ztable.dat, anthrop.dat, anthrop.idx, infthrop.dat, "
                          "infthrop.idx, defaults.txt\n"),
            std::string::npos);
  std::ofstream(fixture.data.File("anthrop_sample.txt"), std::ios::binary)
      << "# population\tage\tdimension\tn\teffective n\tSE of P5\tSE of P95\n";
  std::ofstream(fixture.data.File("dataset_version.txt"), std::ios::binary) << "3.0\n";
  EXPECT_NE(Run({"summary"})
                .out.find("Data files: ztable.dat, anthrop.dat, anthrop.idx, anthrop_sample.txt, "
                          "infthrop.dat, infthrop.idx, defaults.txt, dataset_version.txt\n"),
            std::string::npos);
  // Scripts read them per data set.
  const auto csv = ParseCsv(Run({"--format", "csv", "summary"}).out);
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0].back(), "data_files");
  EXPECT_EQ(csv[2].back(), "ztable.dat, infthrop.dat, infthrop.idx, defaults.txt, dataset_version.txt");
}

TEST_F(CliTest, HelpForTheToolAndEachCommand) {
  for (const char* command : {"", "groups", "dimensions", "from", "to", "connected", "design", "export"}) {
    Args args;
    if (*command) args.push_back(command);
    args.push_back("--help");
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_NE(run.out.find("usage: quendalrix-cli"), std::string::npos) << command;
    EXPECT_NE(run.out.find("Example:"), std::string::npos) << command;
    Args helpWord = {"help"};
    if (*command) helpWord.push_back(command);
    EXPECT_EQ(Run(helpWord).out, run.out) << command;
  }
  // The default method of design is the exact one: the list of commands does not call it Monte Carlo.
  const std::string tool = Run({"--help"}).out;
  const std::size_t design = tool.find("\n  design ");
  ASSERT_NE(design, std::string::npos) << tool;
  const std::string line = tool.substr(design + 1, tool.find('\n', design + 1) - design - 1);
  EXPECT_NE(line.find("exact"), std::string::npos) << line;
  const CliRun version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("quendalrix-cli ") + QUENDALRIX_VERSION + "\n");
}

TEST_F(CliTest, SettingsFileWithACompositeGroup) {
  const std::string settings = fixture.WriteCompositeSettings("mixed.qdx");
  const CliRun groups = Run({"--settings", settings, "--format", "csv", "groups"});
  ASSERT_EQ(groups.status, 0) << groups.err;
  EXPECT_NE(groups.out.find("Mixed UK,"), std::string::npos) << groups.out;

  auto row = OneJsonRow({"--settings", settings, "to", "--dimension", "Stature", "--value", "1675"});
  EXPECT_EQ(row["group"].rfind("Mixed UK", 0), 0u) << row["group"];
  // Halfway between the two means: the 80th of one and the 20th of the other average to 50.
  EXPECT_EQ(row["percentile"], "50");

  // Named by its name alone, and found from "default.qdx" in the working folder too.
  std::filesystem::copy_file(settings, fixture.work.File("default.qdx"));
  row = OneJsonRow({"from", "--dimension", "Stature", "--group", "Mixed UK"});
  EXPECT_EQ(row["largest_group"].rfind("Mixed UK", 0), 0u);
  EXPECT_NE(row["largest_measurement"], "null");
  const CliRun text = Run({"groups"});
  EXPECT_NE(text.out.find("Mixed UK"), std::string::npos);
}

TEST_F(CliTest, ExportAppendsRecordsInTheFileFormat) {
  const std::string file = fixture.work.File("results.csv");
  CliRun run = Run({"export", "--to", file, "from", "--dimension", "Stature", "--largest", "95"});
  ASSERT_EQ(run.status, 0) << run.err;
  run = Run({"export", "--to", file, "to", "--dimension", "Stature", "--value", "1740", "--name", "Pat"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.rfind("Quendalrix Data:", 0), 0u) << text;
  EXPECT_NE(text.find("\"STATURE\""), std::string::npos) << text;
  EXPECT_NE(text.find("1855"), std::string::npos);
  EXPECT_NE(text.find("\"Pat\""), std::string::npos);

  // "-" is standard output: the record as a new export file holds it, in place of the answer.
  const auto before = std::distance(std::filesystem::directory_iterator(fixture.work.Path()), {});
  run = Run({"export", "--to", "-", "from", "--dimension", "Stature", "--largest", "95"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Quendalrix Data:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1855"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Largest User TOTAL:"), std::string::npos) << run.out;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.work.Path()), {}), before);

  // No data: nothing is written and the call fails.
  const auto size = std::filesystem::file_size(file);
  run = Run({"export", "--to", file, "to", "--dimension", "Sitting height", "--value", "900", "--group",
             "UK Boys", "--age", "8 years"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::filesystem::file_size(file), size);

  // The default export file asks before adding: by default the old entries stay, --yes deletes them.
  const std::string defaultFile = fixture.work.File("Quendalrix exported data.rtf");
  ASSERT_EQ(Run({"export", "from", "--dimension", "Stature"}).status, 0);
  const auto first = std::filesystem::file_size(defaultFile);
  run = Run({"export", "from", "--dimension", "Stature"});
  EXPECT_NE(run.err.find("About to add to"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(answered No)"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(defaultFile), first);
  run = Run({"export", "--yes", "from", "--dimension", "Stature"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::filesystem::file_size(defaultFile), first);
}

// One export command is one addition: all of its records or none, whole and together even when several
// tools write to the file at once, and a message that says what happened.
TEST_F(CliTest, AnExportAddsAllItsRecordsOrNone) {
  // The second dimension has no data for the group: the first is not added either.
  const std::string file = fixture.work.File("all or none.txt");
  const Args twoDimensions = {"export",      "--to",           file,      "to",     "--dimension", "Stature",
                              "--dimension", "Sitting height", "--value", "1300",   "--value",     "700",
                              "--group",     "UK Boys",        "--age",   "8 years"};
  CliRun run = Run(twoDimensions);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothing exported for Sitting height"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_EQ(Run({"export", "--to", file, "from", "--dimension", "Weight"}).status, 0);
  const std::string before = ReadFile(file);
  EXPECT_EQ(Run(twoDimensions).status, 1);
  EXPECT_EQ(ReadFile(file), before);

  // Tools side by side: each one's three records stand together, and each "Added" line is whole, though
  // all of them share one standard error.
  constexpr int kTools = 12;
  const std::string shared = fixture.work.File("shared.txt");
  const std::string messages = fixture.work.File("messages.log");
  std::string script = "cd '" + fixture.work.Path() + "' || exit 1\n";
  for (int i = 0; i < kTools; ++i) {
    script += std::string("'") + QUENDALRIX_CLI + "' --data '" + fixture.data.Path() + "' export --to '" +
              shared +
              "' from --dimension Stature --dimension Weight --dimension 'Sitting height' --largest " +
              std::to_string(4 + i) + " >/dev/null 2>>'" + messages + "' &\n";
  }
  script += "wait\n";
  const std::string scriptFile = fixture.work.File("together.sh");
  std::ofstream(scriptFile) << script;
  ASSERT_EQ(std::system(("sh '" + scriptFile + "'").c_str()), 0);
  const std::string text = ReadFile(shared);
  std::vector<std::string> order;  // the Largest User's percentile of each record, in file order
  const std::string mark = "th %ile \tUK Male 19-65 years";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    const std::size_t start = text.rfind('\n', at) + 1;
    order.push_back(text.substr(start, at - start));
  }
  ASSERT_EQ(order.size(), 3u * kTools) << text;
  for (std::size_t i = 0; i < order.size(); i += 3) {
    EXPECT_EQ(order[i + 1], order[i]) << "records of two tools interleave at record " << i + 1;
    EXPECT_EQ(order[i + 2], order[i]) << "records of two tools interleave at record " << i + 2;
  }
  std::istringstream lines(ReadFile(messages));
  int added = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line, "Added 3 records to " + shared);
    ++added;
  }
  EXPECT_EQ(added, kTools);
}

// A disk with room for the first two records of three: none is added, and the message says so truly.
// The disk is a small file system of its own, which only root may mount (as CI runs); elsewhere the test
// is skipped.
TEST_F(CliTest, AnExportThatDoesNotFitAddsNothingAndSaysSo) {
  const std::string disk = fixture.work.File("disk");
  std::filesystem::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small file system (needs root): " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::vector<std::string> dimensions = {"Stature", "Weight", "Sitting height"};
  const std::string title = "Quendalrix Data:\r\n\r\n";
  std::vector<std::size_t> sizes;  // of each dimension's record
  for (const std::string& dimension : dimensions) {
    const std::string alone = fixture.work.File(dimension + ".txt");
    ASSERT_EQ(Run({"export", "--to", alone, "from", "--dimension", dimension}).status, 0);
    sizes.push_back(ReadFile(alone).size() - title.size());
  }
  // The old entries end one byte more than two records short of a page: appended one by one, the first
  // two would still fit and the third not.
  const std::string file = disk + "/results.txt";
  const std::size_t oldSize = 4096 - sizes[0] - sizes[1] - 1;
  const std::string old = title + std::string(oldSize - title.size() - 2, '.') + "\r\n";
  std::ofstream(file, std::ios::binary) << old;
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), page.size())) {
    }
  }
  Args args = {"export", "--to", file, "from"};
  for (const std::string& dimension : dimensions) args.insert(args.end(), {"--dimension", dimension});
  const CliRun run = Run(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_NE(run.err.find("Nothing was added to the export file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("The disk is full."), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("The file is as it was before."), std::string::npos) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(disk))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "results.txt"})) << "a temporary file was left";

  // With room again, the same command adds all three.
  std::filesystem::remove(disk + "/filler");
  ASSERT_EQ(Run(args).status, 0);
  EXPECT_EQ(ReadFile(file).size(), old.size() + sizes[0] + sizes[1] + sizes[2]);
}

// The optional item is exported as the figure shown, in the units shown, not converted a second time.
TEST_F(CliTest, ExportedOptionalItemIsTheFigureShown) {
  struct Case {
    const char* units;
    const char* typed;
    const char* exported;
  };
  for (const Case& c :
       {Case{"imperial", "2", "2.0"}, Case{"imperial", "-1.5", "-1.5"}, Case{"metric", "51", "51"}}) {
    SCOPED_TRACE(std::string(c.units) + " " + c.typed);
    const std::string file = fixture.work.File(std::string("optional ") + c.units + c.typed + ".txt");
    const CliRun run = Run({"--units", c.units, "export", "--to", file, "from", "--dimension", "Stature",
                            "--optional-name", "Helmet", "--optional-largest", c.typed});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find(std::string("\tHelmet\t") + c.exported + "\t"), std::string::npos) << text;
  }
}

// The shipped data set, with its correlation tables.
class ShippedCliTest : public ::testing::Test {
 protected:
  CliRun Run(Args args) {
    args.insert(args.begin(), {"--data", std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM"});
    return RunCli(args, work.Path());
  }
  TempFolder work;
};

TEST_F(ShippedCliTest, DesignRunsRepeatWithTheirSeed) {
  const Args design = {"--format",
                       "json",
                       "design",
                       "--method",
                       "monte-carlo",
                       "--smallest",
                       "Stature=5",
                       "--smallest",
                       "Sitting height=5",
                       "--largest",
                       "Stature=95",
                       "--largest",
                       "Sitting height=95",
                       "--seed",
                       "7",
                       "--points",
                       "10000",
                       "--samples",
                       "5"};
  const CliRun first = Run(design);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");  // no progress when standard error is not a terminal
  EXPECT_EQ(Run(design).out, first.out);
  const auto rows = ParseJsonRows(first.out);
  ASSERT_EQ(rows.size(), 1u);
  const double lower = std::stod(rows[0].at("lower_design_percentile"));
  const double upper = std::stod(rows[0].at("upper_design_percentile"));
  EXPECT_GT(lower, 5.0);
  EXPECT_LT(upper, 95.0);
  EXPECT_DOUBLE_EQ(std::stod(rows[0].at("accommodated")), upper - lower);
  // Figures at the engine's precision, not the window's one decimal (or two for the standard error).
  EXPECT_GT(rows[0].at("upper_design_percentile").size(), 6u) << rows[0].at("upper_design_percentile");
  EXPECT_GT(rows[0].at("largest_standard_error").size(), 6u) << rows[0].at("largest_standard_error");
  char shown[16];
  std::snprintf(shown, sizeof shown, "%.1f", upper);
  EXPECT_EQ(rows[0].at("upper_design_percentile_text"), shown);
  EXPECT_EQ(rows[0].at("largest_dimensions"), "[2]");
  EXPECT_EQ(rows[0].at("largest_dimensions.1.dimension"), "Sitting height");
  EXPECT_EQ(rows[0].at("largest_dimensions.1.percentile"), "95");
  EXPECT_EQ(rows[0].at("largest_dimensions.1.auto"), "false");
  EXPECT_EQ(rows[0].at("largest_settled"), "true");
  EXPECT_EQ(rows[0].at("method").rfind("Lower: Monte Carlo, standard error ", 0), 0u) << rows[0].at("method");

  // Which limit binds: with two limits, dropping one leaves the other's percentile.
  for (const char* side : {"largest", "smallest"}) {
    SCOPED_TRACE(side);
    const std::string limits = std::string(side) + "_limits";
    ASSERT_EQ(rows[0].at(limits), "[2]");
    const double inside = side[0] == 'l' ? upper : 100.0 - lower;
    double gains[2];
    for (int i = 0; i < 2; ++i) {
      const std::string item = limits + "." + std::to_string(i) + ".";
      EXPECT_EQ(rows[0].at(item + "excluded_alone"), "5");
      gains[i] = std::stod(rows[0].at(item + "gain_if_removed"));
      EXPECT_NEAR(gains[i], 95.0 - inside, 1e-9);
      // Equal limits: neither binds more than the other, and both say so.
      EXPECT_EQ(rows[0].at(item + "binding"), "true");
      EXPECT_EQ(rows[0].at(item + "tied"), "true");
    }
  }

  Args other = design;
  other[other.size() - 5] = "8";
  EXPECT_NE(Run(other).out, first.out);

  // A single dimension needs no run; csv parses.
  const CliRun single = Run({"--format", "csv", "design", "--largest", "Stature=95"});
  ASSERT_EQ(single.status, 0) << single.err;
  const auto csv = ParseCsv(single.out);
  ASSERT_EQ(csv.size(), 2u);
  const auto column = [&csv](const std::string& key) {
    const auto at = std::find(csv[0].begin(), csv[0].end(), key);
    return at == csv[0].end() ? std::string("(missing)")
                              : csv[1][static_cast<std::size_t>(at - csv[0].begin())];
  };
  EXPECT_EQ(column("upper_design_percentile"), "95");
  EXPECT_EQ(column("upper_design_percentile_text"), "95.0");
  EXPECT_EQ(column("largest_dimensions_1_dimension"), "Stature");
  EXPECT_EQ(column("largest_dimensions_5_dimension"), "");
}

TEST_F(ShippedCliTest, DesignMethodsAndTheirLimits) {
  // The exact method is the default: no samples, and the figure any seed would approach.
  const CliRun exact = Run({"--format", "json", "design", "--largest", "Stature=95", "--largest",
                            "Sitting height=95", "--largest", "Weight=95"});
  ASSERT_EQ(exact.status, 0) << exact.err;
  auto rows = ParseJsonRows(exact.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("method"), "Upper: exact method, error below 0.001 percentage points");
  EXPECT_EQ(rows[0].at("largest_sample_count"), "0");
  EXPECT_EQ(rows[0].at("largest_settled"), "true");
  const double truth = std::stod(rows[0].at("upper_design_percentile"));

  // A Monte Carlo run that cannot meet its consistency stops at its most samples, marked, with status 0.
  const CliRun capped =
      Run({"--format", "json", "design", "--method", "monte-carlo", "--largest", "Stature=95", "--largest",
           "Sitting height=95", "--largest", "Weight=95", "--points", "10000", "--consistency", "0.01",
           "--max-samples", "100", "--seed", "11"});
  ASSERT_EQ(capped.status, 0) << capped.err;
  rows = ParseJsonRows(capped.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("largest_settled"), "false");
  EXPECT_EQ(rows[0].at("largest_sample_count"), "100");
  EXPECT_NE(rows[0].at("method").find(", not settled"), std::string::npos) << rows[0].at("method");
  EXPECT_NEAR(std::stod(rows[0].at("upper_design_percentile")), truth,
              4.0 * std::stod(rows[0].at("largest_standard_error")));
  const CliRun text =
      Run({"design", "--method", "monte-carlo", "--largest", "Stature=95", "--largest", "Sitting height=95",
           "--points", "10000", "--consistency", "0.01", "--max-samples", "100", "--seed", "11"});
  EXPECT_NE(text.out.find("Upper settled:            no"), std::string::npos) << text.out;

  for (const Args& wrong : {Args{"design", "--method", "guess", "--largest", "Stature=95"},
                            Args{"design", "--max-samples", "99", "--largest", "Stature=95"}}) {
    const CliRun refused = Run(wrong);
    EXPECT_EQ(refused.status, 2) << wrong[1];
  }
}

TEST_F(ShippedCliTest, DesignSearchesAutoPercentiles) {
  const CliRun run =
      Run({"--format", "json", "design", "--largest", "Stature=auto", "--largest", "Sitting height=auto",
           "--target-largest", "90", "--seed", "3", "--points", "10000"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = ParseJsonRows(run.out);
  ASSERT_EQ(rows.size(), 1u);
  // Both dimensions must be more extreme than the people percentile.
  EXPECT_EQ(rows[0].at("largest_dimensions.0.auto"), "true");
  EXPECT_GT(std::stod(rows[0].at("largest_dimensions.0.percentile")), 90.0);
  EXPECT_NEAR(std::stod(rows[0].at("upper_design_percentile")), 90.0, 1.5);

  // A target the named percentile already passes is an answer about the data, not a usage error.
  const CliRun unachievable = Run(
      {"design", "--largest", "Stature=auto", "--largest", "Sitting height=80", "--target-largest", "90"});
  EXPECT_EQ(unachievable.status, 1);
  EXPECT_EQ(unachievable.err.find("--help"), std::string::npos);
  EXPECT_NE(unachievable.err.find("Unachievable"), std::string::npos);
  const CliRun untargeted = Run({"design", "--largest", "Stature=95", "--target-largest", "90"});
  EXPECT_EQ(untargeted.status, 2);
  EXPECT_NE(untargeted.err.find("needs an auto dimension"), std::string::npos);
  const CliRun unknown = Run({"design", "--largest", "Statue=95"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("\"Stature\""), std::string::npos);
}

// Negative coefficients are coefficients: such pairs are designed together.
TEST_F(ShippedCliTest, DesignTakesNegativeCoefficients) {
  // male.cor: Elbow rest height with Popliteal height -0.14465; SciPy gives 90.1247 at the 95th.
  const CliRun run = Run({"--format", "json", "design", "--largest", "Elbow rest height=95", "--largest",
                          "Popliteal height=95"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = ParseJsonRows(run.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(std::stod(rows[0].at("upper_design_percentile")), 90.1247, 0.01);
}

// A table whose triangles disagree gives no figure: the tool names the file and the pair, exit 1.
TEST_F(ShippedCliTest, DesignRefusesAnAsymmetricTable) {
  const std::filesystem::path shipped = std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM";
  const std::filesystem::path data = work.File("data");
  std::filesystem::create_directory(data);
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    if (entry.path().filename() != "male.cor") {
      std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
    }
  }
  // Sitting height at -1 in the Weight row, 0.3 in the Sitting height row.
  std::ifstream in(shipped / "male.cor", std::ios::binary);
  std::vector<std::vector<std::string>> cells;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row(1);
    for (const char c : line) {
      if (c == '\t') {
        row.emplace_back();
      } else {
        row.back().push_back(c);
      }
    }
    cells.push_back(row);
  }
  const auto column = [&cells](const std::string& name) {
    return static_cast<std::size_t>(std::find(cells[0].begin(), cells[0].end(), name) - cells[0].begin());
  };
  for (auto& row : cells) {
    if (row[0] == "Weight") row[column("Sitting height")] = "-1";
    if (row[0] == "Sitting height") row[column("Weight")] = "0.3";
  }
  std::ofstream out(data / "male.cor", std::ios::binary);
  for (const auto& row : cells) {
    for (std::size_t k = 0; k < row.size(); ++k) out << (k ? "\t" : "") << row[k];
    out << "\n";
  }
  out.close();
  const CliRun run = RunCli({"--data", data.string() + "/", "design", "--largest", "Stature=95.5",
                             "--largest", "Weight=4.5", "--largest", "Sitting height=90.5"},
                            work.Path());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("male.cor is damaged: the coefficient of Sitting height with Weight is 0.3 (line "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("but that of Weight with Sitting height is -1 (line "), std::string::npos)
      << run.err;
}

// A settings file that cannot be applied as it stands ends the run with the reason alone: no figures at
// factory defaults, no window text.
TEST_F(ShippedCliTest, SettingsThatCannotBeAppliedEndTheRun) {
  const std::string corpus = std::string(QUENDALRIX_SOURCE_DIR) + "/fuzz/corpus/settings_file/";
  const auto variant = [this, &corpus](const std::string& name,
                                       const std::function<void(SettingsFileContent&)>& change) {
    std::string problem;
    auto content = ParseSettingsFile(ReadFile(corpus + "shipped-data.qdx"), problem);
    EXPECT_TRUE(content.has_value()) << problem;
    if (!content) return std::string();
    change(*content);
    const std::string path = work.File(name);
    std::ofstream(path, std::ios::binary) << EncodeSettingsFile(*content);
    return path;
  };
  struct Case {
    std::string file;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {corpus + "plain.qdx",
       "the adult Smallest User's group 'UK Female 19-65 years' is not in the data set"},
      {variant("infant.qdx", [](SettingsFileContent& c) { c.sides[3].groupAge = "30 months"; }),
       "the infant Largest User's group 'US Infants 30 months' is not in the data set"},
      {variant("refused.qdx", [](SettingsFileContent& c) { c.sides[1].percentile = 150.0f; }),
       "was not loaded: the adult Largest User's percentile"},
      {variant("composite.qdx",
               [](SettingsFileContent& c) {
                 c.composites.push_back({"Crew", "", false, "", {{"Nobody", "1 year", 100}}, true});
               }),
       "its composite User Group 'Crew' cannot be used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CliRun run = Run({"--settings", c.file, "from", "--dimension", "Stature"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("quendalrix-cli: The settings file " + c.file, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // One message: the reason, once.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // "default.qdx" of the working folder is held to the same rule.
  std::filesystem::copy_file(corpus + "plain.qdx", work.File("default.qdx"));
  CliRun run = Run({"from", "--dimension", "Stature"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("default.qdx cannot be used"), std::string::npos) << run.err;
  std::filesystem::remove(work.File("default.qdx"));

  // The seed that suits the shipped data answers at its own percentiles, 5th and 95th.
  run = Run({"--settings", corpus + "shipped-data.qdx", "--format", "csv", "from", "--dimension", "Stature"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto rows = ParseCsv(run.out);
  ASSERT_EQ(rows.size(), 2u);
  const auto& header = rows[0];
  const auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  EXPECT_EQ(rows[1].at(column("smallest_percentile")), "5");
  EXPECT_EQ(rows[1].at(column("largest_percentile")), "95");
}

TEST_F(ShippedCliTest, CtrlCStopsADesignRun) {
  const CliRun run = RunCliInterrupted(
      {"--data", std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM", "design", "--method", "monte-carlo",
       "--largest", "Stature=95", "--largest", "Sitting height=95", "--largest", "Weight=95", "--points",
       "10000000", "--samples", "1000", "--consistency", "0.01"},
      work.Path(), 0.5);
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_NE(run.err.find("stopped"), std::string::npos);
  EXPECT_EQ(run.out, "");
}

TEST_F(ShippedCliTest, ExportOfConnectedAndDesignResults) {
  const std::string file = work.File("results.txt");
  CliRun run = Run({"export", "--to", file, "connected", "--dimension", "Stature", "--connected",
                    "Sitting height", "--at", "97"});
  ASSERT_EQ(run.status, 0) << run.err;
  run = Run({"export", "--to", file, "design", "--largest", "Stature=95", "--largest", "Sitting height=95",
             "--seed", "5", "--points", "10000"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("dependent upon"), std::string::npos) << text;
  EXPECT_NE(text.find("Male Adults"), std::string::npos) << text;
  EXPECT_NE(text.find("Large dimension percentiles"), std::string::npos) << text;
}

// Boundary cases: the centre is the group's median person, as "from" gives it at the 50th percentile.
TEST_F(CliTest, BoundaryCasesStandOnTheFromFigures) {
  const CliRun cases = Run({"--format", "json", "cases", "--dimension", "Stature", "--dimension",
                            "Sitting height", "--accommodate", "95"});
  ASSERT_EQ(cases.status, 0) << cases.err;
  const auto rows = ParseJsonRows(cases.out);
  ASSERT_EQ(rows.size(), 5u);
  const CliRun from = Run({"--format", "json", "from", "--dimension", "Stature", "--dimension",
                           "Sitting height", "--smallest", "50", "--largest", "50"});
  ASSERT_EQ(from.status, 0) << from.err;
  const auto medians = ParseJsonRows(from.out);
  ASSERT_EQ(medians.size(), 2u);
  EXPECT_EQ(rows[0].at("name"), "Centre");
  EXPECT_EQ(rows[0].at("values.Stature_text"), medians[0].at("largest_measurement_text"));
  EXPECT_EQ(rows[0].at("values.Sitting height_text"), medians[1].at("largest_measurement_text"));
  // Both ends of an axis lie opposite each other about the centre.
  EXPECT_NEAR(std::stod(rows[1].at("z.Stature")), -std::stod(rows[2].at("z.Stature")), 1e-12);

  const CliRun one = Run({"cases", "--dimension", "Stature"});
  EXPECT_EQ(one.status, 2);
  EXPECT_NE(one.err.find("cases takes 2 to 5 --dimension"), std::string::npos) << one.err;
  const CliRun level =
      Run({"cases", "--dimension", "Stature", "--dimension", "Weight", "--accommodate", "100"});
  EXPECT_EQ(level.status, 2);
  EXPECT_NE(level.err.find("--accommodate is a percentage from 50 to 99.9"), std::string::npos) << level.err;
}

}  // namespace
}  // namespace quendalrix::testing
