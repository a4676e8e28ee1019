#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace quendalrix {

// Names, age bands and file extensions are matched without regard to (ASCII) case.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Upper case of the ASCII letters only: the C library's toupper follows the process locale, which could
// change single bytes of a UTF-8 name.
inline std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace quendalrix
