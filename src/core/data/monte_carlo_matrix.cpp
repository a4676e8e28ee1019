#include "core/data/monte_carlo_matrix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/base/engine_error.h"
#include "core/base/notice.h"
#include "core/base/number_text.h"
#include "core/base/portable_math.h"
#include "core/formats/text_line_reader.h"

namespace quendalrix {

namespace {

constexpr const char* kColumnMismatch = "col_name does not match!";
constexpr const char* kTableNotFoundCaption = "Correlation table not found:";
constexpr const char* kRowMismatch = "row_name does not match!";

bool IsBlank(const std::string& cell) { return cell.find_first_not_of(' ') == std::string::npos; }

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

double SinglePrecision(double value) { return static_cast<double>(static_cast<float>(value)); }

// Only a plain file is read as a table: a device or a fifo could feed the reader without end.
bool IsPlainFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool myless::operator()(const std::string& a, const std::string& b) const {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::vector<std::string> SplitTableLine(const std::string& line) {
  std::vector<std::string> cells(1);
  for (const char c : line) {
    if (c == '"') continue;
    if (c == '\t') {
      cells.emplace_back();
    } else {
      cells.back().push_back(c);
    }
  }
  return cells;
}

int CellDecimals(const std::string& cell) {
  std::size_t at = 0;
  while (at < cell.size() && IsCSpace(cell[at])) ++at;
  if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) ++at;
  bool digits = false;
  while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') {
    digits = true;
    ++at;
  }
  int decimals = 0;
  if (at < cell.size() && cell[at] == '.') {
    ++at;
    while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') {
      digits = true;
      ++decimals;
      ++at;
    }
  }
  if (!digits) return -1;
  if (at + 1 < cell.size() && (cell[at] == 'e' || cell[at] == 'E')) {
    std::size_t e = at + 1;
    const bool negative = cell[e] == '-';
    if (cell[e] == '+' || cell[e] == '-') ++e;
    int exponent = 0;
    bool exponentDigits = false;
    while (e < cell.size() && cell[e] >= '0' && cell[e] <= '9' && exponent < 1000) {
      exponent = exponent * 10 + (cell[e] - '0');
      exponentDigits = true;
      ++e;
    }
    if (exponentDigits) decimals += negative ? exponent : -exponent;
  }
  return std::clamp(decimals, 0, 300);
}

double CellValue(const std::string& cell) {
  std::size_t at = 0;
  while (at < cell.size() && IsCSpace(cell[at])) ++at;
  // ReadReal takes no plus sign; strtod does.
  bool negative = false;
  if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) {
    negative = cell[at] == '-';
    ++at;
  }
  if (at >= cell.size() || cell[at] == '+' || cell[at] == '-') return 0.0;
  double value = 0.0;
  const auto [end, error] = ReadReal(cell.data() + at, cell.data() + cell.size(), value);
  (void)end;
  if (error != std::errc() || !std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}

MonteCarloMatrix::MonteCarloMatrix(const std::string& path, std::vector<Notice>* warnings) : path_(path) {
  std::ifstream file;
  if (IsPlainFile(path)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    // The program goes on: the table belongs to one calculation, and unsaved settings must not be lost.
    const std::string text = "Cannot open file " + path +
                             "\n\nPlease check the File Properties,\nor try re-installing Quendalrix ";
    throw NoticeError({text, kTableNotFoundCaption, MessageIcon::Error});
  }
  std::string line;
  bool tooLong = false;
  int lineNumber = 0;
  bool header = true;
  while (ReadTextLine(file, line, kMaxTableLineLength, tooLong)) {
    ++lineNumber;
    if (tooLong) {
      throw EngineError("Line " + std::to_string(lineNumber) + " of " + path + " is longer than " +
                        std::to_string(kMaxTableLineLength) + " characters");
    }
    if (header) {
      ReadHeader(line);
      header = false;
    } else {
      ReadRow(line, lineNumber);
    }
  }
  if (columns_.size() != rows_.size() && warnings != nullptr)
    warnings->push_back({path, "Correlation not square", MessageIcon::None});
  CheckConsistency();
  CompleteFromMirrors();
}

void MonteCarloMatrix::ReadHeader(const std::string& line) {
  const std::vector<std::string> cells = SplitTableLine(line);
  for (std::size_t k = 1; k < cells.size(); ++k) {
    if (IsBlank(cells[k])) continue;
    // A repeated name keeps its first index; the repeat still takes a position.
    columns_.emplace(cells[k], columnCount_);
    ++columnCount_;
  }
}

void MonteCarloMatrix::ReadRow(const std::string& line, int lineNumber) {
  const std::vector<std::string> cells = SplitTableLine(line);
  if (IsBlank(cells[0])) return;
  if (rows_.count(cells[0]) != 0) return;  // the first row of a name stays
  float_ptr values(static_cast<std::size_t>(columnCount_), 0.0);
  std::vector<int> decimals(values.size(), -1);
  for (std::size_t k = 1; k < cells.size() && k <= values.size(); ++k) {
    values[k - 1] = CellValue(cells[k]);
    if (values[k - 1] != 0.0) decimals[k - 1] = CellDecimals(cells[k]);
  }
  rows_.emplace(cells[0], std::move(values));
  rowLines_.emplace(cells[0], lineNumber);
  decimals_.emplace(cells[0], std::move(decimals));
}

namespace {

// How far two numbers written to these decimals may lie apart and still be one coefficient rounded
// twice: half a unit of the coarser one's last place (at least a tenth's: "1" against "0.3" is no
// rounding), and a little more for the binary numbers.
double Agreement(int decimalsA, int decimalsB) {
  return 0.5 * portable::Pow(10.0, -std::max(1, std::min(decimalsA, decimalsB))) + 1e-9;
}

}  // namespace

void MonteCarloMatrix::CheckConsistency() {
  const auto damaged = [this](const std::string& detail) {
    throw EngineError("The correlation table " + path_ + " is damaged: " + detail);
  };
  const auto line = [this](const std::string& row) {
    return " (line " + std::to_string(rowLines_.at(row)) + ")";
  };
  for (auto& [rowName, cells] : rows_) {
    std::vector<int>& decimals = decimals_.at(rowName);
    for (const auto& [columnName, index] : columns_) {
      const auto k = static_cast<std::size_t>(index);
      const double value = cells[k];
      if (value == 0.0) continue;  // no number: completed from the mirror, if any
      if (rowName == columnName) {
        if (std::fabs(value - 1.0) > 2.0 * Agreement(decimals[k], decimals[k])) {
          damaged("the diagonal cell of " + rowName + line(rowName) + " is " + GeneralText(value) +
                  ", not 1");
        }
        continue;
      }
      if (!(std::fabs(value) <= 1.0)) {
        damaged("the coefficient of " + rowName + " with " + columnName + line(rowName) + " is " +
                GeneralText(value) + ", outside -1 to 1");
      }
      // The mirror cell, where the table has one: the two must be the same coefficient.
      const auto mirrorRow = rows_.find(columnName);
      const auto mirrorColumn = columns_.find(rowName);
      if (mirrorRow == rows_.end() || mirrorColumn == columns_.end()) continue;
      const auto m = static_cast<std::size_t>(mirrorColumn->second);
      const double mirror = mirrorRow->second[m];
      if (mirror == 0.0) continue;
      std::vector<int>& mirrorDecimals = decimals_.at(columnName);
      if (std::fabs(value - mirror) > Agreement(decimals[k], mirrorDecimals[m])) {
        damaged("the coefficient of " + rowName + " with " + columnName + " is " + GeneralText(value) +
                line(rowName) + ", but that of " + columnName + " with " + rowName + " is " +
                GeneralText(mirror) + line(columnName));
      }
      // Both take the more precise figure, so that either order reads the same.
      if (decimals[k] > mirrorDecimals[m]) {
        mirrorRow->second[m] = value;
        mirrorDecimals[m] = decimals[k];
      } else if (mirrorDecimals[m] > decimals[k]) {
        cells[k] = mirror;
        decimals[k] = mirrorDecimals[m];
      }
    }
  }
}

void MonteCarloMatrix::CompleteFromMirrors() {
  for (auto& [rowName, cells] : rows_) {
    for (const auto& [columnName, index] : columns_) {
      double& cell = cells[static_cast<std::size_t>(index)];
      if (cell == 0.0 && rowName != columnName) cell = Lookup(columnName, rowName);
    }
  }
}

double MonteCarloMatrix::Lookup(const std::string& rowName, const std::string& columnName) const {
  const auto column = columns_.find(columnName);
  if (column == columns_.end()) throw EngineError(kColumnMismatch);
  const auto row = rows_.find(rowName);
  if (row == rows_.end()) throw EngineError(kRowMismatch);
  return SinglePrecision(row->second[static_cast<std::size_t>(column->second)]);
}

void MonteCarloMatrix::RowNames(std::vector<std::string>& list) const {
  for (const auto& row : rows_) list.push_back(row.first);
}

bool IsUsableCoefficient(double r) {
  const double size = std::fabs(r);
  return size >= kLeastCoefficient && size <= kMostCoefficient;
}

bool MonteCarloMatrix::HasUsableRow(const std::string& name) const {
  const auto row = rows_.find(name);
  if (row == rows_.end()) return false;
  for (const auto& [column, index] : columns_) {
    if (column != name && IsUsableCoefficient(row->second[static_cast<std::size_t>(index)])) return true;
  }
  return false;
}

// ---- the table list ----

namespace {

struct ProcessList {
  bool loaded = false;
  std::vector<name_pair> entries;
};

ProcessList& TheList() {
  static ProcessList list;
  return list;
}

}  // namespace

std::vector<name_pair> ReadCorrelationTableList(const std::string& path) {
  std::vector<name_pair> entries;
  if (!IsPlainFile(path)) return entries;
  std::ifstream file(path, std::ios::binary);
  if (!file) return entries;
  std::string line;
  bool tooLong = false;
  while (ReadTextLine(file, line, kMaxListLineLength, tooLong)) {
    // An over-long line is no entry: nothing that long names a table.
    if (tooLong || line.empty() || !IsAsciiAlnum(line[0])) continue;
    name_pair entry;
    const std::size_t tab = line.find('\t');
    entry.description = line.substr(0, tab);
    if (tab != std::string::npos) {
      std::size_t at = line.find_first_not_of('\t', tab);
      if (at != std::string::npos) {
        const std::size_t end = line.find_first_of("\t\r\n", at);
        entry.fileName = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

const std::vector<name_pair>& CorrelationTableList(const std::string& dataFolder) {
  ProcessList& list = TheList();
  if (!list.loaded) {
    list.entries = ReadCorrelationTableList(dataFolder + kCorrelationListFile);
    list.loaded = true;
  }
  return list.entries;
}

void ReleaseCorrelationTableList() {
  ProcessList& list = TheList();
  list.entries.clear();
  list.entries.shrink_to_fit();
  list.loaded = false;
}

std::string DescriptionOfTable(const std::string& dataFolder, const std::string& fileName) {
  if (fileName == "Default") return "Default";
  for (const name_pair& entry : CorrelationTableList(dataFolder)) {
    if (entry.fileName == fileName) return entry.description;
  }
  return "";
}

std::string TableOfDescription(const std::string& dataFolder, const std::string& description) {
  if (description == "Default") return "Default";
  for (const name_pair& entry : CorrelationTableList(dataFolder)) {
    if (entry.description == description) return entry.fileName;
  }
  return "Default";
}

}  // namespace quendalrix
