#include "core/base/number_rule.h"

#include <gtest/gtest.h>

namespace quendalrix {
namespace {

TEST(NumberPicture, MinusOnlyWhereNegativeValuesAreAllowed) {
  struct Case {
    const char* text;
    bool withMinus;
    bool withoutMinus;
  };
  const Case cases[] = {
      {"", true, true},     {"-", true, false},      {"-12.5", true, false}, {"12.5", true, true},
      {".", true, true},    {"1.2.3", false, false}, {"--1", false, false},  {"1-", false, false},
      {"+1", false, false}, {"1e5", false, false},   {" 1", false, false},   {"0012.", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsNumberPicture(c.text, true), c.withMinus) << c.text;
    EXPECT_EQ(FitsNumberPicture(c.text, false), c.withoutMinus) << c.text;
  }
}

TEST(NumberRule, LongRangeTextNamesBoundsAndUnits) {
  const NumberRule<long> rule(10000, 1000000, true, "points");
  const NumberCheck check = rule.Check("5000");
  EXPECT_TRUE(check.outOfRange);
  EXPECT_FALSE(check.Valid());
  EXPECT_EQ(rule.ErrorText(check), "Invalid input: value is not in the range 10000 to 1000000 points");
  EXPECT_TRUE(rule.Check("10000").Valid());
  EXPECT_TRUE(rule.Check("1000000").Valid());
  EXPECT_FALSE(rule.Check("1000001").Valid());
}

TEST(NumberRule, ZeroIsReportedBeforeTheRange) {
  const NumberRule<long> rule(5, 1000, false, "");
  const NumberCheck check = rule.Check("0");
  EXPECT_TRUE(check.zero);
  EXPECT_EQ(rule.ErrorText(check), "Invalid input: value cannot equal zero");

  const NumberRule<double> unbounded(0.0, 0.0, false, "mm");
  EXPECT_FALSE(unbounded.RangeChecked());
  EXPECT_EQ(unbounded.ErrorText(unbounded.Check("0.0")), "Invalid input: value cannot equal zero");
  EXPECT_TRUE(unbounded.Check("123456789").Valid());
}

TEST(NumberRule, EmptyOrUnreadableTexts) {
  const NumberRule<double> rule(0.01, 5.0, true, "");
  // An empty text is "missing"; a text that fits the picture but is no number is out of range.
  EXPECT_EQ(rule.ErrorText(rule.Check("")), "Invalid input: value missing");
  EXPECT_EQ(rule.ErrorText(rule.Check(".")), "Invalid input: value is not in the range 0.01 to 5 ");
  EXPECT_EQ(rule.ErrorText(rule.Check("-1")), "Invalid input: value missing");  // no minus allowed

  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c : {Case{"0.01", true}, Case{"5", true}, Case{"5.", true}, Case{".5", true},
                        Case{"0.009", false}, Case{"5.0001", false}}) {
    EXPECT_EQ(rule.Check(c.text).Valid(), c.valid) << c.text;
  }
}

TEST(NumberRule, IntegerFieldsReadTheWholeText) {
  const NumberRule<long> rule(-10, 10, true, "");
  EXPECT_TRUE(rule.Check("-10").Valid());
  EXPECT_TRUE(rule.Check("-0").Valid());
  EXPECT_TRUE(rule.Check("-").outOfRange);
  EXPECT_TRUE(rule.Check("5.5").outOfRange);  // not quietly read as 5
  EXPECT_TRUE(rule.Check("99999999999999999999999").outOfRange);
}

TEST(NumberRule, CustomMessageAndEveryPlaceholderReplaced) {
  const NumberRule<double> rule(1.5, 2.25, true, "in", "From %MIN %UNITS to %MAX %UNITS (%MIN)");
  EXPECT_EQ(rule.ErrorText(rule.Check("3")), "From 1.5 in to 2.25 in (1.5)");
  // A units text holding a placeholder is not replaced again.
  EXPECT_EQ(ReplaceAll("%UNITS %UNITS", "%UNITS", "%UNITS!"), "%UNITS! %UNITS!");
}

TEST(NumberFields, ReadAndWrite) {
  EXPECT_EQ(ReadIntegerField("  42abc"), 42);
  EXPECT_EQ(ReadIntegerField("-7"), -7);
  EXPECT_EQ(ReadIntegerField("abc"), 0);
  EXPECT_EQ(ReadIntegerField(""), 0);
  // Only the first 31 characters count.
  EXPECT_EQ(ReadIntegerField(std::string(30, '0') + "12"), 1);
  EXPECT_DOUBLE_EQ(ReadRealField("0.25x"), 0.25);
  EXPECT_DOUBLE_EQ(ReadRealField("x"), 0.0);
  EXPECT_EQ(FormatRealField(0.1), "0.1");
  EXPECT_EQ(FormatRealField(2.0), "2");
  EXPECT_EQ(FormatRealField(1234567.0), "1.23457e+06");
  EXPECT_EQ(FormatRealField(0.123456789, 3), "0.123");
}

}  // namespace
}  // namespace quendalrix
