#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/export/export_file.h"
#include "core/export/record_format.h"

namespace quendalrix {

class FrontEnd;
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

// The export writer: appends result records, and pictures in RTF files, to the export file. It keeps only
// the file's name; every call opens the file, appends and closes it again. In RTF files each addition goes
// in front of the document's last "}", which is written again after it.
class Log {
 public:
  // The format comes from the settings' export options now; a later change of format needs a new Log.
  // Without a file name the Log writes to the default export file in the settings folder and asks, the
  // first time that file already holds entries, whether to delete them.
  Log(const Settings& settings, const std::optional<std::string>& fileName);
  virtual ~Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends one record, with the title first into an empty file: all of it or, after a failure, nothing
  // (the file is then as it was). Messages and questions go to `owner`, the front-end of the exporting
  // window. False when nothing was written: the path is not a regular file, the file cannot be opened or
  // written, or an RTF file does not end with its closing brace (each with an "Add to export file:"
  // warning), or the user cancelled.
  bool WriteRecord(FrontEnd& owner, const ExportRecord& record);
  // Appends the picture, with the illustration's triangles when one is given, to an RTF file, all or
  // nothing as a record; false for TXT and CSV files and after a warning. Call it only after WriteRecord
  // returned true, so that a cancelled export adds nothing.
  bool WritePicture(FrontEnd& owner, const DibImage& dib, const TriangleFile* illustration,
                    bool flashing = false);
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
  enum class Opening { Ready, Failed, Cancelled };

  // Checks that the file can be written and settles whether it holds a header; asks about the old
  // entries of the default file. `restart` tells that the user chose to delete them.
  Opening OpenExportFile(FrontEnd& owner, bool& restart);
  // `error` is the errno of the failed open; 0 when it is not known.
  void WarnUnopenable(FrontEnd& owner, int error) const;
  void WarnNotAFile(FrontEnd& owner, PathKind kind) const;
  void WarnUnchanged(FrontEnd& owner, const std::string& cause) const;
  // Adds text with file line ends, in RTF in front of the document's closing "}", which is written again
  // after it; an empty file (or one restarted) gets the RTF header and, with `withTitle`, the title first.
  bool Add(FrontEnd& owner, const std::string& addition, bool withTitle, bool restart);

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
