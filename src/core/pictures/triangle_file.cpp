#include "core/pictures/triangle_file.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>

#include "core/base/engine_error.h"
#include "core/base/notice.h"
#include "core/formats/text_line_reader.h"

namespace quendalrix {

namespace {

// Far longer than any line of a triangle file; a longer one is damage.
constexpr std::size_t kMaxLine = 4096;

// Reads lines one by one, dropping a carriage return before the line feed, and counts them for messages.
class LineSource {
 public:
  explicit LineSource(std::istream& in) : in_(in) {}

  // False at the end of the input.
  bool Next(std::string& line) {
    bool tooLong = false;
    if (!ReadTextLine(in_, line, kMaxLine, tooLong)) return false;
    ++number_;
    if (tooLong) Fail("the line is longer than " + std::to_string(kMaxLine) + " characters");
    return true;
  }
  int Number() const { return number_; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EngineError("Triangle file, line " + std::to_string(number_) + ": " + what);
  }

  int ReadInteger(const char* what) {
    std::string line;
    if (!Next(line)) {
      ++number_;
      Fail(std::string("the file ends where ") + what + " should be");
    }
    return ParseInteger(line, what);
  }

  int ParseInteger(const std::string& line, const char* what) const {
    std::size_t begin = line.find_first_not_of(" \t");
    std::size_t end = line.find_last_not_of(" \t");
    if (begin == std::string::npos) Fail(std::string("empty line where ") + what + " should be");
    const char* first = line.data() + begin;
    const char* last = line.data() + end + 1;
    if (*first == '+') ++first;
    int value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last)
      Fail(std::string(what) + " \"" + line + "\" is not a whole number");
    return value;
  }

 private:
  std::istream& in_;
  int number_ = 0;
};

int CheckedTriangle(const LineSource& source, int number, int triangleCount, const char* what) {
  if (number < 0 || number >= triangleCount) {
    source.Fail(std::string(what) + " " + std::to_string(number) +
                " is not a triangle of this file (it has " + std::to_string(triangleCount) + ")");
  }
  return number;
}

}  // namespace

TriangleFile ParseTriangleFile(std::istream& in) {
  LineSource source(in);
  TriangleFile file;
  std::string line;
  if (!source.Next(file.title)) throw EngineError("Triangle file is empty");

  // Triangles: three lines each, up to the empty line.
  while (true) {
    if (!source.Next(line)) source.Fail("the triangle section has no empty line at its end");
    if (line.empty()) break;
    if (static_cast<int>(file.triangles.size()) == kMaxTriangles) {
      source.Fail("more than " + std::to_string(kMaxTriangles) + " triangles");
    }
    TriangleSpot spot;
    spot.x = source.ParseInteger(line, "triangle X");
    spot.y = source.ReadInteger("triangle Y");
    spot.direction = source.ReadInteger("triangle direction");
    file.triangles.push_back(spot);
  }
  const int triangleCount = static_cast<int>(file.triangles.size());

  // Links: four lines each, up to the empty line; a file may end after its links.
  bool ended = false;
  while (true) {
    if (!source.Next(line)) {
      ended = true;
      break;
    }
    if (line.empty()) break;
    if (static_cast<int>(file.links.size()) == kMaxLinks) {
      source.Fail("more than " + std::to_string(kMaxLinks) + " links");
    }
    DimensionLink link;
    link.first = CheckedTriangle(source, source.ParseInteger(line, "link first triangle"), triangleCount,
                                 "first triangle");
    link.second =
        CheckedTriangle(source, source.ReadInteger("link second triangle"), triangleCount, "second triangle");
    if (!source.Next(link.name)) source.Fail("the file ends where a dimension name should be");
    if (link.name.empty()) source.Fail("empty dimension name");
    if (link.name.size() > kMaxLinkNameLength) {
      source.Fail("dimension name longer than " + std::to_string(kMaxLinkNameLength) + " characters");
    }
    link.index = source.ReadInteger("dimension index");
    file.links.push_back(std::move(link));
  }

  // Pairs: two lines each, up to an empty line or the end of the file.
  while (!ended && source.Next(line) && !line.empty()) {
    if (static_cast<int>(file.pairs.size()) == kMaxPairs) {
      source.Fail("more than " + std::to_string(kMaxPairs) + " pairs");
    }
    TrianglePair pair;
    pair.a =
        CheckedTriangle(source, source.ParseInteger(line, "pair triangle"), triangleCount, "pair triangle");
    pair.b = CheckedTriangle(source, source.ReadInteger("pair triangle"), triangleCount, "pair triangle");
    file.pairs.push_back(pair);
  }
  return file;
}

TriangleFile ReadTriangleFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EngineError("Unable to open the triangle file " + path);
  try {
    return ParseTriangleFile(in);
  } catch (const EngineError& error) {
    throw EngineError(path + ": " + error.what());
  }
}

void WriteTriangleFile(const TriangleFile& file, std::ostream& out) {
  out << file.title << '\n';
  for (const TriangleSpot& spot : file.triangles) {
    out << spot.x << '\n' << spot.y << '\n' << spot.direction << '\n';
  }
  out << '\n';
  for (const DimensionLink& link : file.links) {
    out << link.first << '\n' << link.second << '\n' << link.name << '\n' << link.index << '\n';
  }
  out << '\n';
  for (const TrianglePair& pair : file.pairs) out << pair.a << '\n' << pair.b << '\n';
  out << '\n';
}

std::vector<Notice> ValidateLinkIndices(std::vector<DimensionLink>& links,
                                        const std::vector<std::string>& dimensionNames) {
  std::vector<Notice> mismatches;
  const int count = static_cast<int>(dimensionNames.size());
  for (DimensionLink& link : links) {
    if (link.index == -1) continue;
    if (link.index < 0 || link.index >= count) {
      mismatches.push_back({"Index mismatch for " + link.name + ", index " + std::to_string(link.index) +
                                "\n\nTry re-installing Quendalrix\nor contact Halvenor",
                            "Data not found:", MessageIcon::Warning});
      link.index = -1;
    } else if (dimensionNames[link.index] != link.name) {
      mismatches.push_back(
          {"Index mismatch for " + link.name + "\n\nTry re-installing Quendalrix\nor contact Halvenor.",
           "Data not found:", MessageIcon::Warning});
    }
  }
  return mismatches;
}

}  // namespace quendalrix
