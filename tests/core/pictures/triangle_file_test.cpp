#include "core/pictures/triangle_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/base/engine_error.h"
#include "recording_front_end.h"

namespace quendalrix {
namespace {

const char* const kSample =
    "STANDSID\n"
    "10\n20\n90\n"
    "30\n40\n270\n"
    "50\n60\n0\n"
    "\n"
    "0\n1\nStature\n5\n"
    "1\n2\nKnee height\n-1\n"
    "\n"
    "0\n2\n";

TriangleFile Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseTriangleFile(in);
}

TEST(TriangleFile, ReadsAllSections) {
  const TriangleFile file = Parse(kSample);
  EXPECT_EQ(file.title, "STANDSID");
  ASSERT_EQ(file.triangles.size(), 3u);
  EXPECT_EQ(file.triangles[1].x, 30);
  EXPECT_EQ(file.triangles[1].y, 40);
  EXPECT_EQ(file.triangles[1].direction, 270);
  ASSERT_EQ(file.links.size(), 2u);
  EXPECT_EQ(file.links[0].name, "Stature");
  EXPECT_EQ(file.links[0].index, 5);
  EXPECT_EQ(file.links[1].first, 1);
  EXPECT_EQ(file.links[1].second, 2);
  EXPECT_EQ(file.links[1].index, -1);
  ASSERT_EQ(file.pairs.size(), 1u);
  EXPECT_EQ(file.pairs[0].b, 2);
}

TEST(TriangleFile, WriteThenReadGivesTheSameFile) {
  const TriangleFile file = Parse(kSample);
  std::ostringstream out;
  WriteTriangleFile(file, out);
  EXPECT_EQ(out.str(), std::string(kSample) + "\n");
  EXPECT_EQ(Parse(out.str()).links[1].name, "Knee height");
}

TEST(TriangleFile, AcceptsCarriageReturnsAndMissingPairSection) {
  const TriangleFile file = Parse("T\r\n1\r\n2\r\n3\r\n\r\n0\r\n0\r\nWeight\r\n7\r\n");
  ASSERT_EQ(file.links.size(), 1u);
  EXPECT_EQ(file.links[0].name, "Weight");
  EXPECT_TRUE(file.pairs.empty());
  // Doubled carriage returns go too, so the file reads the same once written back.
  EXPECT_EQ(Parse("T\r\r\n1\n2\n3\n\n").title, "T");
  EXPECT_EQ(Parse("\r\r\n1\n2\n3\n\n").title, "");
}

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(TriangleFile, RejectsMalformedFiles) {
  struct BadCase {
    const char* what;
    std::string text;
    const char* message;
  };
  const BadCase cases[] = {
      {"empty", "", "empty"},
      {"letters for a number", "T\n1\nx2\n3\n\n", "line 3: triangle Y \"x2\" is not a whole number"},
      {"triangle cut short", "T\n1\n2\n\n", "empty line where triangle direction"},
      {"no end of triangles", "T\n1\n2\n3\n", "no empty line"},
      {"link to missing triangle", "T\n1\n2\n3\n\n0\n1\nStature\n0\n", "second triangle 1 is not a triangle"},
      {"negative triangle", "T\n1\n2\n3\n\n-1\n0\nStature\n0\n", "first triangle -1"},
      {"link cut short", "T\n1\n2\n3\n\n0\n0\nStature\n", "dimension index"},
      {"empty name", "T\n1\n2\n3\n\n0\n0\n\n", "empty dimension name"},
      {"long name", "T\n1\n2\n3\n\n0\n0\n" + std::string(251, 'a') + "\n1\n", "longer than 250"},
      {"pair out of range", "T\n1\n2\n3\n\n\n0\n4\n", "pair triangle 4"},
      {"huge number", "T\n99999999999\n2\n3\n\n", "not a whole number"},
      {"too many triangles", "T\n" + Repeat("1\n2\n3\n", 101) + "\n", "more than 100 triangles"},
      {"too many links", "T\n1\n2\n3\n\n" + Repeat("0\n0\nA\n0\n", 101) + "\n", "more than 100 links"},
      {"too many pairs", "T\n1\n2\n3\n\n\n" + Repeat("0\n0\n", 51), "more than 50 pairs"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(TriangleFile, CapacitiesThemselvesAreAccepted) {
  const TriangleFile file = Parse("T\n" + Repeat("1\n2\n3\n", 100) + "\n" + Repeat("0\n99\nA\n0\n", 100) +
                                  "\n" + Repeat("0\n1\n", 50));
  EXPECT_EQ(file.triangles.size(), 100u);
  EXPECT_EQ(file.links.size(), 100u);
  EXPECT_EQ(file.pairs.size(), 50u);
}

TEST(TriangleFile, MissingFileIsAnError) {
  EXPECT_THROW(ReadTriangleFile("/nonexistent/folder/PICTURE.dat"), EngineError);
}

TEST(TriangleFile, LinkIndicesAreCheckedAgainstTheDatabase) {
  std::vector<DimensionLink> links(4);
  links[0] = {0, 1, "Stature", false, false, 0};
  links[1] = {0, 1, "Knee height", false, false, 999};
  links[2] = {0, 1, "Hand length", false, false, 0};
  links[3] = {0, 1, "Absent", false, false, -1};
  const std::vector<Notice> mismatches = ValidateLinkIndices(links, {"Stature", "Hand breadth"});
  ASSERT_EQ(mismatches.size(), 2u);
  EXPECT_EQ(mismatches[0].text,
            "Index mismatch for Knee height, index 999\n\nTry re-installing Quendalrix\nor contact Halvenor");
  EXPECT_EQ(mismatches[0].caption, "Data not found:");
  EXPECT_EQ(mismatches[1].text,
            "Index mismatch for Hand length\n\nTry re-installing Quendalrix\nor contact Halvenor.");
  EXPECT_EQ(links[0].index, 0);
  EXPECT_EQ(links[1].index, -1);
  EXPECT_EQ(links[2].index, 0);  // kept, only reported
  EXPECT_EQ(links[3].index, -1);
}

}  // namespace
}  // namespace quendalrix
