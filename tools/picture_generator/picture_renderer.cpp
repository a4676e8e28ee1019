#include "picture_renderer.h"

#include <sstream>
#include <stdexcept>
#include <tuple>

#include "core/pictures/icon_list.h"

namespace quendalrix::pictures {

Manifest ReadManifest(const std::string& path) {
  std::istringstream in(ReadSource(path));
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

void DrawIconGrid(Canvas& grid, const Manifest& manifest,
                  const std::map<std::string, const Canvas*>& thumbnails) {
  IconList icons;
  icons.columns = manifest.columns;
  icons.rows = manifest.rows;
  for (int cell = 0; cell < icons.IconCount(); ++cell) {
    const int left = (cell % icons.columns) * kIconSize;
    const int top = (cell / icons.columns) * kIconSize;
    const std::string& name = manifest.cells[static_cast<std::size_t>(cell)];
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
    const auto found = thumbnails.find(shown);
    if (!shown.empty() && found != thumbnails.end())
      DrawThumbnail(grid, *found->second, left + 4, top + 4, 56, 56);
  }
}

PictureRenderer::PictureRenderer(std::string sourcesFolder) : sources_(std::move(sourcesFolder)) {
  if (!sources_.empty() && sources_.back() != '/') sources_ += '/';
}

bool PictureRenderer::DrawAllInColour(double ratio) {
  if (colour_.count(ratio)) return !colour_[ratio].empty();
  auto& pictures = colour_[ratio];
  try {
    if (!manifestRead_) {
      manifest_ = ReadManifest(sources_ + "pictures.txt");
      manifestRead_ = true;
    }
    std::map<std::string, const Canvas*> thumbnails;
    std::vector<std::string> names;
    for (const std::string& name : manifest_.cells) {
      if (!name.empty() && name != "MAP") names.push_back(name);
    }
    names.insert(names.end(), manifest_.extras.begin(), manifest_.extras.end());
    for (const std::string& name : names) {
      SceneOutput scene = RenderScene(sources_ + name + ".pic", RenderMode::Colour, sources_ + "styles.txt",
                                      thumbnails, ratio);
      drawn_[Key(name, static_cast<int>(RenderMode::Colour), ratio)] = {scene.canvas->Image(),
                                                                        std::move(scene.triangles)};
      pictures[name] = std::move(scene.canvas);
      thumbnails[name] = pictures[name].get();
    }
  } catch (const std::exception&) {
    pictures.clear();
    return false;
  }
  return true;
}

const PictureRenderer::Drawn& PictureRenderer::Picture(const std::string& name, RenderMode mode,
                                                       double ratio) {
  const Key key(name, static_cast<int>(mode), ratio);
  if (const auto found = drawn_.find(key); found != drawn_.end()) return found->second;
  if (mode == RenderMode::Colour) {
    // The map and the intro show the other pictures; an illustration is drawn on its own.
    const bool showsOthers = name == "map" || name == "intro";
    if (showsOthers) {
      DrawAllInColour(ratio);
      const auto found = drawn_.find(key);
      return found == drawn_.end() ? none_ : found->second;
    }
  }
  Drawn& drawn = drawn_[key];
  try {
    SceneOutput scene = RenderScene(sources_ + name + ".pic", mode, sources_ + "styles.txt", {}, ratio);
    drawn = {scene.canvas->Image(), std::move(scene.triangles)};
  } catch (const std::exception&) {
    drawn = Drawn{};
  }
  return drawn;
}

QImage PictureRenderer::IconGrid(double ratio) {
  if (const auto found = grids_.find(ratio); found != grids_.end()) return found->second;
  QImage& image = grids_[ratio];
  if (!DrawAllInColour(ratio)) return image;
  std::map<std::string, const Canvas*> thumbnails;
  for (const auto& [name, canvas] : colour_[ratio]) thumbnails[name] = canvas.get();
  try {
    Canvas grid(manifest_.columns * kIconSize, manifest_.rows * kIconSize, 0xFFFFFF, ratio);
    DrawIconGrid(grid, manifest_, thumbnails);
    image = grid.Image();
  } catch (const std::exception&) {
    image = QImage();
  }
  return image;
}

}  // namespace quendalrix::pictures
