#include "core/data/measurement_format.h"

#include <gtest/gtest.h>

#include "core/data/number_input.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

TEST(MeasurementFormat, FormatPercentileUsesTheDecimalsTheValueNeeds) {
  const std::vector<std::pair<float, const char*>> cases = {
      {0.001f, "0.001"}, {0.01f, "0.01"},     {0.1f, "0.1"},     {0.5f, "0.5"},
      {2.5f, "2.5"},     {50.0f, "50"},       {99.0f, "99"},     {97.5f, "97.5"},
      {99.99f, "99.99"}, {99.999f, "99.999"}, {33.25f, "33.25"}, {1.0f, "1"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatPercentile(value), text) << text;
}

TEST(MeasurementFormat, FoundPercentilesAreClippedAndSnapped) {
  testing::DataFixture fixture;
  EXPECT_EQ(FormatFoundPercentile(0.0f), "<0.01");
  EXPECT_EQ(FormatFoundPercentile(0.005f), "<0.01");
  EXPECT_EQ(FormatFoundPercentile(100.0f), ">99.99");
  EXPECT_EQ(FormatFoundPercentile(3.0f), "5");
  EXPECT_EQ(FormatFoundPercentile(97.5f), "97.5");
}

TEST(MeasurementFormat, ConvertUnits) {
  struct Case {
    float value;
    bool length, toImperial;
    float expected;
  };
  const std::vector<Case> cases = {
      {1000.0f, true, true, 39.4f}, {-1000.0f, true, true, -39.4f}, {39.4f, true, false, 1001.0f},
      {70.0f, false, true, 154.0f}, {154.0f, false, false, 70.0f},  {0.0f, true, true, 0.0f},
      {12.7f, true, true, 0.5f},    {-70.0f, false, true, -154.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ConvertUnits(c.value, c.length, c.toImperial), c.expected)
        << c.value << (c.length ? " length" : " mass") << (c.toImperial ? " to imperial" : " to metric");
  }
}

TEST(MeasurementFormat, FormatMeasurementAndUnits) {
  EXPECT_EQ(FormatMeasurement(1740.4f, true, true), "1740");
  EXPECT_EQ(FormatMeasurement(1740.5f, true, true), "1741");
  EXPECT_EQ(FormatMeasurement(1000.0f, false, true), "39.4");
  EXPECT_EQ(FormatMeasurement(70.0f, false, false), "154");
  EXPECT_EQ(FormatMeasurement(70.6f, true, false), "71");
  EXPECT_EQ(FormatMeasurement(-3.6f, true, true), "-4");
  EXPECT_EQ(FormatMeasurement(-0.3f, true, true), "0");
  // Beyond the range of an int (a conversion to int would be undefined).
  EXPECT_EQ(FormatMeasurement(3e9f, true, true), "3000000000");
  EXPECT_EQ(FormatMeasurement(-3e9f, true, false), "-3000000000");
  EXPECT_STREQ(UnitName(true, true), "mm");
  EXPECT_STREQ(UnitName(true, false), "Kg");
  EXPECT_STREQ(UnitName(false, true), "in");
  EXPECT_STREQ(UnitName(false, false), "lbs");
}

TEST(MeasurementFormat, OrdinalSuffix) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1", "1st"},   {"2", "2nd"},   {"3", "3rd"},   {"4", "4th"},       {"11", "11th"},     {"12", "12th"},
      {"13", "13th"}, {"21", "21st"}, {"22", "22nd"}, {"97.5", "97.5th"}, {"99.1", "99.1st"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(OrdinalSuffix(text), expected) << text;
}

TEST(NumberInput, FieldChecks) {
  struct Case {
    const char* text;
    bool digits, signedInteger, decimal, signedDecimal;
  };
  const std::vector<Case> cases = {
      {"", true, true, true, true},          {"123", true, true, true, true},
      {"-12", false, true, false, true},     {"+7", false, true, false, true},
      {"1-2", false, false, false, false},   {"--1", false, false, false, false},
      {"1.5", false, false, true, true},     {"-.5", false, false, false, true},
      {"1.2.3", false, false, false, false}, {"a1", false, false, false, false},
      {"1.5a", false, false, false, false},  {"+", false, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDigitsOnly(c.text), c.digits) << c.text;
    EXPECT_EQ(IsSignedInteger(c.text), c.signedInteger) << c.text;
    EXPECT_EQ(IsDecimal(c.text), c.decimal) << c.text;
    EXPECT_EQ(IsSignedDecimal(c.text), c.signedDecimal) << c.text;
  }
}

TEST(NumberInput, PercentileLists) {
  EXPECT_EQ(SmallPercentileList().size(), 9u);
  EXPECT_EQ(FullPercentileList().size(), 17u);
  EXPECT_EQ(FullPercentileList()[9], "90");
  EXPECT_EQ(FullPercentileList().back(), "99.99");
  EXPECT_EQ(LargePercentileList().front(), "50");
}

TEST(NumberInput, PercentileComboCheck) {
  using Action = PercentileComboCheck::Action;
  struct Case {
    const char* text;
    float last;
    Action action;
    const char* replacement;
  };
  const std::vector<Case> cases = {
      {"97.5", 5.0f, Action::Accept, ""},          {"97.5x", 5.0f, Action::ReplaceText, "97.5"},
      {"5..2", 5.0f, Action::ReplaceText, "5"},    {"0.0001", 95.0f, Action::ReplaceText, "95"},
      {"100", 0.0f, Action::SelectFirstEntry, ""}, {"", 2.5f, Action::ReplaceText, "2.5"},
      {"99.999", 5.0f, Action::Accept, ""},        {"0.001", 5.0f, Action::Accept, ""},
      {"5 ", 1.0f, Action::ReplaceText, "5"},      {"abc", 0.0f, Action::SelectFirstEntry, ""},
  };
  for (const Case& c : cases) {
    const PercentileComboCheck check = CheckPercentileComboText(c.text, c.last);
    EXPECT_EQ(check.action, c.action) << c.text;
    EXPECT_EQ(check.text, c.replacement) << c.text;
  }
}

// A typed percentile is used as it stands or refused with the message that says what is allowed.
TEST(NumberInput, TypedPercentileProblem) {
  const std::string range = "Invalid input: value is not in the range 0.001 to 99.999";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"97.5", ""},
      {"0.001", ""},
      {"99.999", ""},
      {" 50 ", ""},
      {"100", range},
      {"150", range},
      {"0", range},
      {"0.0001", range},
      {"abc", range},
      {"97.5x", range},
      {"5..2", range},
      {"-5", range},
      {".", range},
      {"nan", range},
      {"", "Invalid input: value missing"},
      {" ", "Invalid input: value missing"},
  };
  for (const auto& [text, problem] : cases) EXPECT_EQ(TypedPercentileProblem(text), problem) << text;
}

}  // namespace
}  // namespace quendalrix
