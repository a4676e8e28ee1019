#include <gtest/gtest.h>

#include "core/app/dialog_placement.h"
#include "core/app/file_name_rules.h"
#include "core/app/help_page_text.h"
#include "core/base/folders.h"

namespace quendalrix {
namespace {

TEST(DialogPlacement, FlagsInsideTheParentClientArea) {
  const PlacementRect screen{0, 0, 1024, 768};
  const PlacementRect parent{100, 50, 600, 400};
  struct Case {
    std::uint8_t flags;
    PlacementPoint expected;
  };
  const Case cases[] = {
      {kPlaceCentred, {100 + 250, 50 + 150}},
      {kPlaceTop | kPlaceLeft, {100, 50}},
      {kPlaceBottom | kPlaceRight, {100 + 500, 50 + 300}},
      {kPlaceLeft | kPlaceRight | kPlaceTop | kPlaceBottom, {600, 350}},  // right and bottom win
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceDialog(100, 100, parent, screen, c.flags), c.expected) << int(c.flags);
  }
}

TEST(DialogPlacement, WholeScreenWithoutParent) {
  const PlacementRect screen{0, 0, 801, 600};
  EXPECT_EQ(PlaceDialog(100, 101, std::nullopt, screen, kPlaceCentred), (PlacementPoint{350, 249}));
  EXPECT_EQ(PlaceDialog(100, 100, std::nullopt, screen, kPlaceRight | kPlaceLeft | kPlaceTop),
            (PlacementPoint{701, 0}));
  // A second screen to the right keeps its own origin.
  EXPECT_EQ(PlaceDialog(100, 100, std::nullopt, {1000, 0, 800, 600}, kPlaceLeft),
            (PlacementPoint{1000, 250}));
}

// A window placed clear of another: to its right, else below, else to its left, always on the screen;
// without room, where it covers the least of the other.
TEST(DialogPlacement, ClearOfAnotherWindow) {
  const PlacementRect chooser{436, 20, 264, 284};
  struct Case {
    const char* what;
    int width, height;
    PlacementRect screen;
    PlacementPoint expected;
  };
  const Case cases[] = {
      {"right", 400, 300, {0, 0, 1280, 1024}, {700, 20}},
      {"right, pulled up", 400, 300, {0, 0, 1280, 200 + 100}, {700, 0}},
      {"below, pulled left", 634, 400, {0, 0, 1024, 768}, {390, 304}},
      {"left", 420, 300, {0, 0, 1024, 500}, {16, 20}},
      // Below, pulled up over the chooser's bottom 104 pixels: less than the others would cover.
      {"no room", 634, 400, {0, 0, 800, 600}, {166, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceClearOf(c.width, c.height, chooser, c.screen), c.expected) << c.what;
  }
}

TEST(DialogPlacement, StaysOnTheScreen) {
  const PlacementRect screen{0, 0, 800, 600};
  // Larger than its parent: centring gives a position left of and above the parent, kept on the screen.
  EXPECT_EQ(PlaceDialog(300, 200, PlacementRect{10, 10, 100, 100}, screen, kPlaceCentred),
            (PlacementPoint{0, 0}));
  EXPECT_EQ(PlaceDialog(300, 200, PlacementRect{200, 200, 100, 100}, screen, kPlaceCentred),
            (PlacementPoint{100, 150}));
  // A parent near the bottom right corner pulls the dialog back inside.
  EXPECT_EQ(PlaceDialog(300, 200, PlacementRect{700, 500, 400, 400}, screen, kPlaceBottom | kPlaceRight),
            (PlacementPoint{500, 400}));
  // Larger than the screen: never a negative coordinate.
  EXPECT_EQ(PlaceDialog(900, 700, std::nullopt, screen, kPlaceCentred), (PlacementPoint{0, 0}));
}

TEST(HelpPageText, BothFailures) {
  EXPECT_EQ(HelpOpenFailureText("/q/html/intro.htm", HelpOpenFailure::NoAssociation),
            "Unable to open the file \n'/q/html/intro.htm'\nbecause your computer has no program association "
            "with the HTM file extension.\nSee your desktop's help for advice, or start your browser\nthen "
            "open the "
            "file from that program.\n\nRe-installing your browser may fix it");
  EXPECT_EQ(
      HelpOpenFailureText("/q/html/intro.htm", HelpOpenFailure::Other),
      "Unable to open the file \n\n'/q/html/intro.htm'\n\nThis may be because Quendalrix is not properly "
      "installed.\nTry reinstalling Quendalrix.");
}

TEST(FileNameRules, FilterPairs) {
  EXPECT_EQ(ParseFileFilter("Quendalrix settings (*.qdx) |*.qdx|"),
            (std::vector<FileFilterPair>{{"Quendalrix settings (*.qdx) ", "*.qdx"}}));
  EXPECT_EQ(ParseFileFilter("A|*.a|B|*.b;*.c|"),
            (std::vector<FileFilterPair>{{"A", "*.a"}, {"B", "*.b;*.c"}}));
  EXPECT_EQ(ParseFileFilter("A|*.a|B"), (std::vector<FileFilterPair>{{"A", "*.a"}}));
  EXPECT_EQ(ParseFileFilter("A|*.a"), (std::vector<FileFilterPair>{{"A", "*.a"}}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_TRUE(ParseFileFilter("no pattern").empty());
}

TEST(FileNameRules, DefaultExtension) {
  const std::string folder = std::string("data.d") + kPathSeparator;
  struct Case {
    std::string typed;
    ChosenFileName expected;
  };
  const Case cases[] = {
      {folder + "abc", {folder + "abc.qdx", false}},     {folder + "abc.qdx", {folder + "abc.qdx", false}},
      {folder + "abc.QDX", {folder + "abc.QDX", false}}, {folder + "abc.txt", {folder + "abc.txt", true}},
      {folder + "abc.", {folder + "abc.", true}},        {"abc", {"abc.qdx", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyDefaultExtension(c.typed, "qdx"), c.expected) << c.typed;
  EXPECT_EQ(ExtensionOf(folder + "abc"), "");
  EXPECT_EQ(ExtensionOf(folder + "a.b.rtf"), "rtf");
}

}  // namespace
}  // namespace quendalrix
