#include "core/export/log.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/base/file_replacement.h"
#include "core/base/folders.h"
#include "core/base/front_end.h"
#include "core/base/ignore_case.h"
#include "core/export/export_file.h"
#include "core/export/log_data.h"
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

void Log::FormatRecord(std::ostream& out, const LogData& record, const std::string& separator,
                       const std::string& lineEnd, const std::string& quote, bool multiline) const {
  quendalrix::FormatRecord(out, settings_, record, separator, lineEnd, quote, multiline);
}

void Log::WarnUnopenable(FrontEnd& owner, int error) const {
  // The name is shown in capitals but kept as it is: other file systems tell letter cases apart.
  std::string text = "Unable to open the export file:\n\n" + AsciiUpper(fileName_) +
                     "\n\nIf it's Open already you need to close it,\n\notherwise try changing to a new "
                     "file with a different name.";
  if (error != 0) text += "\n\n" + FailureCauseText(error);
  owner.ShowMessage(text, kExportFileCaption, MessageIcon::Warning);
}

void Log::WarnNotAFile(FrontEnd& owner, PathKind kind) const {
  owner.ShowMessage("Unable to open the export file:\n\n" + AsciiUpper(fileName_) + "\n\n" +
                        NotAFileText(kind) + "\n\nPlease choose a file name for the export.",
                    kExportFileCaption, MessageIcon::Warning);
}

void Log::WarnUnchanged(FrontEnd& owner, const std::string& cause) const {
  owner.ShowMessage("Nothing was added to the export file:\n\n" + AsciiUpper(fileName_) + "\n\n" + cause +
                        "\n\nThe file is as it was before.",
                    kExportFileCaption, MessageIcon::Warning);
}

Log::Opening Log::OpenExportFile(FrontEnd& owner, bool& restart) {
  restart = false;
  const PathKind kind = KindOfPath(fileName_);
  if (kind != PathKind::Missing && kind != PathKind::RegularFile) {
    WarnNotAFile(owner, kind);
    return Opening::Failed;
  }
  std::uintmax_t size = 0;
  if (kind == PathKind::RegularFile) {
    // Opened once to find out early whether it can be written at all, before any question.
    LockedFile probe;
    const LockedFile::Opened opened = probe.Open(fileName_);
    if (!opened.Ok()) {
      if (opened.error != 0) {
        WarnUnopenable(owner, opened.error);
      } else {
        WarnNotAFile(owner, opened.kind);
      }
      return Opening::Failed;
    }
    size = probe.Size();
  }
  if (defaultFile_ && size > 0) {
    const std::uintmax_t kb = size / 1000 + 1;
    const MessageAnswer answer =
        owner.Ask("About to add to " + AsciiUpper(FileNameOf(fileName_)) + "\nsize = " + std::to_string(kb) +
                      " kb\n\nWould you like to delete all old\nentries in this file first?",
                  kExportFileCaption, MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::No);
    if (answer == MessageAnswer::Cancel) return Opening::Cancelled;
    defaultFile_ = false;
    // Yes: the old entries go only when the new content is safely written in their place.
    restart = answer == MessageAnswer::Yes;
    headerPresent_ = !restart;
    return Opening::Ready;
  }
  headerPresent_ = size > 0;
  return Opening::Ready;
}

bool Log::WriteRecord(FrontEnd& owner, const LogData& record) {
  // Formatted first: a record that cannot be written leaves the file untouched.
  const std::string text =
      FormatRecordText(settings_, record, style_, (settings_.exportOptions.format & kFormatOneLine) == 0);
  bool restart = false;
  if (OpenExportFile(owner, restart) != Opening::Ready) return false;
  if (!Add(owner, WithFileLineEnds(text), true, restart)) return false;
  exported_ = true;
  return true;
}

bool Log::Add(FrontEnd& owner, const std::string& addition, bool withTitle, bool restart) {
  // The lock covers the whole read-modify-write: whether the file is empty (and needs its header and
  // title) is decided under it, so that concurrent writers add each record once and the title once.
  LockedFile file;
  const LockedFile::Opened opened = file.Open(fileName_);
  if (!opened.Ok()) {
    if (opened.error != 0) {
      WarnUnopenable(owner, opened.error);
    } else {
      WarnNotAFile(owner, opened.kind);
    }
    return false;
  }
  const bool fresh = restart || file.Size() == 0;
  std::string title;
  if (fresh && withTitle)
    title = WithFileLineEnds(std::string(kExportTitle) + style_.lineEnd + style_.lineEnd);
  int error = 0;
  if (!rtf_ && !restart) {
    error = file.Append(title + addition);
  } else {
    std::string document;
    if (fresh) {
      if (rtf_) document = RtfHeader();
    } else {
      error = file.ReadAll(document);
    }
    if (error == 0 && rtf_) {
      const std::size_t brace = ClosingBrace(document);
      if (brace == std::string::npos) {
        WarnUnchanged(owner, kNoClosingBraceText);
        return false;
      }
      document.resize(brace);
    }
    if (error == 0) {
      document += title + addition;
      if (rtf_) document += std::string("}") + kLineEnd;
      // Rewritten through a complete copy renamed over the old file: a failure leaves it as it was.
      if (!ReplaceFileContents(fileName_, document, nullptr, &error) && error == 0) error = EIO;
    }
  }
  if (error != 0) {
    file.DiscardIfCreated();
    WarnUnchanged(owner, FailureCauseText(error));
    return false;
  }
  headerPresent_ = true;
  return true;
}

bool Log::WritePicture(FrontEnd& owner, const DibImage& dib, const TriangleFile* illustration,
                       bool flashing) {
  if (!rtf_) return false;
  // Built first: a picture that cannot be exported leaves the file untouched.
  const std::vector<std::uint8_t> metafile = MakeMetafile(dib, illustration, flashing);
  const long long width = dib.width;
  const long long height = dib.height;
  std::ostringstream group;
  group << "{\\pict\\wmetafile8\\picw" << width * 254 / 10 << "\\pich" << height * 254 / 10 << "\\picwgoal"
        << width * 1440 / 100 << "\\pichgoal" << height * 1440 / 100 << kLineEnd << HexDigits(metafile) << "}"
        << kLineEnd << style_.lineEnd;
  // The document's closing "}" follows, as after every addition.
  return Add(owner, group.str(), false, false);
}

}  // namespace quendalrix
