#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendalrix::data_compiler {

// A comma-separated file read whole: the header names and the rows of texts. Quoted fields may hold commas,
// doubled quotes and line breaks; a carriage return before a line feed is dropped.
class CsvTable {
 public:
  // Throws std::runtime_error naming the file and line when the file cannot be read or a row is malformed.
  static CsvTable Read(const std::string& path);
  static CsvTable Parse(std::string_view text, const std::string& label);

  const std::vector<std::string>& Header() const { return header_; }
  const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
  // The line of the file a row starts on.
  std::size_t RowLine(std::size_t row) const { return static_cast<std::size_t>(rowLines_[row]); }
  const std::string& Label() const { return label_; }

  // The index of a header name; -1 when absent.
  int FindColumn(std::string_view name) const;
  // The index of a header name; throws when absent.
  int Column(std::string_view name) const;
  // The same, trying each name in turn (the surveys spell some headers differently).
  int ColumnOfAny(const std::vector<std::string>& names) const;

 private:
  std::string label_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<int> rowLines_;
};

// One field written for a comma-separated file, quoted when it must be.
std::string CsvField(std::string_view text);
std::string CsvLine(const std::vector<std::string>& fields);

// Text helpers shared by the stages.
std::string ReadTextFile(const std::string& path);
// Writes the whole text, replacing the file; throws on failure.
void WriteTextFile(const std::string& path, const std::string& text);
// A real read from a whole field; nullopt-like failure is reported by the flag.
bool ParseNumber(std::string_view text, double& value);
// Fixed-point text with the given decimals ("-0.0" is written "0.0").
std::string Fixed(double value, int decimals);

}  // namespace quendalrix::data_compiler
