#include "cli/table_output.h"

#include <algorithm>
#include <ostream>

#include "core/base/csv_field.h"
#include "core/base/number_text.h"

namespace quendalrix::cli {

namespace {

template <typename T>
std::string ShortestLiteral(T value) {
  return ShortestText(value);
}

// The "caption: text" lines of one row of a block table.
std::vector<std::pair<std::string, std::string>> BlockLines(const Table& table,
                                                            const std::vector<Cell>& row) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const Column& column = table.columns[c];
    const Cell& cell = row[c];
    if (column.hiddenInText) continue;
    if (column.object) {
      for (std::size_t m = 0; m < column.itemColumns.size(); ++m) {
        lines.emplace_back(column.caption + " " + column.itemColumns[m].caption,
                           cell.items.empty() ? std::string() : cell.items[0][m].text);
      }
      continue;
    }
    if (!column.textPerItem) {
      lines.emplace_back(column.caption, cell.text);
      continue;
    }
    for (std::size_t i = 0; i < column.csvItems; ++i) {
      for (std::size_t m = 0; m < column.itemColumns.size(); ++m) {
        std::string text;
        if (i < cell.items.size()) {
          text = cell.items[i][m].text;
        } else if (i == 0 && m == 0) {
          text = cell.text;  // what an empty list shows in its place
        }
        lines.emplace_back(column.caption + " " + std::to_string(i + 1) + column.itemColumns[m].caption,
                           text);
      }
    }
  }
  return lines;
}

void WriteText(std::ostream& out, const Table& table) {
  if (table.blocks) {
    std::vector<std::vector<std::pair<std::string, std::string>>> blocks;
    std::size_t width = 0;
    for (const auto& row : table.rows) {
      blocks.push_back(BlockLines(table, row));
      for (const auto& line : blocks.back()) width = std::max(width, line.first.size());
    }
    for (std::size_t r = 0; r < blocks.size(); ++r) {
      if (r > 0) out << '\n';
      for (const auto& [caption, text] : blocks[r]) {
        out << caption << ':';
        if (!text.empty()) out << std::string(width - caption.size() + 1, ' ') << text;
        out << '\n';
      }
    }
    return;
  }
  std::vector<std::size_t> widths;
  for (const Column& column : table.columns) widths.push_back(column.caption.size());
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].text.size());
  }
  const auto line = [&](auto textOf) {
    std::string text;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (table.columns[c].hiddenInText) continue;
      const std::string cell = textOf(c);
      text += cell + std::string(widths[c] - cell.size() + 2, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  };
  line([&](std::size_t c) { return table.columns[c].caption; });
  for (const auto& row : table.rows) line([&](std::size_t c) { return row[c].text; });
}

void AddCsvHeadings(std::vector<std::string>& headings, const std::string& prefix,
                    const std::vector<Column>& columns) {
  for (const Column& column : columns) {
    const std::string key = prefix + column.key;
    if (column.object) {
      AddCsvHeadings(headings, key + "_", column.itemColumns);
      continue;
    }
    if (column.csvItems > 0) {
      for (std::size_t i = 1; i <= column.csvItems; ++i) {
        AddCsvHeadings(headings, key + "_" + std::to_string(i) + "_", column.itemColumns);
      }
      continue;
    }
    headings.push_back(key);
    if (column.shownText) headings.push_back(key + "_text");
  }
}

void AddCsvFields(std::vector<std::string>& fields, const std::vector<Column>& columns,
                  const std::vector<Cell>* row) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Column& column = columns[c];
    const Cell* cell = row != nullptr ? &(*row)[c] : nullptr;
    if (column.object) {
      AddCsvFields(fields, column.itemColumns,
                   cell != nullptr && !cell->items.empty() ? &cell->items[0] : nullptr);
      continue;
    }
    if (column.csvItems > 0) {
      for (std::size_t i = 0; i < column.csvItems; ++i) {
        const bool present = cell != nullptr && i < cell->items.size();
        AddCsvFields(fields, column.itemColumns, present ? &cell->items[i] : nullptr);
      }
      continue;
    }
    fields.push_back(cell != nullptr ? cell->plain : "");
    if (column.shownText) fields.push_back(cell != nullptr ? cell->text : "");
  }
}

void WriteCsvLine(std::ostream& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << CsvField(fields[i]);
  out << "\r\n";
}

void WriteCsv(std::ostream& out, const Table& table) {
  WriteCsvLine(out, CsvHeadings(table.columns));
  for (const auto& row : table.rows) {
    std::vector<std::string> fields;
    AddCsvFields(fields, table.columns, &row);
    WriteCsvLine(out, fields);
  }
}

void WriteJsonObject(std::ostream& out, const std::vector<Column>& columns, const std::vector<Cell>& row) {
  out << "{";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Cell& cell = row[c];
    out << (c ? ", " : "") << JsonString(columns[c].key) << ": ";
    switch (cell.kind) {
      case Cell::Kind::Number:
        out << cell.plain;
        break;
      case Cell::Kind::Text:
        out << JsonString(cell.plain);
        break;
      case Cell::Kind::Missing:
        out << "null";
        break;
      case Cell::Kind::List:
        if (columns[c].object) {
          if (cell.items.empty()) {
            out << "null";
          } else {
            WriteJsonObject(out, columns[c].itemColumns, cell.items[0]);
          }
          break;
        }
        out << "[";
        for (std::size_t i = 0; i < cell.items.size(); ++i) {
          if (i) out << ", ";
          WriteJsonObject(out, columns[c].itemColumns, cell.items[i]);
        }
        out << "]";
        break;
    }
    if (columns[c].shownText)
      out << ", " << JsonString(columns[c].key + "_text") << ": " << JsonString(cell.text);
  }
  out << "}";
}

void WriteJson(std::ostream& out, const Table& table) {
  out << "[";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    out << (r ? ",\n " : "\n ");
    WriteJsonObject(out, table.columns, table.rows[r]);
  }
  out << (table.rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

Cell Cell::Number(std::string shown, float value) { return Number(std::move(shown), ShortestLiteral(value)); }

Cell Cell::Number(std::string shown, double value) {
  return Number(std::move(shown), ShortestLiteral(value));
}

Cell Cell::Integer(long long value) {
  const std::string text = std::to_string(value);
  return Number(text, text);
}

std::vector<std::string> CsvHeadings(const std::vector<Column>& columns) {
  std::vector<std::string> headings;
  AddCsvHeadings(headings, "", columns);
  return headings;
}

namespace {

bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80           ? 1
                               : (byte >> 5) == 0x6  ? 2
                               : (byte >> 4) == 0xE  ? 3
                               : (byte >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string JsonString(const std::string& text) {
  // Texts of older data files may be in a single-byte code page: their high bytes are taken as Latin-1.
  const bool utf8 = IsUtf8(text);
  std::string literal = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        literal += "\\\"";
        break;
      case '\\':
        literal += "\\\\";
        break;
      case '\n':
        literal += "\\n";
        break;
      case '\r':
        literal += "\\r";
        break;
      case '\t':
        literal += "\\t";
        break;
      default:
        if (byte < 0x20 || (!utf8 && byte >= 0x80)) {
          static constexpr char kHex[] = "0123456789abcdef";
          literal += "\\u00";
          literal += kHex[byte >> 4];
          literal += kHex[byte & 0xF];
        } else {
          literal += c;
        }
    }
  }
  return literal + '"';
}

void WriteTable(std::ostream& out, const Table& table, OutputFormat format) {
  switch (format) {
    case OutputFormat::Text:
      WriteText(out, table);
      break;
    case OutputFormat::Csv:
      WriteCsv(out, table);
      break;
    case OutputFormat::Json:
      WriteJson(out, table);
      break;
  }
}

}  // namespace quendalrix::cli
