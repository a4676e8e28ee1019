// The shipped pictures: every file the generator writes is committed exactly as the sources give it,
// and the triangle files, icon list and bitmaps keep the rules the illustration window relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/pictures/dib_file.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "generator.h"
#include "recording_front_end.h"
#include "scene.h"
#include "temp_folder.h"

namespace quendalrix::pictures {
namespace {

namespace fs = std::filesystem;

const std::string kSources = std::string(QUENDALRIX_SOURCE_DIR) + "/tools/picture_generator/sources";
const std::string kSystem = std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM/";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ShippedPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    icons_ = ReadIconList(kSystem + kIconListFile);
    adult_ = ReadDimensionList(kSources + "/adult_dimensions.csv");
    infant_ = ReadDimensionList(kSources + "/infant_dimensions.csv");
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

// Against the compiled databases themselves, once the data set ships them.
TEST_F(ShippedPictures, LinksMatchTheShippedDatabases) {
  for (const char* file :
       {kAdultDataFile, kAdultIndexFile, kInfantDataFile, kInfantIndexFile, kPercentileTableFile}) {
    if (!fs::exists(kSystem + file)) GTEST_SKIP() << file << " is not shipped yet";
  }
  testing::RecordingFrontEnd front;
  PeopleData adult(front, kSystem, false);
  PeopleData infant(front, kSystem, true);
  std::map<const PeopleData*, std::set<std::string>> linked;
  for (const std::string& name : Pictures()) {
    SCOPED_TRACE(name);
    const PeopleData& data = IsInfantPicture(name) ? infant : adult;
    const auto& dimensions = data.Dimensions();
    for (const DimensionLink& link : ReadTriangleFile(TriangleFilePath(kSystem, name)).links) {
      ASSERT_GE(link.index, 0) << link.name;
      ASSERT_LT(link.index, static_cast<int>(dimensions.size()) - 1) << link.name;  // the placeholder is last
      EXPECT_EQ(dimensions[link.index]->name, link.name);
      linked[&data].insert(link.name);
    }
  }
  for (const PeopleData* data : {&adult, &infant}) {
    const auto& dimensions = data->Dimensions();
    for (std::size_t i = 0; i + 1 < dimensions.size(); ++i) {
      EXPECT_TRUE(linked[data].count(dimensions[i]->name)) << dimensions[i]->name << " is on no picture";
    }
  }
}

}  // namespace
}  // namespace quendalrix::pictures
