#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pictures/triangle_file.h"
#include "raster.h"

namespace quendalrix::pictures {

enum class RenderMode { Colour, Line, Male };

// The dimensions of one database, in index order.
struct DimensionList {
  std::vector<std::string> names;
  int IndexOf(const std::string& name) const;
};
// Reads the names from the first column (headed "name") of a dimension catalogue, one row per
// dimension in index order.
DimensionList ReadDimensionList(const std::string& path);

// One picture source, interpreted for one drawing style.
struct SceneOutput {
  std::string name;
  std::string database;  // "adult", "infant" or empty for pictures without triangles
  std::unique_ptr<Canvas> canvas;
  TriangleFile triangles;
  bool hasVariants = false;  // some statements are only for the female or the male figure
  // The measuring lines drawn (style "tape"), in pixels: each should carry a triangle of its dimension.
  std::vector<Polygon> tapes;
  // Every shape drawn, in pixels, with its style and the drawing scale then (pixels per millimetre).
  struct Shape {
    std::string style;
    Polygon outline;
    bool closed = false;
    double scale = 1;
  };
  std::vector<Shape> shapes;
  std::vector<std::string> problems;
};

// Interprets a picture source. Pictures already drawn in colour can be shown as thumbnails.
SceneOutput RenderScene(const std::string& path, RenderMode mode, const std::string& styleFile,
                        const std::map<std::string, const Canvas*>& thumbnails);

// Shrinks a picture into a square of `size` pixels (cropped to its drawing, centred, area-averaged).
void DrawThumbnail(Canvas& target, const Canvas& source, int left, int top, int width, int height);

// The problems of a triangle file: capacities, minimum tip distance, triangles outside the picture,
// links whose names are not in the database or stand at another index, pairs joining a link's ends.
std::vector<std::string> CheckTriangles(const TriangleFile& file, int width, int height,
                                        const DimensionList& dimensions);

inline constexpr int kMinimumTipDistance = 12;

}  // namespace quendalrix::pictures
