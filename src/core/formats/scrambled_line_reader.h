#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/engine_error.h"

namespace quendalrix {

// A data file that was opened but cannot be read (an I/O error, or a folder where the file should be).
// The text is the reason the system gave.
class DataReadError : public EngineError {
 public:
  using EngineError::EngineError;
};

// Every byte of a data file is stored as its clear value plus this offset, modulo 256. The data compiler
// writes with it and every reader reads with it, so it lives here alone.
inline constexpr unsigned char kScrambleOffset = 0x2B;

// The longest stored line, terminator included, that a reader takes in.
inline constexpr std::size_t kMaxLineBytes = 31999;
// A line counts only when at least this many bytes were consumed for it, terminator included.
inline constexpr std::size_t kMinCountingLineBytes = 10;

// One line of a data file, descrambled: NUL-terminated fields, walked with a cursor.
class FieldCursor {
 public:
  FieldCursor(const char* line, std::size_t length) : line_(line), length_(length) {}

  // The current field's text.
  std::string_view Text() const { return std::string_view(line_ + position_); }
  // Moves to the next field. When there is none, the cursor rests on an empty text and false is returned.
  bool NextField();

  float Real() const;
  int Integer() const;

 private:
  const char* line_;
  std::size_t length_;  // bytes consumed for the line; byte length_ - 1 and byte length_ are NUL
  std::size_t position_ = 0;
};

// Reads the scrambled lines of a data file, one at a time, into its own buffer. A read that fails raises
// DataReadError.
class ScrambledLineReader {
 public:
  explicit ScrambledLineReader(std::istream& in);

  bool AtEnd();
  // Reads one stored line. True when it counts (at least kMinCountingLineBytes consumed); false at the end
  // of the file or for a short line. A line longer than kMaxLineBytes is passed over whole and does not
  // count.
  bool ReadDataLine();
  // Reads until a line that counts has been read (true) or the file has ended (false).
  bool ReadNextCountingLine();
  // A cursor on field 1 of the line read last. It stays valid until the next line is read.
  FieldCursor Fields() const { return FieldCursor(buffer_.data(), length_); }

 private:
  bool ReadLine();

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t length_ = 0;
};

// Number fields read as the longest number at their start (leading spaces and a sign allowed);
// anything that is not a number reads as 0.
float ParseReal(std::string_view text);
// The whole text (leading and trailing spaces allowed) as a finite number; nothing for any other text.
std::optional<float> ParseWholeReal(std::string_view text);
double ParseLeadingNumber(std::string_view text);
int ParseInteger(std::string_view text);

// The stored form of one line made of the given fields, terminator included.
std::string EncodeDataLine(const std::vector<std::string>& fields);

}  // namespace quendalrix
