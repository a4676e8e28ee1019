#include "core/formats/text_line_reader.h"

#include "core/base/engine_error.h"

namespace quendalrix {

bool ReadTextLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* source = in.rdbuf();
  using Traits = std::char_traits<char>;
  try {
    if (source == nullptr || !in.good() || Traits::eq_int_type(source->sgetc(), Traits::eof())) {
      in.setstate(std::ios::eofbit);
      return false;
    }
    // One byte beyond the limit is kept, so that a carriage return in that place still fits.
    for (Traits::int_type c = source->sbumpc(); !Traits::eq_int_type(c, Traits::eof()) && c != '\n';
         c = source->sbumpc()) {
      if (line.size() > limit) {
        tooLong = true;
      } else {
        line.push_back(Traits::to_char_type(c));
      }
    }
  } catch (const std::ios_base::failure& failure) {
    throw EngineError("the file cannot be read: " +
                      (failure.code() ? failure.code().message() : std::string("read error")));
  }
  // Every carriage return before the line feed goes, so that a line reads the same after it was written
  // back with a plain line feed.
  while (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limit) tooLong = true;
  if (tooLong) line.clear();
  return true;
}

}  // namespace quendalrix
