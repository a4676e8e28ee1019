#pragma once

#include <string>

namespace quendalrix {

// A field of a comma-separated file, quoted (with its quotes doubled) when it holds a comma, a quote or a
// line break, as spreadsheets read it.
inline std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace quendalrix
