#include "core/pictures/icon_list.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>

#include "core/base/engine_error.h"
#include "core/base/folders.h"
#include "core/formats/text_line_reader.h"

namespace quendalrix {

namespace {

// Far longer than any line of the list; a longer one is damage.
constexpr std::size_t kMaxListLine = 4096;

bool NextLine(std::istream& in, std::string& line) {
  bool tooLong = false;
  if (!ReadTextLine(in, line, kMaxListLine, tooLong)) return false;
  if (tooLong)
    throw EngineError("Icon list: a line is longer than " + std::to_string(kMaxListLine) + " characters");
  return true;
}

int ReadGridNumber(std::istream& in, int lineNumber, const char* what, int limit) {
  std::string line;
  if (!NextLine(in, line)) {
    throw EngineError("Icon list, line " + std::to_string(lineNumber) + ": the file ends before the " + what);
  }
  const std::size_t begin = line.find_first_not_of(" \t");
  const std::size_t end = line.find_last_not_of(" \t");
  int value = 0;
  bool ok = begin != std::string::npos && end - begin + 1 <= 10;
  if (ok) {
    const char* last = line.data() + end + 1;
    const auto [stop, error] = std::from_chars(line.data() + begin, last, value);
    ok = error == std::errc() && stop == last;
  }
  if (!ok || value < 1 || value > limit) {
    throw EngineError("Icon list, line " + std::to_string(lineNumber) + ": the " + what + " \"" + line +
                      "\" is not a number from 1 to " + std::to_string(limit));
  }
  return value;
}

}  // namespace

int IconList::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns * kIconSize || y >= rows * kIconSize) return -1;
  return x / kIconSize + (y / kIconSize) * columns;
}

IconList ParseIconList(std::istream& in) {
  IconList list;
  list.columns = ReadGridNumber(in, 1, "number of columns", kMaxIconColumns);
  list.rows = ReadGridNumber(in, 2, "number of rows", kMaxIconRows);
  list.names.resize(list.IconCount());
  std::string line;
  for (int cell = 0; cell < list.IconCount() && NextLine(in, line); ++cell) {
    if (line.size() > kMaxPictureNameLength) {
      throw EngineError("Icon list, line " + std::to_string(cell + 3) + ": picture name longer than " +
                        std::to_string(kMaxPictureNameLength) + " characters");
    }
    // The name becomes part of file paths: it may name a file, not a folder or another place.
    if (!line.empty() && !IsPlainFileName(line)) {
      throw EngineError("Icon list, line " + std::to_string(cell + 3) +
                        ": the picture name holds a character a file name cannot");
    }
    list.names[cell] = line;
  }
  return list;
}

IconList ReadIconList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EngineError("Unable to open the icon list " + path);
  try {
    return ParseIconList(in);
  } catch (const EngineError& error) {
    throw EngineError(path + ": " + error.what());
  }
}

void WriteIconList(const IconList& list, std::ostream& out) {
  out << list.columns << '\n' << list.rows << '\n';
  for (int cell = 0; cell < list.IconCount(); ++cell) {
    out << (cell < static_cast<int>(list.names.size()) ? list.names[cell] : std::string()) << '\n';
  }
}

bool IsInfantPicture(std::string_view name) {
  if (name.size() < 3) return false;
  return std::toupper(static_cast<unsigned char>(name[0])) == 'I' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'N' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'F';
}

std::vector<std::string> PictureFileCandidates(const std::string& systemFolder, int illustrationStyle,
                                               const std::string& pictureName) {
  const std::string lineFolder = std::string("BANDW") + kPathSeparator;
  const std::string maleFolder = std::string("MALE") + kPathSeparator;
  std::string styleFolder;
  std::string fallbackFolder;
  if (illustrationStyle == 1) styleFolder = lineFolder;
  if (illustrationStyle == 2) {
    styleFolder = maleFolder;
    fallbackFolder = lineFolder;
  }
  const std::string file = pictureName + ".bmp";
  return {systemFolder + styleFolder + file, systemFolder + fallbackFolder + file, systemFolder + file};
}

std::string TriangleFilePath(const std::string& systemFolder, const std::string& pictureName) {
  return systemFolder + pictureName + ".dat";
}

}  // namespace quendalrix
