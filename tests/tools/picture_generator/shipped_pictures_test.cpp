// The shipped pictures: every file the generator writes is committed exactly as the sources give it,
// and the triangle files, icon list and bitmaps keep the rules the illustration window relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "core/data/database_writer.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/pictures/dib_file.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "data/data_fixture.h"
#include "generator.h"
#include "recording_front_end.h"
#include "scene.h"
#include "temp_folder.h"

namespace quendalrix::pictures {
namespace {

namespace fs = std::filesystem;

const std::string kSources = std::string(QUENDALRIX_SOURCE_DIR) + "/tools/picture_generator/sources";
const std::string kSystem = std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM/";
const std::string kData = std::string(QUENDALRIX_SOURCE_DIR) + "/data";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ShippedPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    icons_ = ReadIconList(kSystem + kIconListFile);
    adult_ = ReadDimensionList(kData + "/adult_dimensions.csv");
    infant_ = ReadDimensionList(kData + "/infant_dimensions.csv");
  }
  static std::vector<std::string> Pictures() {
    std::vector<std::string> names;
    for (const std::string& name : icons_.names) {
      if (!name.empty()) names.push_back(name);
    }
    return names;
  }
  static const DimensionList& ListOf(const std::string& picture) {
    return IsInfantPicture(picture) ? infant_ : adult_;
  }

  static inline IconList icons_;
  static inline DimensionList adult_;
  static inline DimensionList infant_;
};

TEST_F(ShippedPictures, GeneratorReproducesTheCommittedFiles) {
  testing::TempFolder out;
  std::ostringstream problems;
  ASSERT_EQ(GeneratePictures(kSources, out.Path(), "", problems), 0) << problems.str();
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out.Path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), out.Path());
    SCOPED_TRACE(relative.string());
    ASSERT_TRUE(fs::exists(kSystem / relative)) << "not committed; run the target regenerate_pictures";
    EXPECT_TRUE(FileBytes(entry.path()) == FileBytes(kSystem / relative))
        << "differs from its sources; run the target regenerate_pictures";
    ++compared;
  }
  EXPECT_GT(compared, 40);
  // No picture is shipped that the sources no longer make.
  for (const char* folder : {"", "BANDW", "MALE"}) {
    for (const auto& entry : fs::directory_iterator(kSystem + folder)) {
      if (entry.path().extension() != ".bmp") continue;
      EXPECT_TRUE(fs::exists(fs::path(out.Path()) / folder / entry.path().filename())) << entry.path();
    }
  }
}

TEST_F(ShippedPictures, IconListMatchesTheIconGrid) {
  const DibImage grid = ReadDibFile(kSystem + kIconGridFile);
  EXPECT_EQ(grid.width, icons_.columns * kIconSize);
  EXPECT_EQ(grid.height, icons_.rows * kIconSize);
  EXPECT_EQ(icons_.names[icons_.MapCell()], "") << "the map cell opens the map, not a picture";
  for (const std::string& name : Pictures()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(TriangleFilePath(kSystem, name)));
    for (int style = 0; style < 3; ++style) {
      bool found = false;
      for (const std::string& path : PictureFileCandidates(kSystem, style, name))
        found = found || fs::exists(path);
      EXPECT_TRUE(found) << "style " << style;
    }
  }
  EXPECT_TRUE(fs::exists(kSystem + kMapPictureFile));
  EXPECT_TRUE(fs::exists(kSystem + kIntroPictureFile));
}

TEST_F(ShippedPictures, BitmapsAreUncompressedAndOfTheWindowSize) {
  std::vector<std::string> files = {kMapPictureFile, kIntroPictureFile};
  for (const std::string& name : Pictures()) {
    files.push_back(name + ".bmp");
    files.push_back(std::string("BANDW") + kPathSeparator + name + ".bmp");
    if (fs::exists(kSystem + "MALE" + kPathSeparator + name + ".bmp")) {
      files.push_back(std::string("MALE") + kPathSeparator + name + ".bmp");
    }
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const DibImage image = ReadDibFile(kSystem + file);  // throws on anything but an uncompressed bitmap
    EXPECT_EQ(image.width, 430);
    EXPECT_GE(image.height, 300);
    EXPECT_LE(image.height, 500);
    EXPECT_LE(image.bitCount, 8) << "palette pictures keep the data set small";
  }
}

TEST_F(ShippedPictures, TriangleFilesKeepTheRulesOfTheIllustrationWindow) {
  for (const std::string& name : Pictures()) {
    SCOPED_TRACE(name);
    const TriangleFile file = ReadTriangleFile(TriangleFilePath(kSystem, name));  // capacities included
    const DibImage picture = ReadDibFile(kSystem + name + ".bmp");
    for (const std::string& problem : CheckTriangles(file, picture.width, picture.height, ListOf(name))) {
      ADD_FAILURE() << problem;
    }
    EXPECT_FALSE(file.links.empty());
  }
}

TEST_F(ShippedPictures, EveryDimensionOfBothListsIsOnAPicture) {
  std::map<const DimensionList*, std::set<std::string>> linked;
  for (const std::string& name : Pictures()) {
    for (const DimensionLink& link : ReadTriangleFile(TriangleFilePath(kSystem, name)).links) {
      linked[&ListOf(name)].insert(link.name);
    }
  }
  for (const DimensionList* list : {&adult_, &infant_}) {
    ASSERT_FALSE(list->names.empty());
    for (const std::string& dimension : list->names) EXPECT_TRUE(linked[list].count(dimension)) << dimension;
  }
}

// Where something is drawn: a pixel of a line drawing clearly darker than the white paper.
bool Drawn(const DibImage& drawing, int x, int y) {
  if (x < 0 || y < 0 || x >= drawing.width || y >= drawing.height) return false;
  return (drawing.PixelRgb(x, y) & 0xFF) < 192;
}

// The distance from (x, y) to the nearest drawn pixel, or `limit` + 1 when there is none that near.
double DistanceToDrawing(const DibImage& drawing, int x, int y, int limit) {
  double nearest = limit + 1;
  for (int dy = -limit; dy <= limit; ++dy) {
    for (int dx = -limit; dx <= limit; ++dx) {
      if (Drawn(drawing, x + dx, y + dy)) nearest = std::min(nearest, std::hypot(dx, dy));
    }
  }
  return nearest;
}

// The names of the dimensions that end at a triangle, for the messages.
std::string DimensionsAt(const TriangleFile& file, int triangle) {
  std::string names;
  for (const DimensionLink& link : file.links) {
    if (link.first == triangle || link.second == triangle) names += (names.empty() ? "" : ", ") + link.name;
  }
  return names.empty() ? "a pair" : names;
}

// The tips must sit on the figure (its outline, a landmark mark or a measuring line drawn on it) in every
// style the window can show, the all-male drawings included: one triangle file serves all three, so the
// male outline, drawn to male proportions, may lie a pixel or two further from them.
TEST_F(ShippedPictures, EveryTriangleTipIsOnTheFigureInEveryStyle) {
  constexpr int kNear = 4;
  for (const std::string& name : Pictures()) {
    const TriangleFile file = ReadTriangleFile(TriangleFilePath(kSystem, name));
    for (const char* folder : {"BANDW", "MALE"}) {
      const std::string path = kSystem + folder + kPathSeparator + name + ".bmp";
      if (!fs::exists(path)) continue;
      const DibImage drawing = ReadDibFile(path);
      for (std::size_t i = 0; i < file.triangles.size(); ++i) {
        const TriangleSpot& tip = file.triangles[i];
        const double distance = DistanceToDrawing(drawing, tip.x, tip.y, kNear);
        EXPECT_LE(distance, kNear) << name << " " << folder << ": the triangle of " << DimensionsAt(file, i)
                                   << " at (" << tip.x << ", " << tip.y << ") is off the figure";
      }
    }
  }
}

// The all-male drawings show a male body, not the female one with a male head: the drawings differ in
// most rows of the trunk and hips (a detail line on the chest alone changes only a few).
TEST_F(ShippedPictures, MaleDrawingsDifferFromTheLineDrawingsInTheBody) {
  for (const char* name : {"STANDFRT", "STANDSID", "REACHFRT", "GIRTHS", "TRUNKSID", "TRUNKBCK", "SITSIDE",
                           "SITFRONT", "REACHSID"}) {
    SCOPED_TRACE(name);
    const std::string male = kSystem + "MALE" + kPathSeparator + std::string(name) + ".bmp";
    ASSERT_TRUE(fs::exists(male));
    const DibImage line = ReadDibFile(kSystem + "BANDW" + kPathSeparator + name + ".bmp");
    const DibImage other = ReadDibFile(male);
    auto rowDiffers = [&](int y) {
      for (int x = 0; x < line.width; ++x) {
        if (Drawn(line, x, y) != Drawn(other, x, y)) return true;
      }
      return false;
    };
    // The figure's rows, from the top of the head to the lowest drawn row.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < line.height; ++y) {
      for (int x = 0; x < line.width; ++x) {
        if (Drawn(line, x, y)) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    }
    // Below the head and above the knees: between a quarter and two thirds of the figure's height.
    const int from = top + (bottom - top) / 4;
    const int to = top + (bottom - top) * 2 / 3;
    int differing = 0;
    for (int y = from; y < to; ++y) differing += rowDiffers(y) ? 1 : 0;
    EXPECT_GE(differing, (to - from) / 2) << "rows " << from << " to " << to;
  }
}

// The triangle at one end of a picture's dimension.
TriangleSpot EndOf(const std::string& picture, const std::string& dimension, bool first) {
  const TriangleFile file = ReadTriangleFile(TriangleFilePath(kSystem, picture));
  for (const DimensionLink& link : file.links) {
    if (link.name == dimension)
      return file.triangles[static_cast<std::size_t>(first ? link.first : link.second)];
  }
  ADD_FAILURE() << picture << " has no " << dimension;
  return {};
}

// The run of drawn (not white) pixels of a colour picture in row y that holds the pixel nearest to x.
int RunWidth(const DibImage& picture, int x, int y) {
  auto drawn = [&](int px) { return px >= 0 && px < picture.width && picture.PixelRgb(px, y) != 0xFFFFFFu; };
  int at = -1;
  for (int d = 0; d <= 3 && at < 0; ++d) {
    if (drawn(x - d))
      at = x - d;
    else if (drawn(x + d))
      at = x + d;
  }
  if (at < 0) return 0;
  int left = at;
  int right = at;
  while (drawn(left - 1)) --left;
  while (drawn(right + 1)) ++right;
  return right - left + 1;
}

// A hanging hand begins at the wrist: just below the wrist triangle the hand is clearly wider than the
// wrist, as a hand seen from the front is.
TEST_F(ShippedPictures, HangingHandsBeginAtTheWristTriangle) {
  const struct {
    const char* picture;
    const char* dimension;
    int handRows;  // a quarter of the hand's length, in pixels
  } cases[] = {{"STANDFRT", "Wrist height", 12}, {"TRUNKBCK", "Sleeve length", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const TriangleSpot wrist = EndOf(c.picture, c.dimension, false);
    const DibImage picture = ReadDibFile(kSystem + c.picture + ".bmp");
    const int atWrist = RunWidth(picture, wrist.x, wrist.y);
    const int inHand = RunWidth(picture, wrist.x, wrist.y + c.handRows);
    ASSERT_GT(atWrist, 0) << "nothing drawn at the wrist triangle";
    EXPECT_GE(inHand, atWrist * 1.2) << "wrist " << atWrist << " px wide, the hand below it " << inHand;
  }
}

// Landmarks of the trunk are not hidden behind the hanging arm: under the crotch triangles lie the
// trousers, not the skin of a hand.
TEST_F(ShippedPictures, CrotchTrianglesAreNotOnTheHand) {
  constexpr std::uint32_t kSkin = 0xF2CDB2;
  for (const char* dimension : {"Crotch length posterior (omphalion)", "Crotch length posterior (1988)"}) {
    SCOPED_TRACE(dimension);
    const TriangleSpot crotch = EndOf("TRUNKSID", dimension, true);
    const DibImage picture = ReadDibFile(kSystem + "TRUNKSID.bmp");
    int skin = 0;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx)
        skin += picture.PixelRgb(crotch.x + dx, crotch.y + dy) == kSkin ? 1 : 0;
    }
    EXPECT_EQ(skin, 0) << "at (" << crotch.x << ", " << crotch.y << ")";
  }
}

// Every measuring line drawn on a figure carries a triangle of its dimension, so that it can be picked.
TEST_F(ShippedPictures, EveryMeasuringLineCarriesATriangle) {
  constexpr double kNear = 4;
  for (const std::string& name : Pictures()) {
    const SceneOutput scene =
        RenderScene(kSources + "/" + name + ".pic", RenderMode::Colour, kSources + "/styles.txt", {});
    for (const Polygon& tape : scene.tapes) {
      double nearest = 1e9;
      for (const TriangleSpot& tip : scene.triangles.triangles) {
        for (std::size_t i = 0; i + 1 < tape.size(); ++i) {
          // Distance from the tip to the segment.
          const double ax = tape[i].x, ay = tape[i].y, bx = tape[i + 1].x, by = tape[i + 1].y;
          const double length = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
          double t = length > 0 ? ((tip.x - ax) * (bx - ax) + (tip.y - ay) * (by - ay)) / length : 0;
          t = std::clamp(t, 0.0, 1.0);
          nearest = std::min(nearest, std::hypot(tip.x - (ax + t * (bx - ax)), tip.y - (ay + t * (by - ay))));
        }
      }
      EXPECT_LE(nearest, kNear) << name << ": the measuring line from (" << tape.front().x << ", "
                                << tape.front().y << ") has no triangle";
    }
  }
}

bool Inside(const Polygon& polygon, Vec2 point) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[i], b = polygon[j];
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

double DistanceToOutline(const Polygon& polygon, Vec2 point) {
  double nearest = 1e9;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[j], b = polygon[i];
    const double length = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    const double t =
        length > 0
            ? std::clamp(((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / length, 0.0, 1.0)
            : 0.0;
    nearest =
        std::min(nearest, std::hypot(point.x - (a.x + t * (b.x - a.x)), point.y - (a.y + t * (b.y - a.y))));
  }
  return nearest;
}

// The fine lines of a face or a body (mouth, chin, creases) lie on the figure: none sticks out past the
// outline it is drawn on into the background. A landmark that a triangle points at (the ankle bones of
// the foot seen from above) stands out where it is measured.
TEST_F(ShippedPictures, EveryDetailLineLiesOnTheFigure) {
  constexpr double kNear = 2.5;
  for (const std::string& name : Pictures()) {
    const SceneOutput scene =
        RenderScene(kSources + "/" + name + ".pic", RenderMode::Colour, kSources + "/styles.txt", {});
    for (const SceneOutput::Shape& line : scene.shapes) {
      if (line.closed || (line.style != "detail" && line.style != "fine")) continue;
      const bool landmark = std::any_of(
          scene.triangles.triangles.begin(), scene.triangles.triangles.end(), [&](const TriangleSpot& tip) {
            return std::any_of(line.outline.begin(), line.outline.end(),
                               [&](Vec2 p) { return std::hypot(p.x - tip.x, p.y - tip.y) <= 4; });
          });
      if (landmark) continue;
      for (const Vec2 point : line.outline) {
        const bool onFigure =
            std::any_of(scene.shapes.begin(), scene.shapes.end(), [&](const SceneOutput::Shape& area) {
              return area.closed && area.style != "detail" && area.style != "fine" &&
                     (Inside(area.outline, point) || DistanceToOutline(area.outline, point) <= kNear);
            });
        EXPECT_TRUE(onFigure) << name << ": the " << line.style << " line from (" << line.outline.front().x
                              << ", " << line.outline.front().y << ") reaches off the figure at (" << point.x
                              << ", " << point.y << ")";
        if (!onFigure) break;
      }
    }
  }
}

// A shoe seen from the side is as long as the foot and a little more, with a rounded toe: no long wedge
// running out to a point.
TEST_F(ShippedPictures, ShoesSeenFromTheSideAreShoeShaped) {
  std::map<std::string, double> means;
  {
    std::ifstream in(kSources + "/figure_means.txt");
    std::string key;
    double value = 0;
    while (in >> key) {
      if (key[0] == '#') {
        std::string rest;
        std::getline(in, rest);
      } else if (in >> value) {
        means[key] = value;
      }
    }
  }
  const double foot = means.at("footlength");
  int shoes = 0;
  for (const std::string& name : Pictures()) {
    const SceneOutput scene =
        RenderScene(kSources + "/" + name + ".pic", RenderMode::Colour, kSources + "/styles.txt", {});
    for (const SceneOutput::Shape& shoe : scene.shapes) {
      if (shoe.style != "shoe" || !shoe.closed) continue;
      double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
      for (const Vec2 p : shoe.outline) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      }
      // Only the shoes standing on their soles, seen from the side.
      if (right - left < 2 * (bottom - top)) continue;
      ++shoes;
      const double length = (right - left) / shoe.scale;
      EXPECT_LE(length, 1.15 * foot) << name << ": a shoe " << length << " mm long on a foot of " << foot
                                     << " mm";
      // Near the toe the shoe still has the height of a toe box.
      const bool toeRight =
          std::abs(shoe.outline.front().x - left) < std::abs(shoe.outline.front().x - right);
      const double x = toeRight ? left + 0.9 * (right - left) : left + 0.1 * (right - left);
      double low = 1e9, high = -1e9;
      for (std::size_t i = 0, j = shoe.outline.size() - 1; i < shoe.outline.size(); j = i++) {
        const Vec2 a = shoe.outline[j], b = shoe.outline[i];
        if ((a.x <= x) == (b.x <= x)) continue;
        const double y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
        low = std::min(low, y), high = std::max(high, y);
      }
      EXPECT_GE((high - low) / shoe.scale, 25.0) << name << ": the shoe runs out to a point at its toe";
    }
  }
  EXPECT_GE(shoes, 3);
}

// Checks every triangle file of the icon list in `pictures` against the compiled databases in `data`: each
// link names the dimension at its index, and every dimension of both databases is on some picture.
std::vector<std::string> DatabaseProblems(const std::string& pictures, const std::string& data) {
  std::vector<std::string> problems;
  testing::RecordingFrontEnd front;
  PeopleData adult(data, false);
  PeopleData infant(data, true);
  std::map<const PeopleData*, std::set<std::string>> linked;
  const IconList icons = ReadIconList(pictures + kIconListFile);
  for (const std::string& name : icons.names) {
    if (name.empty()) continue;
    const PeopleData& database = IsInfantPicture(name) ? infant : adult;
    const auto& dimensions = database.Dimensions();
    for (const DimensionLink& link : ReadTriangleFile(TriangleFilePath(pictures, name)).links) {
      // The placeholder for missing dimensions is the last entry and no link's target.
      if (link.index < 0 || link.index + 1 >= static_cast<int>(dimensions.size())) {
        problems.push_back(name + ": " + link.name + " has index " + std::to_string(link.index) +
                           " out of range");
      } else if (dimensions[link.index]->name != link.name) {
        problems.push_back(name + ": " + link.name + " is " + dimensions[link.index]->name +
                           " in the database");
      }
      linked[&database].insert(link.name);
    }
  }
  for (const PeopleData* database : {&adult, &infant}) {
    const auto& dimensions = database->Dimensions();
    for (std::size_t i = 0; i + 1 < dimensions.size(); ++i) {
      if (!linked[database].count(dimensions[i]->name))
        problems.push_back(dimensions[i]->name + " is on no picture");
    }
  }
  return problems;
}

// Against the compiled databases themselves, once the data set ships them.
TEST_F(ShippedPictures, LinksMatchTheShippedDatabases) {
  for (const char* file :
       {kAdultDataFile, kAdultIndexFile, kInfantDataFile, kInfantIndexFile, kPercentileTableFile}) {
    if (!fs::exists(kSystem + file)) GTEST_SKIP() << file << " is not shipped yet";
  }
  for (const std::string& problem : DatabaseProblems(kSystem, kSystem)) ADD_FAILURE() << problem;
  PercentileTable::Process().Clear();
}

// The same check against databases built here from the dimension lists, so that it is known to work
// before the data set ships, and to catch a list whose order no longer matches the pictures.
TEST_F(ShippedPictures, DatabaseCheckFindsMismatches) {
  auto source = [](const DimensionList& list) {
    DatabaseSource database;
    database.columns = {{"Test Male", "20 years", ""}};
    for (std::size_t i = 0; i < list.names.size(); ++i) {
      DatabaseSource::Dimension dimension;
      dimension.name = list.names[i];
      dimension.id = static_cast<int>(i) + 1;
      dimension.means = {100.0f};
      dimension.sds = {10.0f};
      database.dimensions.push_back(dimension);
    }
    return database;
  };
  testing::TempFolder data;
  WritePercentileTable(data.Path(), testing::SmallPercentileRows());
  WriteDatabase(data.Path(), false, source(adult_));
  WriteDatabase(data.Path(), true, source(infant_));
  EXPECT_TRUE(DatabaseProblems(kSystem, data.Path()).empty());

  DimensionList swapped = adult_;
  std::swap(swapped.names[0], swapped.names[1]);
  swapped.names.push_back("Dimension on no picture");
  WriteDatabase(data.Path(), false, source(swapped));
  const std::vector<std::string> problems = DatabaseProblems(kSystem, data.Path());
  PercentileTable::Process().Clear();
  EXPECT_EQ(problems.size(), 3u);  // the two swapped names, and the new dimension
  const auto mentions = [&](const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions(adult_.names[0] + " is " + adult_.names[1] + " in the database"));
  EXPECT_TRUE(mentions("Dimension on no picture is on no picture"));
}

}  // namespace
}  // namespace quendalrix::pictures
