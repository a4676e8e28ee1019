#pragma once

#include <ostream>
#include <string>

namespace quendalrix::pictures {

// Draws every picture of the sources folder into the output folder (and, when `preview` is not empty,
// each illustration with its triangles into that folder). Problems found by the checks are written to
// `problems`; returns their number. A source that cannot be read throws std::runtime_error.
int GeneratePictures(const std::string& sourcesFolder, const std::string& outputFolder,
                     const std::string& preview, std::ostream& problems);

}  // namespace quendalrix::pictures
