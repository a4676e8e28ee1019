#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace quendalrix {

// Reads one line of a text file into `line`, without its line feed and the carriage returns before it; false
// at the end of the input. No more than `limit` characters are ever held: a longer line comes back empty
// with `tooLong` set, and the rest of it is passed over. A read error raises EngineError.
bool ReadTextLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong);

}  // namespace quendalrix
