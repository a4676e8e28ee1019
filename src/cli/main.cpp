// quendalrix-cli: the program's questions answered from the command line.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_front_end.h"
#include "core/app/folders.h"
#include "core/data/people_data.h"

namespace {

using namespace quendalrix;

std::string ExecutableFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return ProgramFolder(error ? std::string(argv0) : self.string());
}

void PrintSummary(const char* title, const PeopleData& data) {
  std::cout << title << ": " << data.populationCount() << " populations, " << data.Dimensions().size() - 1
            << " dimensions\n";
  for (const auto& population : data.Populations()) {
    std::cout << "  " << population->name << " (" << population->age << ")\n";
  }
}

int Usage() {
  std::cerr << "usage: quendalrix-cli [--data DIR] summary\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dataFolder = SystemFolderOf(ExecutableFolder(argv[0]));
  std::string command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data" && i + 1 < args.size()) {
      dataFolder = WithTrailingSeparator(args[++i]);
    } else if (command.empty() && args[i].rfind("--", 0) != 0) {
      command = args[i];
    } else {
      return Usage();
    }
  }
  if (command != "summary") return Usage();

  cli::CliFrontEnd frontEnd;
  PeopleData adults(frontEnd, dataFolder, false);
  PeopleData infants(frontEnd, dataFolder, true);
  std::cout << "Data folder: " << dataFolder << '\n';
  PrintSummary("Adults and children", adults);
  PrintSummary("Infants", infants);
  return 0;
}
