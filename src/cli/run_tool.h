#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quendalrix::cli {

// One call of the tool: `args` as they follow the program name, the data folder it uses unless --data
// names another, the answer to `out`; messages go to standard error, as the tool's own. Returns the exit
// status. The command line and the web page both call it, so they answer alike.
int RunTool(const std::vector<std::string>& args, const std::string& dataFolder, std::ostream& out);

}  // namespace quendalrix::cli
