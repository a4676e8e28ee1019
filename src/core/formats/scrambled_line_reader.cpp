#include "core/formats/scrambled_line_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/base/number_text.h"

namespace quendalrix {

namespace {

constexpr unsigned char kStoredTerminator = static_cast<unsigned char>('\n' + kScrambleOffset);

std::string_view NumberStart(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  text.remove_prefix(start);
  // ReadReal takes a minus sign but not a plus sign.
  if (!text.empty() && text[0] == '+' && (text.size() < 2 || text[1] != '-')) text.remove_prefix(1);
  return text;
}

// The stream's read error as a DataReadError with the system's reason.
[[noreturn]] void RaiseReadError(const std::ios_base::failure& failure) {
  throw DataReadError(failure.code() ? failure.code().message() : std::string("read error"));
}

}  // namespace

bool FieldCursor::NextField() {
  const std::size_t next = position_ + std::strlen(line_ + position_) + 1;
  if (next < length_) {
    position_ = next;
    return true;
  }
  position_ = length_;
  return false;
}

float FieldCursor::Real() const { return ParseReal(Text()); }

int FieldCursor::Integer() const { return ParseInteger(Text()); }

ScrambledLineReader::ScrambledLineReader(std::istream& in) : in_(in), buffer_(kMaxLineBytes + 2, '\0') {}

bool ScrambledLineReader::AtEnd() {
  try {
    return in_.rdbuf() == nullptr || in_.rdbuf()->sgetc() == std::char_traits<char>::eof();
  } catch (const std::ios_base::failure& failure) {
    RaiseReadError(failure);
  }
}

bool ScrambledLineReader::ReadDataLine() {
  try {
    return ReadLine();
  } catch (const std::ios_base::failure& failure) {
    RaiseReadError(failure);
  }
}

bool ScrambledLineReader::ReadLine() {
  length_ = 0;
  buffer_[0] = '\0';
  std::streambuf* source = in_.rdbuf();
  if (source == nullptr || AtEnd()) return false;

  using Traits = std::char_traits<char>;
  std::size_t consumed = 0;
  bool terminated = false;
  while (consumed < kMaxLineBytes) {
    const Traits::int_type stored = source->sbumpc();
    if (stored == Traits::eof()) break;
    const auto byte = static_cast<unsigned char>(Traits::to_char_type(stored));
    buffer_[consumed++] = static_cast<char>(static_cast<unsigned char>(byte - kScrambleOffset));
    if (byte == kStoredTerminator) {
      terminated = true;
      break;
    }
  }

  if (!terminated && consumed == kMaxLineBytes && !AtEnd()) {
    // Too long for the buffer: pass over the rest of it so that the next read starts on the next line.
    for (Traits::int_type stored = source->sbumpc(); stored != Traits::eof(); stored = source->sbumpc()) {
      if (static_cast<unsigned char>(Traits::to_char_type(stored)) == kStoredTerminator) break;
    }
    buffer_[0] = '\0';
    return false;
  }

  // The end of the file closes an unterminated last line as its terminator would.
  if (!terminated) ++consumed;
  length_ = consumed;
  buffer_[length_ - 1] = '\0';
  buffer_[length_] = '\0';
  if (length_ < kMinCountingLineBytes) {
    length_ = 0;
    buffer_[0] = '\0';
    return false;
  }
  return true;
}

bool ScrambledLineReader::ReadNextCountingLine() {
  while (!AtEnd()) {
    if (ReadDataLine()) return true;
  }
  return false;
}

float ParseReal(std::string_view text) {
  text = NumberStart(text);
  float value = 0.0f;
  const auto result = ReadReal(text, value);
  if (result.error != std::errc() || !std::isfinite(value)) return 0.0f;
  return value;
}

std::optional<float> ParseWholeReal(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  text = NumberStart(text);
  float value = 0.0f;
  const auto result = ReadReal(text, value);
  if (result.error != std::errc() || result.end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double ParseLeadingNumber(std::string_view text) {
  text = NumberStart(text);
  double value = 0.0;
  const auto result = ReadReal(text, value);
  if (result.error != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

int ParseInteger(std::string_view text) {
  text = NumberStart(text);
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    return !text.empty() && text[0] == '-' ? std::numeric_limits<int>::min()
                                           : std::numeric_limits<int>::max();
  }
  if (result.ec != std::errc()) return 0;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string EncodeDataLine(const std::vector<std::string>& fields) {
  std::string stored;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (const char c : fields[i])
      stored.push_back(static_cast<char>(static_cast<unsigned char>(c) + kScrambleOffset));
    const char separator = i + 1 < fields.size() ? '\0' : '\n';
    stored.push_back(static_cast<char>(static_cast<unsigned char>(separator) + kScrambleOffset));
  }
  if (fields.empty()) stored.push_back(static_cast<char>(kStoredTerminator));
  return stored;
}

}  // namespace quendalrix
