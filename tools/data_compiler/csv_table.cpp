#include "data_compiler/csv_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quendalrix::data_compiler {

std::string ReadTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot open " + path);
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw std::runtime_error("Cannot read " + path);
  return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) throw std::runtime_error("Cannot write " + path);
}

CsvTable CsvTable::Read(const std::string& path) { return Parse(ReadTextFile(path), path); }

CsvTable CsvTable::Parse(std::string_view text, const std::string& label) {
  CsvTable table;
  table.label_ = label;
  // A UTF-8 byte order mark is not part of the first header.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::vector<std::vector<std::string>> records;
  std::vector<int> recordLines;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  int recordLine = 1;
  auto endRecord = [&] {
    record.push_back(field);
    field.clear();
    fieldStarted = false;
    // A completely empty line is no record.
    if (!(record.size() == 1 && record[0].empty())) {
      records.push_back(record);
      recordLines.push_back(recordLine);
    }
    record.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        field.push_back(c);
      }
      continue;
    }
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
      fieldStarted = false;
    } else if (c == '\n') {
      endRecord();
      ++line;
      recordLine = line;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // dropped: the line feed ends the record
    } else {
      field.push_back(c);
      fieldStarted = true;
    }
  }
  if (quoted)
    throw std::runtime_error(label + ": a quoted field is not closed (line " + std::to_string(line) + ")");
  if (fieldStarted || !field.empty() || !record.empty()) endRecord();
  if (records.empty()) throw std::runtime_error(label + ": the file has no header line");

  table.header_ = records.front();
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (records[r].size() != table.header_.size()) {
      const std::size_t column = std::min(records[r].size(), table.header_.size()) + 1;
      throw std::runtime_error(label + " line " + std::to_string(recordLines[r]) + " column " +
                               std::to_string(column) + ": record " + std::to_string(r + 1) + " has " +
                               std::to_string(records[r].size()) + " fields, the header has " +
                               std::to_string(table.header_.size()));
    }
    table.rows_.push_back(std::move(records[r]));
    table.rowLines_.push_back(recordLines[r]);
  }
  return table;
}

int CsvTable::FindColumn(std::string_view name) const {
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (header_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int CsvTable::Column(std::string_view name) const {
  const int index = FindColumn(name);
  if (index < 0) throw std::runtime_error(label_ + ": no column \"" + std::string(name) + "\"");
  return index;
}

int CsvTable::ColumnOfAny(const std::vector<std::string>& names) const {
  for (const auto& name : names) {
    const int index = FindColumn(name);
    if (index >= 0) return index;
  }
  throw std::runtime_error(label_ + ": no column \"" + (names.empty() ? std::string() : names.front()) +
                           "\"");
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back(',');
    line += CsvField(fields[i]);
  }
  line.push_back('\n');
  return line;
}

bool ParseNumber(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  return errno == 0 && end == copy.c_str() + copy.size() && std::isfinite(value);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result(text);
  // Negative zero reads oddly in a table.
  if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
  return result;
}

}  // namespace quendalrix::data_compiler
