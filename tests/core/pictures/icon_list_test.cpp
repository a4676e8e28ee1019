#include "core/pictures/icon_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/base/engine_error.h"
#include "core/base/folders.h"

namespace quendalrix {
namespace {

IconList Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseIconList(in);
}

TEST(IconList, ReadsGridAndNames) {
  const IconList list = Parse("7\n2\nSTANDFRT\nSTANDSID\n\nHAND\n");
  EXPECT_EQ(list.IconCount(), 14);
  EXPECT_EQ(list.MapCell(), 11);
  ASSERT_EQ(list.names.size(), 14u);
  EXPECT_EQ(list.names[1], "STANDSID");
  EXPECT_EQ(list.names[2], "");
  EXPECT_EQ(list.names[3], "HAND");
  EXPECT_EQ(list.names[13], "");  // the file ended early: empty cells
  std::ostringstream out;
  WriteIconList(list, out);
  EXPECT_EQ(Parse(out.str()).names, list.names);
}

TEST(IconList, CellUnderAPixel) {
  const IconList list = Parse("7\n2\n");
  EXPECT_EQ(list.CellAt(130, 70), 9);  // 2 + 1 x 7
  EXPECT_EQ(list.CellAt(0, 0), 0);
  EXPECT_EQ(list.CellAt(447, 127), 13);
  EXPECT_EQ(list.CellAt(448, 0), -1);
  EXPECT_EQ(list.CellAt(0, 128), -1);
  EXPECT_EQ(list.CellAt(-1, 5), -1);
}

TEST(IconList, RejectsBadGrids) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "line 1"},
      {"0\n2\n", "line 1"},
      {"3\n", "line 2"},
      {"3\nx\n", "line 2"},
      {"99999999999\n1\n", "line 1"},
      {"2\n-1\n", "line 2"},
      {"1\n1\n"
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",
       "line 3"},
      // Picture names become parts of file paths.
      {"2\n1\nHAND\n../../etc/x\n", "line 4"},
      {"1\n1\nSUB/HAND\n", "line 3"},
      {"1\n1\nHA\rND\n", "line 3"},
      {std::string("1\n1\nHA\0ND\n", 10), "line 3"},
  };
  for (const auto& [text, where] : cases) {
    SCOPED_TRACE(text);
    try {
      Parse(text);
      ADD_FAILURE() << "accepted";
    } catch (const EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
    }
  }
}

TEST(IconList, InfantPicturesByPrefix) {
  EXPECT_TRUE(IsInfantPicture("INFLYING"));
  EXPECT_TRUE(IsInfantPicture("infhead"));
  EXPECT_TRUE(IsInfantPicture("Inf"));
  EXPECT_FALSE(IsInfantPicture("IN"));
  EXPECT_FALSE(IsInfantPicture("HEADINF"));
  EXPECT_FALSE(IsInfantPicture(""));
}

TEST(IconList, PictureFilesPerStyle) {
  const std::string sep(1, kPathSeparator);
  const std::string sys = "S" + sep;
  using V = std::vector<std::string>;
  EXPECT_EQ(PictureFileCandidates(sys, 0, "HAND"), (V{sys + "HAND.bmp", sys + "HAND.bmp", sys + "HAND.bmp"}));
  EXPECT_EQ(PictureFileCandidates(sys, 1, "HAND"),
            (V{sys + "BANDW" + sep + "HAND.bmp", sys + "HAND.bmp", sys + "HAND.bmp"}));
  EXPECT_EQ(PictureFileCandidates(sys, 2, "HAND"),
            (V{sys + "MALE" + sep + "HAND.bmp", sys + "BANDW" + sep + "HAND.bmp", sys + "HAND.bmp"}));
  EXPECT_EQ(TriangleFilePath(sys, "HAND"), sys + "HAND.dat");
}

}  // namespace
}  // namespace quendalrix
