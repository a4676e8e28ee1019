#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quendalrix::cli {

enum class OutputFormat { Text, Csv, Json };

// One figure: the text as the windows show it, and what csv and json carry.
struct Cell {
  enum class Kind { Number, Text, Missing };
  Kind kind = Kind::Text;
  std::string text;   // the window's text ("97th", "1755", "n/a")
  std::string plain;  // Number: a numeric literal; Text: the string

  static Cell Number(std::string shown, std::string literal) {
    return {Kind::Number, std::move(shown), std::move(literal)};
  }
  static Cell Word(std::string text) {
    Cell cell{Kind::Text, text, text};
    return cell;
  }
  // No figure: "n/a" where the windows show it, null in json.
  static Cell Missing(std::string shown = "n/a") { return {Kind::Missing, shown, shown}; }
};

struct Column {
  std::string key;      // csv heading and json member
  std::string caption;  // text heading
};

// The answer of one command: one row per dimension, group or design.
struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;
  // Text shows each row as a block of "caption: value" lines (for wide answers).
  bool blocks = false;

  void AddRow(std::vector<Cell> row) { rows.push_back(std::move(row)); }
};

void WriteTable(std::ostream& out, const Table& table, OutputFormat format);

// A figure from a window text that is a number ("12.5") or a percentile with its suffix ("97th").
Cell FigureCell(const std::string& shown);
// A csv field, quoted when it holds a separator, quote or line break.
std::string CsvField(const std::string& text);
// A json string literal.
std::string JsonString(const std::string& text);

}  // namespace quendalrix::cli
