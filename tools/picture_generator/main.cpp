// Draws the illustrations, their triangle files, the icon grid, the map and the intro from the picture
// sources, and checks every triangle file against the dimension lists of both databases.
//
//   picture_generator SOURCES_FOLDER OUTPUT_FOLDER [--preview FOLDER]
//
// SOURCES_FOLDER holds "pictures.txt" (the icon grid and the dimension lists), "styles.txt" and one
// ".pic" file per picture. --preview also writes each illustration with its triangles drawn, to look at.
// Exit status 0 when every check passed, 1 otherwise.

#include <iostream>
#include <stdexcept>
#include <string>

#include "generator.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
    std::cerr << "usage: picture_generator SOURCES_FOLDER OUTPUT_FOLDER [--preview FOLDER]\n";
    return 2;
  }
  try {
    const int problems =
        quendalrix::pictures::GeneratePictures(argv[1], argv[2], argc == 5 ? argv[4] : "", std::cerr);
    if (problems > 0) {
      std::cerr << problems << " problems\n";
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "picture_generator: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
