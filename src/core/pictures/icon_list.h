#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace quendalrix {

inline constexpr const char* kIconListFile = "viewfile.dat";
inline constexpr const char* kIconGridFile = "icons.bmp";
inline constexpr const char* kMapPictureFile = "map.bmp";
inline constexpr const char* kIntroPictureFile = "intro.bmp";
// Width and height of one icon of the grid, in pixels.
inline constexpr int kIconSize = 64;
inline constexpr std::size_t kMaxPictureNameLength = 154;
// Bounds that keep a damaged list from asking for an absurd grid.
inline constexpr int kMaxIconColumns = 64;
inline constexpr int kMaxIconRows = 64;

// The icon chooser's grid: its size and the picture base name of each cell, row by row.
struct IconList {
  int columns = 0;
  int rows = 0;
  // One entry per cell; empty for a cell without picture.
  std::vector<std::string> names;

  int IconCount() const { return columns * rows; }
  // The third cell from the end opens the map.
  int MapCell() const { return IconCount() - 3; }
  // The cell under a pixel of the grid picture, or -1 outside the grid.
  int CellAt(int x, int y) const;
};

// Reads the icon list. Bad grid numbers or an over-long name throw EngineError naming the line; cells
// after a short file's last line are empty.
IconList ParseIconList(std::istream& in);
IconList ReadIconList(const std::string& path);
void WriteIconList(const IconList& list, std::ostream& out);

// A picture whose base name begins with "INF", in any letter case, belongs to the infant database.
bool IsInfantPicture(std::string_view name);

// The picture files tried for an illustration style (0 colour, 1 line drawing, 2 all-male line drawing),
// in order; the first that exists is shown.
std::vector<std::string> PictureFileCandidates(const std::string& systemFolder, int illustrationStyle,
                                               const std::string& pictureName);
// The triangle file of a picture, always in the data folder itself.
std::string TriangleFilePath(const std::string& systemFolder, const std::string& pictureName);

}  // namespace quendalrix
