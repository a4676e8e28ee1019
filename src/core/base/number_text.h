#pragma once

#include <string>

namespace quendalrix {

// Numbers as the program writes them to windows, export files and the clipboard: with a decimal point
// whatever the process locale. The GUI toolkit hands the user's locale to the C library, whose printf
// family would then write a decimal comma and split a figure in two in a comma-separated file.
// As printf's "%*.*f": `decimals` after the point, padded with spaces on the left to `width`.
std::string FixedText(double value, int decimals, int width = 0);
// As printf's "%.*g": at most `significant` digits, no trailing zeros.
std::string GeneralText(double value, int significant = 6);

}  // namespace quendalrix
