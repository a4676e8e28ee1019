#pragma once

#include <string>

namespace quendalrix {

inline constexpr const char* kOpenHelpFileCaption = "Open help file:";

// Why a help page could not be opened: no program is associated with its file type, or anything else
// (the page is missing, the desktop refused).
enum class HelpOpenFailure { NoAssociation, Other };

// The message that reports a help page that could not be opened, with its full path.
std::string HelpOpenFailureText(const std::string& path, HelpOpenFailure failure);

}  // namespace quendalrix
