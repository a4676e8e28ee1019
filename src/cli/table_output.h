#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quendalrix::cli {

enum class OutputFormat { Text, Csv, Json };

// One value of a row: the text as the windows show it, and what csv and json carry.
struct Cell {
  enum class Kind { Number, Text, Missing, List };
  Kind kind = Kind::Text;
  std::string text;   // the window's text ("97th", "1855", "n/a")
  std::string plain;  // Number: a numeric literal at the engine's precision; Text: the string
  // List: one row of cells for each item, in the order of its column's item columns.
  std::vector<std::vector<Cell>> items;

  static Cell Number(std::string shown, std::string literal) {
    return {Kind::Number, std::move(shown), std::move(literal), {}};
  }
  // The shortest literal that reads back as the same float or double.
  static Cell Number(std::string shown, float value);
  static Cell Number(std::string shown, double value);
  static Cell Integer(long long value);
  static Cell Word(std::string text) { return {Kind::Text, text, text, {}}; }
  static Cell Bool(bool value) { return {Kind::Number, value ? "yes" : "no", value ? "true" : "false", {}}; }
  // No figure: "n/a" where the windows show it, null in json.
  static Cell Missing(std::string shown = "n/a") { return {Kind::Missing, shown, shown, {}}; }
  // Text shows `shown`; json an array of objects; csv numbered columns.
  static Cell List(std::string shown, std::vector<std::vector<Cell>> items) {
    return {Kind::List, std::move(shown), {}, std::move(items)};
  }
};

struct Column {
  Column(std::string key, std::string caption = {}) : key(std::move(key)), caption(std::move(caption)) {}
  // A shown figure.
  static Column Figure(std::string key, std::string caption) {
    Column column(std::move(key), std::move(caption));
    column.shownText = true;
    return column;
  }
  static Column List(std::string key, std::string caption, std::vector<Column> itemColumns,
                     std::size_t csvItems, bool textPerItem) {
    Column column(std::move(key), std::move(caption));
    column.itemColumns = std::move(itemColumns);
    column.csvItems = csvItems;
    column.textPerItem = textPerItem;
    return column;
  }
  // A group of named members: its cell is a List of one item, which json writes as an object, csv as
  // columns "key_member", text as a line per member ("caption member").
  static Column Object(std::string key, std::string caption, std::vector<Column> memberColumns) {
    Column column(std::move(key), std::move(caption));
    column.itemColumns = std::move(memberColumns);
    column.object = true;
    return column;
  }
  static Column Hidden(std::string key) {
    Column column(std::move(key));
    column.hiddenInText = true;
    return column;
  }

  std::string key;      // csv heading and json member
  std::string caption;  // text heading
  // A shown figure: csv and json also carry the window's text as key_text.
  bool shownText = false;
  // A list: the members of its items, and how many items csv has columns for.
  std::vector<Column> itemColumns;
  std::size_t csvItems = 0;
  // Text blocks show each of the csvItems slots on lines of their own, captioned "caption N item".
  bool textPerItem = false;
  // An object of members (see Object).
  bool object = false;
  // Only for programs: the text output leaves it out.
  bool hiddenInText = false;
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

// The csv headings of a table, as WriteTable writes them (lists flattened into numbered columns).
std::vector<std::string> CsvHeadings(const std::vector<Column>& columns);
// A json string literal.
std::string JsonString(const std::string& text);

}  // namespace quendalrix::cli
