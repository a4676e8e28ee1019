#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/base/notice.h"

namespace quendalrix {

// Plain byte-wise order of names (unsigned bytes, a prefix first): lookups are exact and case-sensitive.
struct myless {
  bool operator()(const std::string& a, const std::string& b) const;
};

// One row of a correlation table: a cell per column, in column-index order.
using float_ptr = std::vector<double>;

inline constexpr std::size_t kMaxTableLineLength = 31999;

// One correlation table (".cor"): a tab-separated text file whose header names the columns and whose
// lines name the rows. Loaded once; immutable afterwards.
class MonteCarloMatrix {
 public:
  // Loads the table. A file that cannot be opened (or is no plain file) raises NoticeError, with the
  // caption the program shows it under; a table whose mirror completion fails, a line longer than the
  // format allows, and a damaged table raise EngineError: two mirror cells that disagree beyond the
  // precision they are written to, a diagonal cell other than 1, or a coefficient outside -1 to 1 (the
  // message names the file, the pair and their lines). Mirror cells written to different precisions both
  // take the more precise one, so that the table is exactly symmetric.
  // What the reader noticed but could use ("Correlation not square") goes to `warnings`, for the caller
  // to show, also when the table then fails.
  explicit MonteCarloMatrix(const std::string& path, std::vector<Notice>* warnings = nullptr);

  // The cell, rounded to single precision; EngineError "col_name does not match!" or
  // "row_name does not match!" when a name is not in the table.
  double Lookup(const std::string& rowName, const std::string& columnName) const;
  void RowNames(std::vector<std::string>& list) const;
  // The row exists and holds a coefficient with another dimension that a design can use:
  // 0.000001 <= |r| <= 0.999 (a zero cell is no coefficient).
  bool HasUsableRow(const std::string& name) const;

  const std::string& Path() const { return path_; }
  const std::map<std::string, std::int32_t, myless>& Columns() const { return columns_; }
  const std::map<std::string, float_ptr, myless>& Rows() const { return rows_; }

 private:
  void ReadHeader(const std::string& line);
  void ReadRow(const std::string& line, int lineNumber);
  void CompleteFromMirrors();
  void CheckConsistency();

  std::string path_;
  std::map<std::string, std::int32_t, myless> columns_;
  std::int32_t columnCount_ = 0;  // indices handed out, one per non-blank header cell
  std::map<std::string, float_ptr, myless> rows_;
  // Per row: its line in the file, and per cell the decimals its number was written to (-1: no number).
  std::map<std::string, int, myless> rowLines_;
  std::map<std::string, std::vector<int>, myless> decimals_;
};

// A coefficient a design can use: one the table holds (not 0) and that is not too close to 1 or -1.
inline constexpr double kLeastCoefficient = 0.000001;
inline constexpr double kMostCoefficient = 0.999;
bool IsUsableCoefficient(double r);

// The cells of one table line: tabs separate, double quotes vanish wherever they stand.
std::vector<std::string> SplitTableLine(const std::string& line);
// A cell read as strtod would read it in the C locale; a cell without a (finite) number gives 0.
double CellValue(const std::string& cell);
// The decimals a cell's number is written to ("0.25" 2, "1" 0, "2.5e-1" 2), or -1 when it holds none.
int CellDecimals(const std::string& cell);

// One entry of "correlat.dat".
struct name_pair {
  std::string description;
  std::string fileName;
};

inline constexpr const char* kCorrelationListFile = "correlat.dat";
inline constexpr std::size_t kMaxListLineLength = 1999;

// The process-wide list of correlation tables, read from the data folder on first use (empty when the
// file is missing).
const std::vector<name_pair>& CorrelationTableList(const std::string& dataFolder);
// Forgets the list (shutdown, and tests that change the file).
void ReleaseCorrelationTableList();
// Reads a list file; the process-wide list uses this.
std::vector<name_pair> ReadCorrelationTableList(const std::string& path);

// "Default" for "Default"; otherwise the description of the first entry with that file name, or "".
std::string DescriptionOfTable(const std::string& dataFolder, const std::string& fileName);
// "Default" for "Default"; otherwise the file name of the first entry with that description, or "Default".
std::string TableOfDescription(const std::string& dataFolder, const std::string& description);

}  // namespace quendalrix
