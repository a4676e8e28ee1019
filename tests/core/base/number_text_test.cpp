#include "core/base/number_text.h"

#include <gtest/gtest.h>

#include <cstdio>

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
           Case{"a limit's figures", LimitEffectLine({"Stature", 97.5f, 2.5, 1.26, true}),
                "Stature 97.5th: 2.5 % excluded alone, +1.3 % if removed (binding)"},
       }) {
    EXPECT_EQ(c.written, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace quendalrix::testing
