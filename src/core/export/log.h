#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/base/notice.h"
#include "core/export/export_file.h"
#include "core/export/record_format.h"

namespace quendalrix {

class Settings;
struct DibImage;
struct TriangleFile;

inline constexpr const char* kExportFileCaption = "Add to export file:";
inline constexpr const char* kExportTitle = "Quendalrix Data:";
// The default export file in the settings folder, before its extension.
inline constexpr const char* kDefaultExportFileStem = "Quendalrix exported data.";

// The head of every RTF export file: font table, colour table, paragraph defaults.
inline constexpr const char* kRtfHeaderFonts =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\froman\\fprq2 Times New Roman;}{\\f3\\froman Times New Roman;}}";
inline constexpr const char* kRtfHeaderColours = "{\\colortbl\\red0\\green0\\blue0;}";
inline constexpr const char* kRtfHeaderParagraph = "\\deflang2057\\pard\\plain\\f3\\fs20 }";

// What one export adds to the export file in one all-or-nothing write: its records, each formatted when it
// is added (so with the current dimension and settings of that moment), and its pictures, in order.
class ExportBatch {
 public:
  bool Empty() const { return text_.empty(); }
  std::size_t RecordCount() const { return records_; }

 private:
  friend class Log;
  std::string text_;  // with file line ends
  std::size_t records_ = 0;
};

// The answer to the question whether to delete the old entries of the default export file first.
enum class OldEntries { Keep, Delete };

// How a write ended: written, or nothing was added and `warning` says why (an "Add to export file:"
// warning).
struct ExportOutcome {
  bool written = false;
  Notice warning;
};

// The export writer: appends result records, and pictures in RTF files, to the export file. It keeps only
// the file's name; every write opens the file, replaces it by its old contents with the additions and
// closes it again, all under one lock. In RTF files each addition goes in front of the document's last
// "}", which is written again after it.
class Log {
 public:
  // The format comes from the settings' export options now; a later change of format needs a new Log.
  // Without a file name the Log writes to the default export file in the settings folder, whose old
  // entries the caller may offer to delete (OldEntriesQuestion).
  Log(const Settings& settings, const std::optional<std::string>& fileName);
  virtual ~Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Formats the record into the batch; the file is not touched.
  void AddRecord(ExportBatch& batch, const ExportRecord& record) const;
  // Adds the picture, with the illustration's triangles when one is given, to the batch; false (and
  // nothing added) for TXT and CSV files.
  bool AddPicture(ExportBatch& batch, const DibImage& dib, const TriangleFile* illustration,
                  bool flashing = false) const;
  // The question to ask before the next write, when it goes to the default export file and that already
  // holds entries ("About to add to ..."; Yes / No / Cancel with No the default); none otherwise. Yes is
  // OldEntries::Delete, No Keep, Cancel no write. It is asked once: the first write after it uses the
  // answer.
  std::optional<Question> OldEntriesQuestion() const;
  // Adds the batch to the file under one lock, with the title first into an empty file (or one whose old
  // entries go): all of it or, after any failure, nothing (the file is then as it was, and a new file is
  // not created). Not written: the path is not a regular file, the file cannot be opened or is
  // read-only, cannot be written, or an RTF file does not end with its closing brace.
  ExportOutcome Write(const ExportBatch& batch, OldEntries oldEntries = OldEntries::Keep);

  void FormatRecord(std::ostream& out, const ExportRecord& record, const std::string& separator,
                    const std::string& lineEnd, const std::string& quote, bool multiline) const;

  const std::string& FileName() const { return fileName_; }
  bool IsRtf() const { return rtf_; }
  bool IsCsv() const { return csv_; }
  bool IsDefaultFile() const { return defaultFile_; }
  bool HasExported() const { return exported_; }
  bool HeaderPresent() const { return headerPresent_; }
  const RecordStyle& Style() const { return style_; }

 private:
  // `error` is the errno of the failed open; 0 when it is not known.
  Notice UnopenableWarning(int error) const;
  Notice NotAFileWarning(PathKind kind) const;
  Notice UnchangedWarning(const std::string& cause) const;

  const Settings& settings_;
  std::string fileName_;
  bool defaultFile_ = false;
  bool exported_ = false;
  bool headerPresent_ = false;
  bool rtf_ = false;
  bool csv_ = false;
  RecordStyle style_;
};

// The export file's name for a format: a name ending in ".rtf", ".txt" or ".csv" (exactly, letter case
// counts) that does not suit the format gets the format's extension instead.
std::string AdjustExportExtension(const std::string& fileName, bool rtf, bool csv);

}  // namespace quendalrix
