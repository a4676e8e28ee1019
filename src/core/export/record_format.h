#pragma once

#include <iosfwd>
#include <string>

#include "core/export/export_record.h"

namespace quendalrix {

class Settings;

// The separator, line end and quote of one export format. Line ends are line feeds; the export file turns
// them into carriage return and line feed.
struct RecordStyle {
  std::string separator;
  std::string lineEnd;
  std::string quote;
  // Backslashes and braces in the record's texts are escaped so that they cannot break the document.
  bool rtf = false;
};

RecordStyle RtfRecordStyle();
RecordStyle TxtRecordStyle();
RecordStyle CsvRecordStyle();

// Writes one record in the layout of its question: Measurements FROM or TO percentiles, Connected dimension
// or Design percentiles. Its figures, units and assumptions are the record's own; only the export content
// (which Users, whether the assumptions) comes from `settings`. `multiline` lays the record out as a table;
// otherwise it is one line. Inside quotes a quote character of a text is doubled, as comma-separated files
// need. This form takes RTF texts when the line end is the RTF paragraph end.
void FormatRecord(std::ostream& out, const Settings& settings, const ExportRecord& record,
                  const std::string& separator, const std::string& lineEnd, const std::string& quote,
                  bool multiline);
void FormatRecord(std::ostream& out, const Settings& settings, const ExportRecord& record,
                  const RecordStyle& style, bool multiline);
// The record as text, as FormatRecord writes it.
std::string FormatRecordText(const Settings& settings, const ExportRecord& record, const RecordStyle& style,
                             bool multiline);

}  // namespace quendalrix
