#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/pictures/triangle_file.h"
#include "raster.h"
#include "scene.h"

namespace quendalrix::pictures {

// The list of pictures, `pictures.txt` of the sources.
struct Manifest {
  int columns = 0;
  int rows = 0;
  std::vector<std::string> cells;  // picture name, "MAP" or empty
  std::map<std::string, std::string> dimensionFiles;
  std::vector<std::string> extras;  // pictures without triangles: map, intro
};

Manifest ReadManifest(const std::string& path);

// The icon grid: a thumbnail of each picture on a quiet tile; the map cell shows the map. The canvas is
// the grid's size (64 pixels a cell) at any scale.
void DrawIconGrid(Canvas& grid, const Manifest& manifest,
                  const std::map<std::string, const Canvas*>& thumbnails);

// Draws the shipped pictures from their sources while the program runs, for a screen's pixel ratio, so
// that they are as sharp there as the full-size files are at a ratio of 1. Each picture is drawn once per
// ratio and style and kept. Anything that cannot be drawn (sources or fonts missing, a picture the sources
// do not have) gives a null image: the caller shows its file instead.
class PictureRenderer {
 public:
  explicit PictureRenderer(std::string sourcesFolder);

  struct Drawn {
    QImage image;  // carries the ratio as its device pixel ratio
    TriangleFile triangles;
  };
  // An illustration of the icon grid, or "map" or "intro"; the map and the intro are always in colour.
  const Drawn& Picture(const std::string& name, RenderMode mode, double ratio);
  QImage IconGrid(double ratio);

 private:
  using Key = std::tuple<std::string, int, double>;
  // Every colour picture at the ratio, in the order of the list (the map and the intro show the others).
  bool DrawAllInColour(double ratio);

  std::string sources_;
  bool manifestRead_ = false;
  Manifest manifest_;
  std::map<Key, Drawn> drawn_;
  std::map<double, std::map<std::string, std::unique_ptr<Canvas>>> colour_;
  std::map<double, QImage> grids_;
  Drawn none_;
};

}  // namespace quendalrix::pictures
