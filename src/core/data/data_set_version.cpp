#include "core/data/data_set_version.h"

#include <fstream>

#include "core/base/engine_error.h"
#include "core/formats/text_line_reader.h"

namespace quendalrix {

namespace {

constexpr std::size_t kMaxVersionLength = 64;

}  // namespace

std::string ReadDataSetVersion(const std::string& systemFolder) {
  std::ifstream file(systemFolder + kDataSetVersionFile, std::ios::binary);
  std::string line;
  bool tooLong = false;
  try {
    if (!file || !ReadTextLine(file, line, kMaxVersionLength, tooLong) || tooLong) return "unknown";
  } catch (const EngineError&) {
    return "unknown";
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  // A version is a short label; anything long or with control bytes is not one.
  if (line.empty() || line.size() > kMaxVersionLength) return "unknown";
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20) return "unknown";
  }
  return line;
}

std::string DataSetNote(const std::string& systemFolder) {
  return "Data set: " + ReadDataSetVersion(systemFolder);
}

}  // namespace quendalrix
