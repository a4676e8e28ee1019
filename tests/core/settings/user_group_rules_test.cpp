#include "core/settings/user_group_rules.h"

#include <gtest/gtest.h>

#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/settings/settings.h"
#include "settings/settings_fixture.h"

namespace quendalrix {
namespace {

using testing::SettingsTest;

ConstituentRows Rows(const std::vector<ConstituentRow>& given) {
  ConstituentRows rows;
  for (std::size_t i = 0; i < given.size(); ++i) rows[i] = given[i];
  return rows;
}

TEST(ProportionValue, ReadsTheLeadingInteger) {
  const std::vector<std::pair<const char*, int>> cases = {{"", 0},   {"40", 40},  {" 7", 7},  {"-10", -10},
                                                          {"+5", 5}, {"12a", 12}, {"a12", 0}, {"-", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ProportionValue(text), value) << text;
}

TEST(CheckRows, CompletesTheLastRowToAHundred) {
  RowCheck check = CheckRows(Rows({{"A", "1", "60"}, {"B", "1", ""}}), false);
  EXPECT_FALSE(check.duplicate);
  EXPECT_EQ(check.countedRows, 2);
  EXPECT_EQ(check.lastCounted, 1);
  EXPECT_EQ(check.completion, 40);

  check = CheckRows(Rows({{"A", "1", "50"}, {"B", "1", "30"}}), false);
  EXPECT_EQ(check.completion, 50);
  // Too much is taken off the last row.
  check = CheckRows(Rows({{"A", "1", "80"}, {"B", "1", "30"}}), false);
  EXPECT_EQ(check.completion, 20);
}

TEST(CheckRows, LeavesRowsAloneWhenNothingIsToComplete) {
  struct Case {
    const char* what;
    std::vector<ConstituentRow> rows;
    bool loading;
  };
  const std::vector<Case> cases = {
      {"loading", {{"A", "1", "60"}, {"B", "1", ""}}, true},
      {"sum is 100", {{"A", "1", "60"}, {"B", "1", "40"}}, false},
      {"only row 0", {{"A", "1", "60"}}, false},
      {"no rows", {}, false},
      {"duplicate", {{"A", "1", "60"}, {"A", "1", ""}}, false},
  };
  for (const Case& c : cases) EXPECT_FALSE(CheckRows(Rows(c.rows), c.loading).completion) << c.what;
}

TEST(CheckRows, SkipsEmptyRowsAndStopsAtADuplicate) {
  RowCheck check = CheckRows(Rows({{"A", "1", "30"}, {"", "", ""}, {"B", "1", "20"}}), false);
  EXPECT_EQ(check.countedRows, 2);
  EXPECT_EQ(check.lastCounted, 2);
  EXPECT_EQ(check.completion, 70);

  check = CheckRows(Rows({{"A", "1", "30"}, {"B", "1", "20"}, {"A", "1", "10"}, {"C", "1", "5"}}), false);
  EXPECT_TRUE(check.duplicate);
  EXPECT_EQ(check.countedRows, 2);
  EXPECT_EQ(check.sum, 50);
}

TEST(SaveAllowed, NeedsTwoDistinctRowsSummingToAHundred) {
  struct Case {
    const char* what;
    std::vector<ConstituentRow> rows;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"two rows", {{"A", "1", "60"}, {"B", "1", "40"}}, true},
      {"same group, other age", {{"A", "1", "60"}, {"A", "2", "40"}}, true},
      {"same group and age", {{"A", "1", "60"}, {"A", "1", "40"}}, false},
      {"one row of 100", {{"A", "1", "100"}}, false},
      {"sum below 100", {{"A", "1", "60"}, {"B", "1", "30"}}, false},
      {"negative share", {{"A", "1", "60"}, {"B", "1", "50"}, {"C", "1", "-10"}}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveAllowed(Rows(c.rows)), c.allowed) << c.what;
}

class UserGroupRulesTest : public SettingsTest {};

TEST_F(UserGroupRulesTest, NewNamesMustBeFreshAndNotEmpty) {
  AddComposite(false, "Shoppers", {{"UK Male", 50}, {"UK Female", 50}});
  const auto& list = adults->Populations();
  EXPECT_EQ(NewGroupNameProblem("", list), kEmptyGroupNameMessage);
  EXPECT_EQ(NewGroupNameProblem("UK Male", list), kGroupNameTakenMessage);
  EXPECT_EQ(NewGroupNameProblem("Shoppers", list), kGroupNameTakenMessage);
  // Exact comparison: another spelling is a new name.
  EXPECT_EQ(NewGroupNameProblem("uk male", list), std::nullopt);
  EXPECT_EQ(NewGroupNameProblem("Drivers", list), std::nullopt);
}

TEST_F(UserGroupRulesTest, DefaultDescriptionFollowsTheGroupsKind) {
  EXPECT_EQ(DefaultTableDescription(AddComposite(false, "Men", {{"UK Male", 100}})), "Male Adults");
  EXPECT_EQ(DefaultTableDescription(AddComposite(false, "Women", {{"UK Female", 100}})), "Female Adults");
  EXPECT_EQ(DefaultTableDescription(AddComposite(false, "Mixed", {{"UK Male", 50}, {"UK Female", 50}})),
            "Mixed Adults");
  EXPECT_EQ(DefaultTableDescription(AddComposite(false, "Lads", {{"UK Boys", 100}})), "Child average");
  EXPECT_EQ(
      DefaultTableDescription(AddComposite(true, "Babies", {{"US Infants", 60}, {"US Infant Boys", 40}})),
      "Infants 3-5 months");
}

TEST_F(UserGroupRulesTest, InfantDescriptionTakesTheFirstAgeUpToItsSpace) {
  data.infants.columns[2].age = "6 months";
  data.Write();
  LoadData();
  MultiplePopulation& babies = AddComposite(true, "Babies", {{"US Infants", 100}});
  EXPECT_EQ(DefaultTableDescription(babies), "Infants 6 months");
}

TEST_F(UserGroupRulesTest, ChoicesCountTheTablesNamesAndMarkBadTables) {
  WriteBinaryFile(data.folder.File(kCorrelationListFile),
                  "Male Adults\tmale.cor\nBroken\tmissing.cor\nFemale Adults\tfemale.cor\n");
  WriteBinaryFile(data.folder.File("male.cor"),
                  "\tA\tB\tC\nA\t1\t0.5\t0.2\nB\t0.5\t1\t0.1\nC\t0.2\t0.1\t1\n");
  WriteBinaryFile(data.folder.File("female.cor"), "\tA\tB\nA\t1\t0.5\nB\t0.5\t1\n");
  ReleaseCorrelationTableList();
  const std::vector<CorrelationChoice> choices = ListCorrelationChoices(data.folder.Path());
  ReleaseCorrelationTableList();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].text, "Male Adults (3)");
  EXPECT_EQ(choices[1].text, "Broken (error)");
  EXPECT_EQ(choices[1].fileName, "missing.cor");
  EXPECT_EQ(choices[2].text, "Female Adults (2)");
}

TEST_F(UserGroupRulesTest, DeletingAGroupMovesItsSidesToTheirDefaults) {
  auto settings = MakeSettings();
  MultiplePopulation& shoppers = AddComposite(false, "Shoppers", {{"UK Male", 50}, {"UK Female", 50}});
  settings->SmallestSide(false).population = &shoppers;
  settings->LargestSide(false).population = &shoppers;
  Population* infantGroup = settings->LargestSide(true).population;
  settings->DeleteComposite(false, shoppers);
  EXPECT_EQ(settings->SmallestSide(false).population, &Group(false, "UK Female", "19-65 years"));
  EXPECT_EQ(settings->LargestSide(false).population, &Group(false, "UK Male", "19-65 years"));
  EXPECT_EQ(settings->LargestSide(true).population, infantGroup);
  EXPECT_TRUE(settings->IsModified());
  for (const auto& p : adults->Populations()) EXPECT_NE(p->name, "Shoppers");
}

TEST_F(UserGroupRulesTest, RedefiningKeepsTheSameObject) {
  MultiplePopulation& group = AddComposite(false, "Lads", {{"UK Boys", 100}});
  ASSERT_TRUE(group.isChild);
  group.RemoveConstituents();
  EXPECT_TRUE(group.Constituents().empty());
  EXPECT_FALSE(group.isChild);
  group.AddConstituent("UK Female", "19-65 years", 100);
  EXPECT_EQ(group.sexCode, kSexFemale);
}

}  // namespace
}  // namespace quendalrix
