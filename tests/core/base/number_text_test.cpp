#include "core/base/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "comma_locale.h"
#include "core/base/number_rule.h"
#include "core/data/measurement_format.h"
#include "core/design/design_results.h"
#include "core/design/limit_effects.h"
#include "core/settings/clothing_input.h"
#include "core/study/dimension_results.h"

namespace quendalrix::testing {
namespace {

TEST(NumberText, FixedAndGeneralFormsAreThoseOfPrintfInTheCLocale) {
  struct Case {
    std::string written;
    const char* expected;
  };
  for (const Case& c :
       {Case{FixedText(2.25, 1), "2.2"}, Case{FixedText(-0.04, 1), "-0.0"},
        Case{FixedText(91.66, 1, 5), " 91.7"}, Case{FixedText(1234.5, 1, 3), "1234.5"},
        Case{FixedText(7, 0), "7"}, Case{GeneralText(100.0 / 3.0), "33.3333"}, Case{GeneralText(2.5), "2.5"},
        Case{GeneralText(1e-7), "1e-07"}, Case{GeneralText(1234567.0), "1.23457e+06"}}) {
    EXPECT_EQ(c.written, c.expected);
  }
}

// The GUI toolkit hands the user's locale to the C library; a German user's must not turn the figures
// of windows, export files and the clipboard into "60,0".
TEST(NumberText, FiguresKeepTheDecimalPointInACommaDecimalLocale) {
  CommaDecimalLocale comma;
  ASSERT_TRUE(comma.Active()) << comma.Problem();
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the locale in use does not write decimal commas";

  MonteCarloResult sampled;
  sampled.method = DesignMethod::MonteCarlo;
  sampled.standardError = 0.0814;
  sampled.sampleCount = 120;
  struct Case {
    const char* what;
    std::string written;
    const char* expected;
  };
  for (const Case& c : {
           Case{"a length in inches", FormatMeasurement(1524.0f, false, true), "60.0"},
           Case{"a percentile", FormatPercentile(97.5f), "97.5"},
           Case{"a small percentile", FormatPercentile(0.001f), "0.001"},
           Case{"a design percentile", DesignPercentileText(91.66), "91.7"},
           Case{"an optional value after switching units", ConvertOptionalValueText("51", true, false),
                "2.0"},
           Case{"a slump list entry in inches", SlumpListEntries(false).at(1), "0.1"},
           Case{"a number field", FormatRealField(0.25, 6), "0.25"},
           Case{"fixed", FixedText(3.14159, 2), "3.14"},
           Case{"general", GeneralText(0.1), "0.1"},
           Case{"a design method's error", MethodText(sampled),
                "Monte Carlo, standard error 0.081 percentage "
                "points after 120 samples"},
           Case{"a limit's figures", LimitEffectLine({.name = "Stature", .percentile = 97.5f, .excludedAlone = 2.5, .gainIfRemoved = 1.26, .binding = true}),
                "Stature 97.5th: 2.5 % excluded alone, +1.3 % if removed (binding)"},
       }) {
    EXPECT_EQ(c.written, c.expected) << c.what;
  }
}

// The shortest round-trip text and the reader are our own (the WebAssembly library has neither for
// reals); they must write and read exactly as the standard library of the desktop build does.
template <typename Real>
std::string StandardShortest(Real value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

TEST(NumberText, ShortestTextIsThatOfToChars) {
  // The form changes where the exponent form becomes shorter; an integer-valued float prints its exact
  // digits in the fixed form.
  for (const double value : {0.0, -0.0, 0.1, 97.5, 123456.0, 1e6, 1234567.0, 1e-5, 0.0001, 1e21, 5e-324,
                             1.0 / 3.0, 1e16, 12345678901234567.0, -2567268728832.0}) {
    EXPECT_EQ(ShortestText(value), StandardShortest(value)) << value;
    EXPECT_EQ(ShortestText(static_cast<float>(value)), StandardShortest(static_cast<float>(value))) << value;
  }
  std::mt19937_64 random(31);
  for (int i = 0; i < 20000; ++i) {
    double value = 0.0;
    const std::uint64_t bits = random();
    if (i % 2 == 0) {
      std::memcpy(&value, &bits, sizeof value);  // any double at all
    } else {
      value = static_cast<double>(bits % 10000000) / std::pow(10.0, static_cast<int>(random() % 12));
    }
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(ShortestText(value), StandardShortest(value));
    const float single = static_cast<float>(value);
    if (std::isfinite(single)) {
      ASSERT_EQ(ShortestText(single), StandardShortest(single));
    }
  }
}

TEST(NumberText, ReadRealReadsAsFromChars) {
  for (const char* text :
       {"1.5", "-2.25e3", "12abc", ".5",  "5.",    "1e5",    "1e",     "+1",    "-",     "",
        " 1",  "inf",     "-inf",  "nan", "1e400", "-1e400", "1e-400", "0x1p3", "0.000", "3.4028236e38"}) {
    for (const bool fixed : {false, true}) {
      const char* last = text + std::strlen(text);
      double expected = 7.0;
      double actual = 7.0;
      const auto standard = std::from_chars(text, last, expected,
                                            fixed ? std::chars_format::fixed : std::chars_format::general);
      const RealRead ours = ReadReal(text, last, actual, fixed ? RealForm::Fixed : RealForm::Any);
      EXPECT_EQ(ours.error, standard.ec) << text;
      EXPECT_EQ(ours.end - text, standard.ptr - text) << text;
      if (!std::isnan(expected)) {
        EXPECT_EQ(actual, expected) << text;
      }
      float expectedSingle = 7.0f;
      float actualSingle = 7.0f;
      const auto single = std::from_chars(text, last, expectedSingle);
      const RealRead oursSingle = ReadReal(text, last, actualSingle);
      EXPECT_EQ(oursSingle.error, single.ec) << text;
      if (!std::isnan(expectedSingle)) {
        EXPECT_EQ(actualSingle, expectedSingle) << text;
      }
    }
  }
}

}  // namespace
}  // namespace quendalrix::testing
