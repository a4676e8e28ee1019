#include "core/export/log.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/base/file_replacement.h"
#include "core/base/folders.h"
#include "core/base/ignore_case.h"
#include "core/export/export_file.h"
#include "core/export/export_record.h"
#include "core/export/metafile.h"
#include "core/pictures/dib_file.h"
#include "core/settings/settings.h"

namespace quendalrix {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kNoClosingBraceText =
    "It does not end with the closing brace of a word-processor document: it may have been cut short or "
    "edited. Records are added only in front of that brace.";

// Text-mode line ends, written the same on every platform.
std::string WithFileLineEnds(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') {
      converted += kLineEnd;
    } else {
      converted += c;
    }
  }
  return converted;
}

const char* ExtensionFor(bool rtf, bool csv) { return rtf ? "rtf" : csv ? "csv" : "txt"; }

// Where an addition goes in an RTF document: at its closing "}", which must end the file (white space
// after it aside). npos when the file does not end so: it was cut short or edited, and inserting at an
// earlier "}" would cut off everything after it.
std::size_t ClosingBrace(const std::string& document) {
  const std::size_t last = document.find_last_not_of(" \t\r\n");
  if (last == std::string::npos || document[last] != '}') return std::string::npos;
  return last;
}

std::string RtfHeader() {
  return std::string(kRtfHeaderFonts) + kLineEnd + kRtfHeaderColours + kRtfHeaderParagraph + kLineEnd;
}

std::string HexDigits(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace

std::string AdjustExportExtension(const std::string& fileName, bool rtf, bool csv) {
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string::npos) return fileName;
  const std::string extension = fileName.substr(dot + 1);
  const bool mismatch =
      (extension == "rtf" && !rtf) || (extension == "txt" && (rtf || csv)) || (extension == "csv" && !csv);
  if (!mismatch) return fileName;
  return fileName.substr(0, dot + 1) + ExtensionFor(rtf, csv);
}

Log::Log(const Settings& settings, const std::optional<std::string>& fileName) : settings_(settings) {
  const std::int32_t format = settings.exportOptions.format;
  rtf_ = (format & kFormatRtf) != 0;
  csv_ = !rtf_ && (format & kFormatCsv) != 0;
  style_ = rtf_ ? RtfRecordStyle() : csv_ ? CsvRecordStyle() : TxtRecordStyle();
  if (fileName.has_value()) {
    fileName_ = AdjustExportExtension(*fileName, rtf_, csv_);
    defaultFile_ = false;
  } else {
    fileName_ = settings.SettingsFolder() + kDefaultExportFileStem + ExtensionFor(rtf_, csv_);
    defaultFile_ = true;
  }
}

void Log::FormatRecord(std::ostream& out, const ExportRecord& record, const std::string& separator,
                       const std::string& lineEnd, const std::string& quote, bool multiline) const {
  quendalrix::FormatRecord(out, settings_, record, separator, lineEnd, quote, multiline);
}

Notice Log::UnopenableWarning(int error) const {
  // The name is shown in capitals but kept as it is: other file systems tell letter cases apart.
  std::string text = "Unable to open the export file:\n\n" + AsciiUpper(fileName_) +
                     "\n\nIf it's Open already you need to close it,\n\notherwise try changing to a new "
                     "file with a different name.";
  if (error != 0) text += "\n\n" + FailureCauseText(error);
  return {text, kExportFileCaption, MessageIcon::Warning};
}

Notice Log::NotAFileWarning(PathKind kind) const {
  return {"Unable to open the export file:\n\n" + AsciiUpper(fileName_) + "\n\n" +
              quendalrix::NotAFileText(kind) + "\n\nPlease choose a file name for the export.",
          kExportFileCaption, MessageIcon::Warning};
}

Notice Log::UnchangedWarning(const std::string& cause) const {
  return {"Nothing was added to the export file:\n\n" + AsciiUpper(fileName_) + "\n\n" + cause +
              "\n\nThe file is as it was before.",
          kExportFileCaption, MessageIcon::Warning};
}

void Log::AddRecord(ExportBatch& batch, const ExportRecord& record) const {
  const std::string text =
      FormatRecordText(settings_, record, style_, (settings_.exportOptions.format & kFormatOneLine) == 0);
  batch.text_ += WithFileLineEnds(text);
  ++batch.records_;
}

bool Log::AddPicture(ExportBatch& batch, const DibImage& dib, const TriangleFile* illustration,
                     bool flashing) const {
  if (!rtf_) return false;
  // Built first: a picture that cannot be exported leaves the batch as it was.
  const std::vector<std::uint8_t> metafile = MakeMetafile(dib, illustration, flashing);
  const long long width = dib.width;
  const long long height = dib.height;
  std::ostringstream group;
  group << "{\\pict\\wmetafile8\\picw" << width * 254 / 10 << "\\pich" << height * 254 / 10 << "\\picwgoal"
        << width * 1440 / 100 << "\\pichgoal" << height * 1440 / 100 << kLineEnd << HexDigits(metafile) << "}"
        << kLineEnd << style_.lineEnd;
  // The document's closing "}" follows, as after every addition.
  batch.text_ += group.str();
  return true;
}

std::optional<Question> Log::OldEntriesQuestion() const {
  // A file that cannot take the records gets its warning from the write, with no question first.
  if (!defaultFile_ || KindOfPath(fileName_) != PathKind::RegularFile || WriteRefusal(fileName_) != 0)
    return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName_, error);
  if (error || size == 0) return std::nullopt;
  const std::uintmax_t kb = size / 1000 + 1;
  return Question{{"About to add to " + AsciiUpper(FileNameOf(fileName_)) + "\nsize = " + std::to_string(kb) +
                       " kb\n\nWould you like to delete all old\nentries in this file first?",
                   kExportFileCaption, MessageIcon::Question},
                  MessageButtons::YesNoCancel,
                  MessageAnswer::No};
}

ExportOutcome Log::Write(const ExportBatch& batch, OldEntries oldEntries) {
  if (batch.Empty()) return {true, {}};  // nothing to add: the file is not touched, nor made
  // The lock covers the whole read-modify-write: whether the file is empty (and needs its header and
  // title) is decided under it, so that concurrent writers add each batch once, whole, and the title once.
  LockedFile file;
  const LockedFile::Opened opened = file.Open(fileName_);
  if (!opened.Ok()) {
    return {false, opened.error != 0 ? UnopenableWarning(opened.error) : NotAFileWarning(opened.kind)};
  }
  const std::uintmax_t size = file.Size();
  bool restart = false;
  if (defaultFile_ && size > 0) {
    // The question about the old entries applied to this write; it is not asked again.
    defaultFile_ = false;
    // Yes: the old entries go only when the new content is safely written in their place.
    restart = oldEntries == OldEntries::Delete;
  }
  const bool fresh = restart || size == 0;
  std::string document;
  if (!fresh) {
    if (const int error = file.ReadAll(document); error != 0)
      return {false, UnchangedWarning(FailureCauseText(error))};
  } else if (rtf_) {
    document = RtfHeader();
  }
  if (rtf_) {
    const std::size_t brace = ClosingBrace(document);
    if (brace == std::string::npos) return {false, UnchangedWarning(kNoClosingBraceText)};
    document.resize(brace);
  }
  if (fresh && batch.records_ > 0)
    document += WithFileLineEnds(std::string(kExportTitle) + style_.lineEnd + style_.lineEnd);
  document += batch.text_;
  if (rtf_) document += std::string("}") + kLineEnd;
  // A complete copy renamed over the old file (or linked as the new one): a failure or a crash at any
  // moment leaves the file as it was.
  if (const int error = file.Replace(document); error != 0)
    return {false, UnchangedWarning(FailureCauseText(error))};
  headerPresent_ = true;
  if (batch.records_ > 0) exported_ = true;
  return {true, {}};
}

}  // namespace quendalrix
