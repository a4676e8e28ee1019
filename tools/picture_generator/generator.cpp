#include "generator.h"

#include <QPainter>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "bitmap_writer.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "core/pictures/triangle_geometry.h"
#include "picture_renderer.h"
#include "scene.h"

namespace quendalrix::pictures {

namespace fs = std::filesystem;

namespace {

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

constexpr int kPreviewWidth = 430;
constexpr int kPreviewHeight = 500;
constexpr int kPreviewLabel = 22;

// One row of the contact sheet: the picture in each style (colour, line, all-male) with its triangles.
QImage PreviewRow(const std::string& name, const std::vector<const Canvas*>& styles,
                  const TriangleFile& triangles, bool ownMale) {
  const std::string styleNames[] = {"colour", "line drawing",
                                    ownMale ? "all-male" : "all-male (line drawing)"};
  Canvas row(3 * (kPreviewWidth + 10), kPreviewHeight + kPreviewLabel, 0xD0D0D0);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    Canvas shown = *styles[i];
    DrawTrianglesAsShown(shown, triangles);
    const double left = static_cast<double>(i) * (kPreviewWidth + 10);
    row.Image(shown.Image(), QRectF(left, kPreviewLabel, shown.Width(), shown.Height()));
    row.Text(name + " " + styleNames[i], left + 4, 16, 11, true, 0x000000);
  }
  return row.Image();
}

// The contact sheet of every picture in every style, and each row on its own for a closer look.
void WriteContactSheet(const std::vector<std::pair<std::string, QImage>>& rows, const std::string& folder) {
  if (rows.empty()) return;
  const int height = rows[0].second.height();
  QImage sheet(rows[0].second.width(), static_cast<int>(rows.size()) * height, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    painter.drawImage(0, static_cast<int>(i) * height, rows[i].second);
    const std::string file = folder + rows[i].first + ".png";
    if (!rows[i].second.save(QString::fromStdString(file))) throw std::runtime_error("cannot write " + file);
  }
  painter.end();
  if (!sheet.save(QString::fromStdString(folder + "contact_sheet.png")))
    throw std::runtime_error("cannot write " + folder + "contact_sheet.png");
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
    std::vector<std::pair<std::string, QImage>> sheet;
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
      // 256 colours keep the flat fills and the shades of their antialiased edges.
      WriteFileBytes(output + name + ".bmp", EncodePaletteBitmap(*colour.canvas));
      WriteFileBytes(output + "BANDW/" + name + ".bmp", EncodeGreyBitmap(*line.canvas));
      SceneOutput male;
      if (colour.hasVariants) {
        male = RenderScene(source, RenderMode::Male, styles, thumbnails);
        WriteFileBytes(output + "MALE/" + name + ".bmp", EncodeGreyBitmap(*male.canvas));
      }
      if (!preview.empty()) {
        // Without an all-male drawing the window shows the line drawing in that style.
        sheet.emplace_back(name, PreviewRow(name,
                                            {colour.canvas.get(), line.canvas.get(),
                                             male.canvas ? male.canvas.get() : line.canvas.get()},
                                            colour.triangles, male.canvas != nullptr));
      }
      colourPictures[name] = std::move(colour.canvas);
      thumbnails[name] = colourPictures[name].get();
    }
    for (const std::string& name : manifest.extras) {
      SceneOutput extra = RenderScene(sources + name + ".pic", RenderMode::Colour, styles, thumbnails);
      WriteFileBytes(output + name + ".bmp", EncodePaletteBitmap(*extra.canvas));
      if (!preview.empty()) sheet.emplace_back(name, PreviewRow(name, {extra.canvas.get()}, {}, false));
      colourPictures[name] = std::move(extra.canvas);
      thumbnails[name] = colourPictures[name].get();
    }

    Canvas grid(icons.columns * kIconSize, icons.rows * kIconSize, 0xFFFFFF);
    DrawIconGrid(grid, manifest, thumbnails);
    WriteFileBytes(output + kIconGridFile, EncodePaletteBitmap(grid));
    std::ostringstream iconList;
    WriteIconList(icons, iconList);
    WriteFileText(output + kIconListFile, iconList.str());

    if (!preview.empty()) {
      fs::create_directories(preview);
      WriteContactSheet(sheet, preview);
    }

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
