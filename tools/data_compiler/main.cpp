#include <exception>
#include <iostream>
#include <string>

#include "core/base/folders.h"
#include "data_compiler/stages.h"

// quendalrix-data-compiler derive <raw data folder> <data folder>
// quendalrix-data-compiler build <data folder> <SYSTEM folder>
int main(int argc, char** argv) {
  using namespace quendalrix;
  if (argc != 4 || (std::string(argv[1]) != "derive" && std::string(argv[1]) != "build")) {
    std::cerr << "usage: quendalrix-data-compiler derive <raw data folder> <data folder>\n"
                 "       quendalrix-data-compiler build <data folder> <SYSTEM folder>\n";
    return 2;
  }
  try {
    const std::string from = WithTrailingSeparator(argv[2]);
    const std::string to = WithTrailingSeparator(argv[3]);
    if (std::string(argv[1]) == "derive") {
      data_compiler::Derive(from, to);
    } else {
      data_compiler::Build(from, to);
    }
  } catch (const std::exception& error) {
    std::cerr << "quendalrix-data-compiler: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
