#include "core/design/design_results.h"

#include <gtest/gtest.h>

namespace quendalrix {
namespace {

std::vector<MonteCarloDimension> Side(std::vector<float> percentiles) {
  std::vector<MonteCarloDimension> side;
  for (float percentile : percentiles) side.push_back({percentile, nullptr});
  return side;
}

TEST(DesignResults, SideRulesOfTheDesignWindow) {
  struct Case {
    std::vector<float> percentiles;
    bool adjust;
    float target;
    bool smallest;
    bool valid;
    std::string messages;
  };
  const std::vector<Case> cases = {
      {{95.0f}, false, 95.0f, false, true, ""},
      {{95.0f, 90.0f}, false, 95.0f, false, true, ""},
      {{-1.0f, 99.0f}, true, 95.0f, false, true, ""},
      {{-1.0f, 90.0f},
       true,
       95.0f,
       false,
       false,
       "Unachievable: A specified Dimension %ile is already bigger than the target People %ile\r\n"},
      {{-1.0f, 10.0f},
       true,
       5.0f,
       true,
       false,
       "Unachievable: A specified Dimension %ile is already smaller than the target People %ile\r\n"},
      {{},
       false,
       5.0f,
       true,
       false,
       "Must have more than one small dimension to perform small correlation\r\n"},
      {{5.0f}, true, 5.0f, true, false, "Cannot target small without at least one dimension set to AUTO\r\n"},
      {{-1.0f},
       false,
       95.0f,
       false,
       false,
       "Cannot calculate large with at least one dimension set to AUTO\r\n"},
  };
  for (const Case& test : cases) {
    const DesignSideCheck check =
        CheckDesignSide(Side(test.percentiles), test.adjust, test.target, test.smallest);
    EXPECT_EQ(check.valid, test.valid) << test.messages;
    EXPECT_EQ(check.messages, test.messages);
  }
}

TEST(DesignResults, PercentageAccommodatedIsNeverNegative) {
  EXPECT_EQ(DesignPercentileText(95.0), "95.0");
  EXPECT_EQ(DesignPercentileText(7.94), "7.9");
  EXPECT_EQ(AccommodatedText(90.2, 9.8), "80.4");
  EXPECT_EQ(AccommodatedText(9.8, 90.2), "0.0");
}

}  // namespace
}  // namespace quendalrix
