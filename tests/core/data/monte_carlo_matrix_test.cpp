#include "core/data/monte_carlo_matrix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/base/engine_error.h"
#include "recording_front_end.h"
#include "temp_folder.h"

namespace quendalrix {
namespace {

using testing::ProgramEnded;
using testing::RecordingFrontEnd;
using testing::TempFolder;

class CorrelationTableTest : public ::testing::Test {
 protected:
  MonteCarloMatrix Load(const std::string& text) {
    const std::string path = folder.File("table.cor");
    std::ofstream(path, std::ios::binary) << text;
    return MonteCarloMatrix(path, &warnings);
  }
  std::string LoadError(const std::string& text) {
    try {
      Load(text);
    } catch (const EngineError& error) {
      return error.what();
    }
    return "";
  }

  TempFolder folder;
  std::vector<Notice> warnings;
};

TEST_F(CorrelationTableTest, ReadsFullTable) {
  const MonteCarloMatrix table = Load("\tA\tB\nA\t1\t0.98\r\nB\t0.98\t1\n");
  EXPECT_EQ(table.Lookup("A", "B"), static_cast<double>(0.98f));
  EXPECT_EQ(table.Lookup("B", "A"), static_cast<double>(0.98f));
  EXPECT_EQ(table.Lookup("A", "A"), 1.0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(CorrelationTableTest, CompletesEmptyCellsFromTheirMirror) {
  // The example of the format: B's first cell is empty.
  const MonteCarloMatrix example = Load("\tA\tB\nA\t1\t0.98\nB\t\t1\n");
  EXPECT_EQ(example.Lookup("B", "A"), static_cast<double>(0.98f));
  // Lower triangle only, and rows shorter than the header.
  const MonteCarloMatrix lower = Load("\tA\tB\tC\nA\t1\nB\t0.5\t1\nC\t0.3\t0.2\t1\n");
  EXPECT_EQ(lower.Lookup("A", "B"), static_cast<double>(0.5f));
  EXPECT_EQ(lower.Lookup("A", "C"), static_cast<double>(0.3f));
  EXPECT_EQ(lower.Lookup("B", "C"), static_cast<double>(0.2f));
  // A zero whose mirror is zero stays zero.
  const MonteCarloMatrix zero = Load("\tA\tB\nA\t1\t0\nB\t0\t1\n");
  EXPECT_EQ(zero.Lookup("A", "B"), 0.0);
}

TEST_F(CorrelationTableTest, BlankHeaderCellShiftsTheColumns) {
  // B takes index 1, so it receives the value under the blank header cell; the last value is ignored.
  const MonteCarloMatrix table = Load("\tA\t \tB\nA\t1\t0.3\t0.7\nB\t0.3\t1\t0.9\n");
  EXPECT_EQ(table.Columns().size(), 2u);
  EXPECT_EQ(table.Lookup("A", "B"), static_cast<double>(0.3f));
  EXPECT_EQ(table.Lookup("B", "B"), 1.0);
}

TEST_F(CorrelationTableTest, QuotesVanishAndNamesAreCaseSensitive) {
  const MonteCarloMatrix table =
      Load("\"\"\t\"Stature\"\t\"stature\"\n\"Stature\"\t1\t0.4\nstature\t0.4\t1\n");
  EXPECT_EQ(table.Lookup("Stature", "stature"), static_cast<double>(0.4f));
  EXPECT_THROW(table.Lookup("STATURE", "stature"), EngineError);
  std::vector<std::string> names;
  table.RowNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Stature", "stature"}));  // byte order: upper case first
}

TEST_F(CorrelationTableTest, TextCellsReadAsZeroAndFirstDuplicateRowStays) {
  const MonteCarloMatrix table =
      Load("\tA\tB\tC\nA\t1\tabc\t0.25x\nB\tn/a\t1\tnan\nC\t0.25\t0.5\t1\nA\t1\t0.9\t0.9\n");
  EXPECT_EQ(table.Lookup("A", "B"), 0.0);   // text on both sides: nothing to complete from
  EXPECT_EQ(table.Lookup("A", "C"), 0.25);  // reading stops at the first character that is no number
  EXPECT_EQ(table.Lookup("B", "C"), 0.5);   // "nan" is no correlation; completed from its mirror
  EXPECT_EQ(table.Rows().size(), 3u);
}

TEST_F(CorrelationTableTest, CellDecimalsCountThePlacesWritten) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"0.25", 2},  {" -0.25", 2}, {"1", 0},    {"1.", 0}, {".5", 1},  {"2.5e-1", 2},
      {"25E-3", 3}, {"1e2", 0},    {"abc", -1}, {"", -1},  {"0.5x", 1}};
  for (const auto& [cell, decimals] : cases) EXPECT_EQ(CellDecimals(cell), decimals) << "'" << cell << "'";
}

TEST_F(CorrelationTableTest, CellValuesReadLikeStrtod) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"0.5", 0.5},     {"  0.5", 0.5}, {"+0.5", 0.5}, {"-.25", -0.25}, {"1e-2", 0.01},
      {"0.5 0.7", 0.5}, {"", 0.0},      {"   ", 0.0},  {"abc", 0.0},    {"-", 0.0},
      {"+-1", 0.0},     {"inf", 0.0},   {"1e999", 0.0}};
  for (const auto& [cell, value] : cases) EXPECT_EQ(CellValue(cell), value) << "'" << cell << "'";
}

TEST_F(CorrelationTableTest, LookupNamesTheMissingSide) {
  const MonteCarloMatrix table = Load("\tA\tB\tX\nA\t1\t0.5\t0.1\nB\t0.5\t1\t0.1\n");
  const auto error = [&](const std::string& row, const std::string& column) {
    try {
      table.Lookup(row, column);
    } catch (const EngineError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(error("A", "Z"), "col_name does not match!");
  EXPECT_EQ(error("Z", "A"), "row_name does not match!");
  EXPECT_EQ(error("Z", "Z"), "col_name does not match!");  // the column is tested first
  EXPECT_EQ(error("X", "A"), "row_name does not match!");
}

TEST_F(CorrelationTableTest, NotSquareTableIsReportedAndUsed) {
  const MonteCarloMatrix table = Load("\tA\tB\tC\nA\t1\t0.5\t0.4\nB\t0.5\t1\t0.3\n");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].caption, "Correlation not square");
  EXPECT_EQ(warnings[0].text, folder.File("table.cor"));
  EXPECT_EQ(table.Lookup("B", "C"), static_cast<double>(0.3f));
}

TEST_F(CorrelationTableTest, MissingMirrorMakesTheTableUnusable) {
  // Row C has no column, and A's cell for it is empty: the mirror lookup fails.
  EXPECT_EQ(LoadError("\tA\tB\nA\t1\t0\nB\t0.5\t1\nC\t0.2\t0.1\n"), "");
  EXPECT_EQ(LoadError("\tA\tB\tC\nA\t1\t0.5\t\nB\t0.5\t1\t0.3\n"), "row_name does not match!");
  EXPECT_EQ(LoadError("\tA\tB\nA\t1\t0.5\nB\t0.5\t1\nC\t0\t0.1\n"), "col_name does not match!");
}

TEST_F(CorrelationTableTest, OverlongLineIsAnErrorNotACrash) {
  const std::string text = "\tA\tB\nA\t1\t0.5" + std::string(40000, ' ') + "\nB\t0.5\t1\n";
  const std::string error = LoadError(text);
  EXPECT_NE(error.find("Line 2 of"), std::string::npos) << error;
  EXPECT_NE(error.find("longer than 31999 characters"), std::string::npos) << error;
  // A line of exactly the limit is still read.
  EXPECT_EQ(LoadError("\tA\tB\nA\t1\t0.5" + std::string(31999 - 7, ' ') + "\nB\t0.5\t1\n"), "");
}

// Arbitrary bytes load as a table or fail with an error; either way every name found can be looked up.
TEST_F(CorrelationTableTest, ArbitraryBytesNeverCrash) {
  std::mt19937 random(5);
  std::string alphabet = "\t\t\t\n\n\r\"  AB0.5-e\xff";
  alphabet.push_back('\0');
  for (int file = 0; file < 300; ++file) {
    std::string text;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    try {
      const MonteCarloMatrix table = Load(text);
      for (const auto& [row, cells] : table.Rows()) {
        for (const auto& [column, index] : table.Columns()) {
          ASSERT_LT(static_cast<std::size_t>(index), cells.size());
          EXPECT_TRUE(std::isfinite(table.Lookup(row, column)));
        }
      }
    } catch (const EngineError&) {
      // A mirror that is missing: the table is unusable, which is a defined outcome.
    }
  }
}

// A table belongs to one calculation: one that cannot be opened is reported and fails, and the program
// goes on. Only plain files are read, so a device cannot feed the reader without end.
TEST_F(CorrelationTableTest, AFileThatCannotBeOpenedIsReportedAndRaises) {
  std::filesystem::create_directory(folder.File("folder.cor"));
  for (const std::string& path :
       {folder.File("missing.cor"), folder.File("folder.cor"), std::string("/dev/zero")}) {

    try {
      MonteCarloMatrix table(path);
      ADD_FAILURE() << path << ": loaded";
    } catch (const NoticeError& error) {
      EXPECT_EQ(error.notice().caption, "Correlation table not found:");
      EXPECT_EQ(error.notice().text,
                "Cannot open file " + path +
                    "\n\nPlease check the File Properties,\nor try re-installing Quendalrix ");
      EXPECT_EQ(error.notice().icon, MessageIcon::Error);
    }

  }
}

TEST_F(CorrelationTableTest, UsableRowNeedsAPartialCorrelation) {
  const MonteCarloMatrix table =
      Load("\tA\tB\tC\tD\nA\t1\t0.5\t0\t0\nB\t0.5\t1\t0\t0\nC\t0\t0\t1\t0\nD\t0\t0\t0\t1\n");
  EXPECT_TRUE(table.HasUsableRow("A"));
  EXPECT_FALSE(table.HasUsableRow("C"));  // only 0 and 1
  EXPECT_FALSE(table.HasUsableRow("E"));
  const MonteCarloMatrix negative = Load("\tA\tB\tC\nA\t1\t-0.3\t-0.9995\nB\t-0.3\t1\t0\nC\t-0.9995\t0\t1\n");
  EXPECT_TRUE(negative.HasUsableRow("B"));   // a negative coefficient is one
  EXPECT_FALSE(negative.HasUsableRow("C"));  // too close to -1
}

// A table whose two triangles, diagonal or figures cannot belong to one correlation matrix is refused
// as a whole, naming the file, the pair and their lines; mirror cells that agree to the precision they
// are written to are one coefficient, and both read as the more precise.
TEST_F(CorrelationTableTest, DamagedTablesAreRefusedByPair) {
  const std::string damaged = "The correlation table " + folder.File("table.cor") + " is damaged: ";
  struct Case {
    std::string weightRow;   // Weight's cells for Stature, Weight, Sitting height
    std::string sittingRow;  // Sitting height's
    std::string error;
  };
  const Case cases[] = {
      // The fault as found: the engine read one triangle, the checks the other.
      {"0.4\t1\t-1", "0.7\t0.3\t1",
       "the coefficient of Sitting height with Weight is 0.3 (line 4), but that of Weight with Sitting "
       "height "
       "is -1 (line 3)"},
      {"0.4\t1\t-0.9", "0.7\t0.3\t1",
       "the coefficient of Sitting height with Weight is 0.3 (line 4), but that of Weight with Sitting "
       "height "
       "is -0.9 (line 3)"},
      {"0.4\t1\t1", "0.7\t0.3\t1",
       "the coefficient of Sitting height with Weight is 0.3 (line 4), but that of Weight with Sitting "
       "height "
       "is 1 (line 3)"},
      {"0.4\t0.7\t0.3", "0.7\t0.3\t1", "the diagonal cell of Weight (line 3) is 0.7, not 1"},
      {"0.4\t1\t6", "0.7\t\t1",
       "the coefficient of Weight with Sitting height (line 3) is 6, outside -1 to 1"},
      // Agreeing to the coarser cell's precision; blank cells and a 0.99999 diagonal are fine.
      {"0.4\t1\t0.31", "0.7\t0.305\t1", ""},
      {"0.4\t\t0.3", "0.7\t0.3\t0.99999", ""},
      {"0.4\t1\t-0.3", "0.7\t-3e-1\t1", ""},
  };
  for (const Case& c : cases) {
    const std::string text = "\tStature\tWeight\tSitting height\nStature\t1\t0.4\t0.7\nWeight\t" +
                             c.weightRow + "\nSitting height\t" + c.sittingRow + "\n";
    EXPECT_EQ(LoadError(text), c.error.empty() ? "" : damaged + c.error)
        << c.weightRow << " / " << c.sittingRow;
  }
  const MonteCarloMatrix table = Load("\tA\tB\nA\t1\t0.31\nB\t0.30625\t1\n");
  EXPECT_EQ(table.Lookup("A", "B"), static_cast<double>(0.30625f));
  EXPECT_EQ(table.Lookup("B", "A"), static_cast<double>(0.30625f));
}

class CorrelationListTest : public ::testing::Test {
 protected:
  ~CorrelationListTest() override { ReleaseCorrelationTableList(); }
  void Write(const std::string& text) {
    std::ofstream(folder.File("correlat.dat"), std::ios::binary) << text;
  }

  TempFolder folder;
  std::vector<Notice> warnings;
};

TEST_F(CorrelationListTest, ReadsEntriesAndSkipsOtherLines) {
  Write(
      "# correlation tables\n"
      "Male Adults\tmale.cor\r\n"
      " Female Adults\tfemale.cor\n"
      "\n"
      ";comment\tx.cor\n"
      "Child average\t\t\tchild.cor\tignored\n"
      "9 month Infants\n"
      "Mixed Adults\t\n" +
      std::string(2100, 'x') + "\ttoo.cor\n");
  const std::vector<name_pair>& list = CorrelationTableList(folder.Path());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].description, "Male Adults");
  EXPECT_EQ(list[0].fileName, "male.cor");
  EXPECT_EQ(list[1].description, "Child average");
  EXPECT_EQ(list[1].fileName, "child.cor");
  EXPECT_EQ(list[2].description, "9 month Infants");
  EXPECT_EQ(list[2].fileName, "");
  EXPECT_EQ(list[3].description, "Mixed Adults");
  EXPECT_EQ(list[3].fileName, "");
}

TEST_F(CorrelationListTest, TranslatesBetweenDescriptionsAndFiles) {
  Write("Male Adults\tmale.cor\nMale adults\tother.cor\n");
  const std::string data = folder.Path();
  EXPECT_EQ(DescriptionOfTable(data, "male.cor"), "Male Adults");
  EXPECT_EQ(DescriptionOfTable(data, "MALE.COR"), "");
  EXPECT_EQ(DescriptionOfTable(data, "Default"), "Default");
  EXPECT_EQ(TableOfDescription(data, "Male adults"), "other.cor");
  EXPECT_EQ(TableOfDescription(data, "Nobody"), "Default");
  EXPECT_EQ(TableOfDescription(data, "Default"), "Default");
}

TEST_F(CorrelationListTest, MissingFileGivesAnEmptyListReadOnce) {
  EXPECT_TRUE(CorrelationTableList(folder.Path()).empty());
  Write("Male Adults\tmale.cor\n");
  EXPECT_TRUE(CorrelationTableList(folder.Path()).empty());  // read on first use only
  ReleaseCorrelationTableList();
  EXPECT_EQ(CorrelationTableList(folder.Path()).size(), 1u);
}

}  // namespace
}  // namespace quendalrix
