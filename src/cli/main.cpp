// quendalrix-cli: the program's questions answered from the command line.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "core/base/folders.h"
#include "core/design/monte_carlo_model.h"

namespace {

std::string ExecutableFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return quendalrix::ProgramFolder(error ? std::string(argv0) : self.string());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status =
      quendalrix::cli::RunTool(args, quendalrix::SystemFolderOf(ExecutableFolder(argv[0])), std::cout);
  quendalrix::MonteCarloModel::ReleaseTable();
  return status;
}
