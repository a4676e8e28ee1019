#include "cli/table_output.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>

namespace quendalrix::cli {

namespace {

// The leading number of a window text as a json number literal ("+012." gives "12", ".5" gives "0.5"), or
// empty when the text does not start with one.
std::string LeadingNumber(const std::string& text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::string whole;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) whole += text[at++];
  std::string fraction;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) fraction += text[at++];
  }
  if (whole.empty() && fraction.empty()) return {};
  const std::size_t firstDigit = whole.find_first_not_of('0');
  whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

void WriteText(std::ostream& out, const Table& table) {
  if (table.blocks) {
    std::size_t width = 0;
    for (const Column& column : table.columns) width = std::max(width, column.caption.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      if (r > 0) out << '\n';
      for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const std::string& caption = table.columns[c].caption;
        const std::string& text = table.rows[r][c].text;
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
      const std::string cell = textOf(c);
      text += cell;
      if (c + 1 < widths.size()) text += std::string(widths[c] - cell.size() + 2, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  };
  line([&](std::size_t c) { return table.columns[c].caption; });
  for (const auto& row : table.rows) line([&](std::size_t c) { return row[c].text; });
}

void WriteCsv(std::ostream& out, const Table& table) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    out << (c ? "," : "") << CsvField(table.columns[c].key);
  }
  out << "\r\n";
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) out << (c ? "," : "") << CsvField(row[c].plain);
    out << "\r\n";
  }
}

void WriteJson(std::ostream& out, const Table& table) {
  out << "[";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    out << (r ? ",\n " : "\n ") << "{";
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const Cell& cell = table.rows[r][c];
      out << (c ? ", " : "") << JsonString(table.columns[c].key) << ": ";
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
      }
    }
    out << "}";
  }
  out << (table.rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

Cell FigureCell(const std::string& shown) {
  if (shown == "n/a") return Cell::Missing();
  const std::string number = LeadingNumber(shown);
  if (number.empty()) return Cell::Word(shown);
  return Cell::Number(shown, number);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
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
