#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace quendalrix {

// Numbers as the program writes them to windows, export files and the clipboard: with a decimal point
// whatever the process locale. The GUI toolkit hands the user's locale to the C library, whose printf
// family would then write a decimal comma and split a figure in two in a comma-separated file.
// Every build (desktop, tool and the WebAssembly page) reads and writes real numbers here, so that all
// of them give the same text for the same figure.
// As printf's "%*.*f": `decimals` after the point, padded with spaces on the left to `width`.
std::string FixedText(double value, int decimals, int width = 0);
// As printf's "%.*g": at most `significant` digits, no trailing zeros.
std::string GeneralText(double value, int significant = 6);
// The shortest text that reads back as the same value, fixed or with an exponent whichever is shorter
// (as std::to_chars writes it).
std::string ShortestText(double value);
std::string ShortestText(float value);

// How a real may be written when it is read: any form, or without an exponent.
enum class RealForm { Any, Fixed };

struct RealRead {
  const char* end;  // after the last character read; the start when nothing was read
  std::errc error;  // invalid_argument: no number; result_out_of_range: too large or too small
};

// Reads a real at the start of [first, last) as std::from_chars does: no leading space or plus sign,
// "inf" and "nan" taken, `value` left alone when nothing was read or the number is out of range.
RealRead ReadReal(const char* first, const char* last, double& value, RealForm form = RealForm::Any);
RealRead ReadReal(const char* first, const char* last, float& value, RealForm form = RealForm::Any);
inline RealRead ReadReal(std::string_view text, double& value, RealForm form = RealForm::Any) {
  return ReadReal(text.data(), text.data() + text.size(), value, form);
}
inline RealRead ReadReal(std::string_view text, float& value, RealForm form = RealForm::Any) {
  return ReadReal(text.data(), text.data() + text.size(), value, form);
}

}  // namespace quendalrix
