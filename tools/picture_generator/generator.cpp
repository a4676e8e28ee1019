#include "generator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "bitmap_writer.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "core/pictures/triangle_geometry.h"
#include "scene.h"

namespace quendalrix::pictures {

namespace fs = std::filesystem;

namespace {

struct Manifest {
  int columns = 0;
  int rows = 0;
  std::vector<std::string> cells;  // picture name, "MAP" or empty
  std::map<std::string, std::string> dimensionFiles;
  std::vector<std::string> extras;  // pictures without triangles: map, intro
};

Manifest ReadManifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  Manifest manifest;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "grid") {
      words >> manifest.columns >> manifest.rows;
    } else if (word == "cell") {
      std::string name;
      words >> name;
      manifest.cells.push_back(name == "-" ? "" : name);
    } else if (word == "dimensions") {
      std::string database, file;
      words >> database >> file;
      manifest.dimensionFiles[database] = file;
    } else if (word == "extra") {
      std::string name;
      words >> name;
      manifest.extras.push_back(name);
    } else {
      throw std::runtime_error(path + ": unknown entry " + word);
    }
  }
  if (static_cast<int>(manifest.cells.size()) != manifest.columns * manifest.rows) {
    throw std::runtime_error(path + ": the grid needs " + std::to_string(manifest.columns * manifest.rows) +
                             " cells, the file lists " + std::to_string(manifest.cells.size()));
  }
  return manifest;
}

// The triangles as the illustration window draws them, for looking at the pictures while drawing them.
void DrawTrianglesAsShown(Canvas& canvas, const TriangleFile& file) {
  for (const TrianglePair& pair : file.pairs) {
    const TriangleSpot& a = file.triangles[pair.a];
    const TriangleSpot& b = file.triangles[pair.b];
    canvas.Stroke({{a.x + 0.5, a.y + 0.5}, {b.x + 0.5, b.y + 0.5}}, false, 1, 0xFF0000);
  }
  for (const TriangleSpot& spot : file.triangles) {
    const Triangle triangle = TriangleCorners(spot.x, spot.y, spot.direction);
    Polygon polygon;
    for (const PicturePoint& corner : triangle.corners) polygon.push_back({corner.x + 0.5, corner.y + 0.5});
    canvas.Fill({polygon}, 0xFF0000);
    canvas.Stroke(polygon, true, 1, 0xFFFFFF);
  }
}

}  // namespace

int GeneratePictures(const std::string& sourcesFolder, const std::string& outputFolder,
                     const std::string& previewFolder, std::ostream& problems) {
  const std::string sources = sourcesFolder + "/";
  const std::string output = outputFolder + "/";
  const std::string preview = previewFolder.empty() ? "" : previewFolder + "/";
  int problemCount = 0;
  {
    const Manifest manifest = ReadManifest(sources + "pictures.txt");
    std::map<std::string, DimensionList> dimensions;
    for (const auto& [database, file] : manifest.dimensionFiles)
      dimensions[database] = ReadDimensionList(sources + file);
    fs::create_directories(output + "BANDW");
    fs::create_directories(output + "MALE");
    const std::string styles = sources + "styles.txt";

    std::map<std::string, std::unique_ptr<Canvas>> colourPictures;
    std::map<std::string, const Canvas*> thumbnails;
    std::map<std::string, std::set<std::string>> covered;
    IconList icons;
    icons.columns = manifest.columns;
    icons.rows = manifest.rows;
    for (const std::string& name : manifest.cells) {
      icons.names.push_back(name == "MAP" ? "" : name);
      if (name.empty() || name == "MAP") continue;
      const std::string source = sources + name + ".pic";
      SceneOutput colour = RenderScene(source, RenderMode::Colour, styles, thumbnails);
      SceneOutput line = RenderScene(source, RenderMode::Line, styles, thumbnails);
      if (colour.name != name) throw std::runtime_error(source + " names its picture " + colour.name);
      const bool infant = IsInfantPicture(name);
      if (colour.database != (infant ? "infant" : "adult")) {
        throw std::runtime_error(source + ": database " + colour.database + " does not match the name " +
                                 name);
      }
      const DimensionList& list = dimensions.at(colour.database);
      for (DimensionLink& link : colour.triangles.links) {
        link.index = list.IndexOf(link.name);
        covered[colour.database].insert(link.name);
      }
      for (const std::string& problem :
           CheckTriangles(colour.triangles, colour.canvas->Width(), colour.canvas->Height(), list)) {
        problems << name << ": " << problem << "\n";
        ++problemCount;
      }
      std::ostringstream triangles;
      WriteTriangleFile(colour.triangles, triangles);
      WriteFileText(output + name + ".dat", triangles.str());
      // Sixteen colours keep the flat fills and their edge shades, at half the size of 256.
      WriteFileBytes(output + name + ".bmp", EncodePaletteBitmap(*colour.canvas, 16));
      WriteFileBytes(output + "BANDW/" + name + ".bmp", EncodeGreyBitmap(*line.canvas));
      if (colour.hasVariants) {
        SceneOutput male = RenderScene(source, RenderMode::Male, styles, thumbnails);
        WriteFileBytes(output + "MALE/" + name + ".bmp", EncodeGreyBitmap(*male.canvas));
      }
      if (!preview.empty()) {
        fs::create_directories(preview);
        Canvas shown = *colour.canvas;
        DrawTrianglesAsShown(shown, colour.triangles);
        WriteFileBytes(preview + name + ".bmp", EncodePaletteBitmap(shown));
      }
      colourPictures[name] = std::move(colour.canvas);
      thumbnails[name] = colourPictures[name].get();
    }
    for (const std::string& name : manifest.extras) {
      SceneOutput extra = RenderScene(sources + name + ".pic", RenderMode::Colour, styles, thumbnails);
      WriteFileBytes(output + name + ".bmp", EncodePaletteBitmap(*extra.canvas));
      colourPictures[name] = std::move(extra.canvas);
      thumbnails[name] = colourPictures[name].get();
    }

    // The icon grid: a thumbnail of each picture on a quiet tile; the map cell shows the map.
    Canvas grid(icons.columns * kIconSize, icons.rows * kIconSize, 0xFFFFFF);
    for (int cell = 0; cell < icons.IconCount(); ++cell) {
      const int left = (cell % icons.columns) * kIconSize;
      const int top = (cell / icons.columns) * kIconSize;
      const std::string& name = manifest.cells[cell];
      const bool map = cell == icons.MapCell();
      if (name == "MAP" && !map) throw std::runtime_error("the map must be the third cell from the end");
      const std::uint32_t tile = map ? 0xE8EEF4 : IsInfantPicture(name) ? 0xF6EEF0 : 0xF3F1EC;
      grid.Fill({{{left + 1.0, top + 1.0},
                  {left + 63.0, top + 1.0},
                  {left + 63.0, top + 63.0},
                  {left + 1.0, top + 63.0}}},
                name.empty() ? 0xFFFFFF : tile);
      grid.Stroke({{left + 0.5, top + 0.5},
                   {left + 63.5, top + 0.5},
                   {left + 63.5, top + 63.5},
                   {left + 0.5, top + 63.5}},
                  true, 1, 0xB8B4AA);
      const std::string shown = map ? "map" : name;
      if (!shown.empty() && thumbnails.count(shown))
        DrawThumbnail(grid, *thumbnails[shown], left + 4, top + 4, 56, 56);
    }
    WriteFileBytes(output + kIconGridFile, EncodePaletteBitmap(grid));
    std::ostringstream iconList;
    WriteIconList(icons, iconList);
    WriteFileText(output + kIconListFile, iconList.str());

    for (const auto& [database, list] : dimensions) {
      for (const std::string& dimension : list.names) {
        if (!covered[database].count(dimension)) {
          problems << database << " dimension \"" << dimension << "\" is on no picture\n";
          ++problemCount;
        }
      }
    }
  }
  return problemCount;
}

}  // namespace quendalrix::pictures
