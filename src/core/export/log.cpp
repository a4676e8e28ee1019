#include "core/export/log.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/app/folders.h"
#include "core/export/log_data.h"
#include "core/export/metafile.h"
#include "core/front_end.h"
#include "core/pictures/dib_file.h"
#include "core/settings/settings.h"

namespace quendalrix {

namespace {

constexpr const char* kLineEnd = "\r\n";
// How far back from the end the search for the document's last "}" reads at a time.
constexpr std::streamoff kSearchChunk = 4096;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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

// The position of the last "}" in the file, or its length when it has none.
std::streamoff LastClosingBrace(std::fstream& file, std::streamoff length) {
  std::vector<char> chunk(static_cast<std::size_t>(kSearchChunk));
  std::streamoff end = length;
  while (end > 0) {
    const std::streamoff begin = end > kSearchChunk ? end - kSearchChunk : 0;
    file.seekg(begin);
    file.read(chunk.data(), end - begin);
    if (!file) return length;
    for (std::streamoff i = end - begin; i-- > 0;) {
      if (chunk[static_cast<std::size_t>(i)] == '}') return begin + i;
    }
    end = begin;
  }
  // Not an RTF document: add at the end rather than overwrite what is there.
  return length;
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

void Log::WarnUnopenable(FrontEnd& owner) const {
  // The name is shown in capitals but kept as it is: other file systems tell letter cases apart.
  owner.ShowMessage("Unable to open the export file:\n\n" + Upper(fileName_) +
                        "\n\nIf it's Open already you need to close it,\n\notherwise try changing to a new "
                        "file with a different name.",
                    kExportFileCaption, MessageIcon::Warning);
}

Log::Opening Log::OpenExportFile(FrontEnd& owner, std::uintmax_t& size) {
  std::error_code error;
  size = 0;
  if (std::filesystem::is_regular_file(fileName_, error)) {
    size = std::filesystem::file_size(fileName_, error);
    if (error) size = 0;
  }
  {
    std::ofstream probe(fileName_, std::ios::binary | std::ios::app);
    if (!probe) {
      WarnUnopenable(owner);
      return Opening::Failed;
    }
  }
  if (defaultFile_ && size > 0) {
    const std::uintmax_t kb = size / 1000 + 1;
    const MessageAnswer answer =
        owner.Ask("About to add to " + Upper(FileNameOf(fileName_)) + "\nsize = " + std::to_string(kb) +
                      " kb\n\nWould you like to delete all old\nentries in this file first?",
                  kExportFileCaption, MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel) return Opening::Cancelled;
    if (answer == MessageAnswer::Yes) {
      if (!std::filesystem::remove(fileName_, error) || error) {
        WarnUnopenable(owner);
        return Opening::Failed;
      }
      size = 0;
      defaultFile_ = false;
      headerPresent_ = false;
    } else {
      defaultFile_ = false;
      headerPresent_ = true;
    }
    return Opening::Ready;
  }
  headerPresent_ = size > 0;
  return Opening::Ready;
}

bool Log::WriteRecord(FrontEnd& owner, const LogData& record) {
  // Formatted first: a record that cannot be written leaves the file untouched.
  const std::string text =
      FormatRecordText(settings_, record, style_, (settings_.exportOptions.format & kFormatOneLine) == 0);
  std::uintmax_t size = 0;
  if (OpenExportFile(owner, size) != Opening::Ready) return false;
  if (size == 0) {
    headerPresent_ = false;
    if (!AppendText(std::string(kExportTitle) + style_.lineEnd + style_.lineEnd)) return false;
  }
  // A failing write shows no message, but the caller learns that nothing was exported.
  if (!AppendText(text)) return false;
  exported_ = true;
  return true;
}

bool Log::WriteRtfHeader() {
  std::ofstream file(fileName_, std::ios::binary | std::ios::app);
  file << kRtfHeaderFonts << kLineEnd << kRtfHeaderColours << kRtfHeaderParagraph << kLineEnd;
  file.close();
  if (!file) return false;
  headerPresent_ = true;
  return true;
}

bool Log::WriteAtInsertionPoint(const std::string& text) {
  std::fstream file(fileName_, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  if (length < 0) return false;
  const std::streamoff at = rtf_ ? LastClosingBrace(file, length) : length;
  file.clear();
  file.seekp(at);
  file << text;
  if (rtf_) file << "}" << kLineEnd;
  const std::streamoff end = file.tellp();
  file.close();
  if (!file || end < 0) return false;
  // Whatever followed the old closing brace would otherwise trail the document.
  if (end < length) {
    std::error_code error;
    std::filesystem::resize_file(fileName_, static_cast<std::uintmax_t>(end), error);
  }
  return true;
}

bool Log::AppendText(const std::string& text) {
  if (rtf_ && !headerPresent_ && !WriteRtfHeader()) return false;
  return WriteAtInsertionPoint(WithFileLineEnds(text));
}

bool Log::WritePicture(const DibImage& dib, const TriangleFile* illustration, bool flashing) {
  if (!rtf_) return false;
  // Built first: a picture that cannot be exported leaves the file untouched.
  const std::vector<std::uint8_t> metafile = MakeMetafile(dib, illustration, flashing);
  {
    std::ofstream probe(fileName_, std::ios::binary | std::ios::app);
    if (!probe) return false;
  }
  if (!headerPresent_) {
    // A document already on disk has its header: a second one would break it.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName_, error);
    if (!error && size > 0) {
      headerPresent_ = true;
    } else if (!WriteRtfHeader()) {
      return false;
    }
  }
  const long long width = dib.width;
  const long long height = dib.height;
  std::ostringstream group;
  group << "{\\pict\\wmetafile8\\picw" << width * 254 / 10 << "\\pich" << height * 254 / 10 << "\\picwgoal"
        << width * 1440 / 100 << "\\pichgoal" << height * 1440 / 100 << kLineEnd << HexDigits(metafile) << "}"
        << kLineEnd << style_.lineEnd;
  // The document's closing "}" follows, as after every addition.
  return WriteAtInsertionPoint(group.str());
}

}  // namespace quendalrix
