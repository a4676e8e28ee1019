#include "core/settings/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "core/base/engine_error.h"
#include "core/data/population.h"
#include "settings/settings_fixture.h"

namespace quendalrix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string GroupOf(const UserSide& side) {
  return side.population ? side.population->name + " / " + side.population->age : "none";
}

std::size_t CompositeCount(const PeopleData& set) {
  return std::count_if(set.Populations().begin(), set.Populations().end(),
                       [](const auto& p) { return AsComposite(*p) != nullptr; });
}

TEST_F(SettingsTest, FreshSettingsWithoutAFileHoldTheBuiltInFactoryDefaults) {
  // The built-in names, on a data set that holds them and without a factory-defaults file.
  std::filesystem::remove(data.folder.File(kFactoryDefaultsFile));
  data.adults.columns[0].name = "British Male";
  data.adults.columns[1].name = "British Female";
  data.infants.columns[2].name = "British Infant";
  data.Write();
  LoadData();

  auto settings = MakeSettings();

  EXPECT_EQ(GroupOf(settings->SmallestSide(false)), "British Female / 19-65 years");
  EXPECT_EQ(GroupOf(settings->LargestSide(false)), "British Male / 19-65 years");
  EXPECT_EQ(GroupOf(settings->SmallestSide(true)), "British Infant / 3-5 months");
  EXPECT_EQ(GroupOf(settings->LargestSide(true)), "British Infant / 3-5 months");
  struct Expected {
    const UserSide& side;
    int slumped;
    int slumpValue;
    float percentile;
  };
  for (const Expected& e : {Expected{settings->SmallestSide(false), 1, 40, 1.0f},
                            Expected{settings->LargestSide(false), 0, 40, 99.0f},
                            Expected{settings->SmallestSide(true), 1, 10, 1.0f},
                            Expected{settings->LargestSide(true), 0, 10, 99.0f}}) {
    EXPECT_EQ(e.side.slumped, e.slumped);
    EXPECT_EQ(e.side.slumpValue, e.slumpValue);
    EXPECT_EQ(e.side.percentile, e.percentile);
    EXPECT_THAT(e.side.adjustments, ElementsAre(0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
  }
  EXPECT_TRUE(settings->metricUnits);
  EXPECT_EQ(settings->exportOptions.content, 3);
  EXPECT_EQ(settings->exportOptions.format, 4);
  EXPECT_EQ(settings->dataPointsPerSample, 20000u);
  EXPECT_EQ(settings->numberOfSamples, 5);
  EXPECT_EQ(settings->consistency, 0.1f);
  EXPECT_EQ(settings->sampleSizeFactor, 2.0f);
  EXPECT_EQ(settings->sampleRange, 5);
  EXPECT_EQ(settings->illustrationStyle, 0);
  EXPECT_FALSE(settings->IsModified());
  EXPECT_EQ(settings->SettingsFileName(), start.Path() + "default.qdx");
  EXPECT_THAT(frontEnd().messages, IsEmpty()) << "the start-up fallback is silent";
}

TEST_F(SettingsTest, FactoryDefaultsFileChoosesTheGroupsAndFallsBackPerSide) {
  // Infant smallest is not named, so it takes the built-in name, which the data lacks.
  WriteDefaultsFile(
      "# the groups of a reset\n"
      "adult-smallest\tuk female\t\n"
      "\n"
      "adult-largest\tUK Male\t19-65 YEARS\r\n"
      "infant-largest\t US Infant Girls \t0-2 months\n");
  auto settings = MakeSettings();

  EXPECT_EQ(GroupOf(settings->SmallestSide(false)), "UK Female / 19-65 years");
  EXPECT_EQ(GroupOf(settings->LargestSide(false)), "UK Male / 19-65 years");
  EXPECT_EQ(GroupOf(settings->SmallestSide(true)), "none");
  EXPECT_EQ(GroupOf(settings->LargestSide(true)), "US Infant Girls / 0-2 months");
  EXPECT_TRUE(settings->FactoryDefaults().present);
}

TEST_F(SettingsTest, ADamagedFactoryDefaultsFileIsRefusedNamingTheLine) {
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"", "defaults.txt, the file is empty"},
      {"adult-largest\tUK Male\t19-65 years\nadult-smallest UK Female\n",
       "defaults.txt, line 2: not a key and a group separated by a TAB"},
      {"child-smallest\tUK Boys\t8 years\n", "defaults.txt, line 1: unknown key \"child-smallest\""},
      {"adult-largest\tUK Male\nadult-largest\tUK Female\n",
       "defaults.txt, line 2: the key \"adult-largest\" appears twice"},
      {"infant-largest\t\t3 months\n", "defaults.txt, line 1: no group name"},
      {"adult-largest\tUK Male\t19-65 years\textra\n", "defaults.txt, line 1: more than three fields"},
      {"\nadult-largest\tUK Male\t19-65 years\ninfant-smallest\tNo Such Infants\t3-5 months\n",
       "defaults.txt, line 3: the group \"No Such Infants 3-5 months\" is not in the infant data set"},
      // An adult key names an adult group, not an infant one.
      {"adult-smallest\tUS Infant Girls\t0-2 months\n", "is not in the adult data set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteDefaultsFile(c.text);
    try {
      MakeSettings();
      ADD_FAILURE() << "the file was taken";
    } catch (const FatalDataError& error) {
      EXPECT_EQ(error.notice().caption, "QUENDALRIX CANNOT RUN:");
      EXPECT_NE(error.notice().text.find(c.problem), std::string::npos) << error.notice().text;
    }
  }
}

TEST(FactoryDefaultGroupsFile, NamesWithAndWithoutAgeBands) {
  const FactoryDefaultGroups groups = ParseFactoryDefaultGroups(
      "# comment\n"
      "adult-largest\tFirst Men\t20-30 years\n"
      "infant-smallest\tBabies\n");  // no age band: the first of that name
  EXPECT_EQ(groups.problem, "");
  EXPECT_FALSE(groups.named[SlotIndex(SideSlot::AdultSmallest)]);
  ASSERT_TRUE(groups.named[SlotIndex(SideSlot::AdultLargest)]);
  EXPECT_EQ(groups.named[SlotIndex(SideSlot::AdultLargest)]->name, "First Men");
  EXPECT_EQ(groups.named[SlotIndex(SideSlot::AdultLargest)]->age, "20-30 years");
  EXPECT_EQ(groups.named[SlotIndex(SideSlot::AdultLargest)]->line, 2);
  ASSERT_TRUE(groups.named[SlotIndex(SideSlot::InfantSmallest)]);
  EXPECT_EQ(groups.named[SlotIndex(SideSlot::InfantSmallest)]->name, "Babies");
  EXPECT_FALSE(groups.named[SlotIndex(SideSlot::InfantSmallest)]->age);
  EXPECT_FALSE(groups.named[SlotIndex(SideSlot::InfantLargest)]);
}

TEST_F(SettingsTest, SidesFollowTheFixedIndexMap) {
  auto settings = MakeSettings();
  const std::vector<const UserSide*> sides = {&settings->SmallestSide(true), &settings->LargestSide(true),
                                              &settings->LargestSide(false), &settings->SmallestSide(false)};
  EXPECT_EQ(&settings->SideAt(SideSlot::InfantSmallest), sides[kInfantSmallestSide]);
  EXPECT_EQ(&settings->SideAt(SideSlot::InfantLargest), sides[kInfantLargestSide]);
  EXPECT_EQ(&settings->SideAt(SideSlot::AdultLargest), sides[kAdultLargestSide]);
  EXPECT_EQ(&settings->SideAt(SideSlot::AdultSmallest), sides[kAdultSmallestSide]);
  EXPECT_EQ(std::set<const UserSide*>(sides.begin(), sides.end()).size(), 4u);

  EXPECT_EQ(&settings->CurrentSmallest(), sides[kAdultSmallestSide]);
  settings->infantMode = true;
  EXPECT_EQ(&settings->CurrentLargest(), sides[kInfantLargestSide]);
  EXPECT_EQ(&settings->CurrentData(), infants.get());
  EXPECT_TRUE(settings->MonteCarloFor(true).infant);
  EXPECT_FALSE(settings->MonteCarloFor(false).infant);

  EXPECT_FALSE(settings->IsModified());
  settings->SmallestSide(false).percentile = 5.0f;
  EXPECT_FALSE(settings->IsModified()) << "plain access does not mark a change";
  settings->LargestSideForEdit(true).percentile = 95.0f;
  EXPECT_TRUE(settings->IsModified());
}

TEST_F(SettingsTest, SelectDimensionDecidesLengthByTheExactName) {
  auto settings = MakeSettings();
  struct Case {
    const char* name;
    bool isLength;
    const char* record;
  };
  for (const Case& c :
       {Case{"Weight", false, "Weight"}, Case{"weight", true, "Weight"}, Case{"Stature", true, "Stature"}}) {
    settings->SelectDimension(c.name);
    EXPECT_EQ(settings->IsLength(), c.isLength) << c.name;
    EXPECT_EQ(settings->SelectedDimension().name, c.record) << c.name;
    EXPECT_EQ(settings->DimensionName(), c.name);
  }
  // The current data set decides which record is found.
  settings->infantMode = true;
  settings->SelectDimension("Recumbent length");
  EXPECT_EQ(&settings->SelectedDimension(), &infants->FindDimension("Recumbent length"));
}

TEST_F(SettingsTest, ReadingTheSelectedDimensionWithoutOneRaisesTheError) {
  auto settings = MakeSettings();
  const auto expectUnselected = [&](const std::function<void()>& read) {
    try {
      read();
      ADD_FAILURE() << "no error raised";
    } catch (const EngineError& error) {
      EXPECT_STREQ(error.what(), "Unselected dimension accessed");
    }
  };
  expectUnselected([&] { settings->SelectedDimension(); });
  settings->SelectDimension("Stature");
  settings->ClearSelection();
  EXPECT_FALSE(settings->DimensionName());
  EXPECT_FALSE(settings->IsLength());
  expectUnselected([&] { settings->SlumpApplies(); });
  expectUnselected([&] { settings->ClothingItemLabel(0); });
}

TEST_F(SettingsTest, ClothingQuestionsAnswerForTheCurrentDimension) {
  auto settings = MakeSettings();
  settings->SelectDimension("Hand breadth");
  EXPECT_EQ(settings->ClothingItemLabel(4), "Gloves  (2 x)");
  EXPECT_TRUE(settings->ClothingApplies(4));
  EXPECT_FALSE(settings->ClothingApplies(0));
  EXPECT_EQ(settings->ClothingMultiplier(4), 2.0f);
  EXPECT_FALSE(settings->NoAdjustment());
  EXPECT_FALSE(settings->SlumpApplies());

  settings->SelectDimension("Sitting height");
  EXPECT_TRUE(settings->SlumpApplies());
  EXPECT_EQ(settings->ClothingItemLabel(0), "Headwear  (1 x)");
  settings->SelectDimension("Weight");
  EXPECT_TRUE(settings->NoAdjustment());

  settings->infantMode = true;
  settings->SelectDimension("Recumbent length");
  EXPECT_EQ(settings->ClothingItemName(1), "Bootees");
}

TEST_F(SettingsTest, ClothingLabelWritesTheMultiplierWithThreeSignificantDigits) {
  data.adults.dimensions[0].adjustments = {"1.25", "0.3333", "10", "1.5", "2.0"};
  data.Write();
  LoadData();
  auto settings = MakeSettings();
  settings->SelectDimension("Stature");
  EXPECT_EQ(settings->ClothingItemLabel(0), "Headwear  (1.25 x)");
  EXPECT_EQ(settings->ClothingItemLabel(1), "Shoes  (0.333 x)");
  EXPECT_EQ(settings->ClothingItemLabel(2), "Thin clothing  (10 x)");
  EXPECT_EQ(settings->ClothingItemLabel(4), "Gloves  (2 x)");
}

TEST_F(SettingsTest, FactoryResetKeepsOrClearsComposites) {
  auto settings = MakeSettings();
  MultiplePopulation& adultMix = AddComposite(false, "Mixed staff", {{"UK Male", 50}, {"UK Female", 50}});
  AddComposite(true, "Baby mix", {{"US Infant Boys", 50}, {"US Infant Girls", 50}});
  settings->SmallestSide(false).population = &adultMix;
  settings->SmallestSide(false).adjustments[1] = 25.0f;
  settings->metricUnits = false;
  settings->exportOptions.format = 0x22;
  settings->numberOfSamples = 50;
  settings->MonteCarloFor(false).smallestCount = 2;
  const int reevaluationsBefore = exportReevaluations;

  settings->ResetToFactoryDefaults(false);
  EXPECT_EQ(CompositeCount(*adults), 1u);
  EXPECT_EQ(CompositeCount(*infants), 1u);
  EXPECT_EQ(GroupOf(settings->SmallestSide(false)), "UK Female / 19-65 years");
  EXPECT_EQ(settings->SmallestSide(false).adjustments[1], 0.0f);
  EXPECT_TRUE(settings->metricUnits);
  EXPECT_EQ(settings->exportOptions, ExportOptions{});
  EXPECT_EQ(settings->numberOfSamples, 5);
  EXPECT_EQ(settings->MonteCarloFor(false).smallestCount, 0);
  EXPECT_EQ(exportReevaluations, reevaluationsBefore + 1);

  settings->ResetToFactoryDefaults(true);
  EXPECT_EQ(CompositeCount(*adults), 0u);
  EXPECT_EQ(CompositeCount(*infants), 0u);
  EXPECT_EQ(adults->Populations().size(), 3u);
  EXPECT_EQ(infants->Populations().size(), 3u);
}

TEST_F(SettingsTest, FactoryResetNeverLeavesASideOnADestroyedComposite) {
  // A composite named like a built-in default group, on a data set without that group.
  std::filesystem::remove(data.folder.File(kFactoryDefaultsFile));
  auto settings = MakeSettings();
  AddComposite(false, "British Female", {{"UK Female", 100}});

  settings->ResetToFactoryDefaults(false);
  EXPECT_EQ(GroupOf(settings->SmallestSide(false)), "British Female / ");
  settings->ResetToFactoryDefaults(true);
  EXPECT_EQ(settings->SmallestSide(false).population, nullptr);
}

TEST_F(SettingsTest, PoorDisplayForcesLineDrawings) {
  auto settings = MakeSettings("", true);
  EXPECT_EQ(settings->illustrationStyle, kLineDrawings);
  settings->illustrationStyle = kColourIllustrations;
  settings->ResetToFactoryDefaults(false);
  EXPECT_EQ(settings->illustrationStyle, kLineDrawings);

  auto normal = MakeSettings("", false);
  normal->illustrationStyle = kMaleLineDrawings;
  normal->ResetToFactoryDefaults(false);
  EXPECT_EQ(normal->illustrationStyle, kMaleLineDrawings) << "a reset keeps the style on a good display";
}

TEST_F(SettingsTest, NoteSettingsFolderKeepsTheFolderOfThePath) {
  auto settings = MakeSettings();
  EXPECT_EQ(settings->SettingsFolder(), start.Path());
  const std::string folder = std::string("some") + kPathSeparator + "where" + kPathSeparator;
  settings->NoteSettingsFolder(folder + "mine.qdx");
  EXPECT_EQ(settings->SettingsFolder(), folder);
  settings->NoteSettingsFolder("mine.qdx");
  EXPECT_EQ(settings->SettingsFolder(), "");
}

TEST(MonteCarloSettingsTest, ResetKeepsTheNamesButNoneCount) {
  MonteCarloSettings record(false);
  record.smallestCount = 2;
  record.largestCount = 1;
  record.dimensionNames[kSmallestRow][0] = "Stature";
  record.dimensionPercentiles[kSmallestRow][0] = 5.0f;
  record.adjustAuto = false;
  record.targetFrom = 90.0f;
  record.largestGroupName = "UK Male";
  record.smallestPercentile = 5.0f;

  record.Reset();
  EXPECT_EQ(record.smallestCount, 0);
  EXPECT_EQ(record.largestCount, 0);
  EXPECT_EQ(record.dimensionNames[kSmallestRow][0], "Stature");
  for (const auto& row : record.dimensionPercentiles) EXPECT_THAT(row, ::testing::Each(-1.0f));
  EXPECT_TRUE(record.adjustAuto);
  EXPECT_EQ(record.targetFrom, -1.0f);
  EXPECT_EQ(record.targetTo, -1.0f);
  EXPECT_EQ(record.largestGroupName, "");
  EXPECT_EQ(record.smallestPercentile, 0.0f);
}

TEST_F(SettingsTest, SidesChangedComparesWithTheSnapshotOfItsOwnDataSet) {
  auto settings = MakeSettings();
  MonteCarloSettings& adult = settings->MonteCarloFor(false);
  MonteCarloSettings& infant = settings->MonteCarloFor(true);
  adult.TakeSnapshot(*settings);
  infant.TakeSnapshot(*settings);
  EXPECT_EQ(adult.largestGroupName, "UK Male");
  EXPECT_EQ(infant.smallestGroupName, "US Infants");
  EXPECT_EQ(adult.smallestPercentile, 1.0f);
  EXPECT_FALSE(adult.SidesChanged(*settings));

  const struct {
    const char* what;
    std::function<void()> change;
    bool adultChanged;
    bool infantChanged;
  } cases[] = {
      {"adult largest percentile", [&] { settings->LargestSide(false).percentile = 95.0f; }, true, false},
      {"adult smallest group",
       [&] { settings->SmallestSide(false).population = &Group(false, "UK Boys", "8 years"); }, true, false},
      {"infant smallest to none", [&] { settings->SmallestSide(true).population = nullptr; }, false, true},
      {"adjustments do not count", [&] { settings->LargestSide(true).adjustments[0] = 10.0f; }, false, false},
  };
  for (const auto& c : cases) {
    adult.TakeSnapshot(*settings);
    infant.TakeSnapshot(*settings);
    c.change();
    EXPECT_EQ(adult.SidesChanged(*settings), c.adultChanged) << c.what;
    EXPECT_EQ(infant.SidesChanged(*settings), c.infantChanged) << c.what;
  }
}

TEST_F(SettingsTest, DesignParametersCarryEachFieldToItsOwnPlace) {
  auto settings = MakeSettings();
  settings->dataPointsPerSample = 1234;
  settings->numberOfSamples = 7;
  settings->consistency = 0.25f;
  settings->sampleSizeFactor = 3.5f;
  settings->sampleRange = 4;
  const MonteCarloParameters parameters = settings->DesignParameters();
  EXPECT_EQ(parameters.dataPointsPerSample, 1234u);
  EXPECT_EQ(parameters.numberOfSamples, 7);
  EXPECT_EQ(parameters.consistency, 0.25f);
  EXPECT_EQ(parameters.sampleSizeFactor, 3.5f);
  EXPECT_EQ(parameters.sampleRange, 4);
}

}  // namespace
}  // namespace quendalrix::testing
