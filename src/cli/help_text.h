#pragma once

#include <string>

namespace quendalrix::cli {

// The tool's help, or a command's help; empty for an unknown command.
std::string HelpText(const std::string& command);

}  // namespace quendalrix::cli
