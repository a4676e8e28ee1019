#include "core/design/design_results.h"

#include "core/base/number_text.h"

namespace quendalrix {

DesignSideCheck CheckDesignSide(const std::vector<MonteCarloDimension>& dimensions, bool adjust, float target,
                                bool smallest) {
  DesignSideCheck check;
  std::size_t autoCount = 0;
  for (const MonteCarloDimension& dimension : dimensions) {
    if (dimension.IsAuto()) ++autoCount;
    if (!adjust || dimension.IsAuto()) continue;
    if (smallest ? dimension.percentile > target : dimension.percentile < target) {
      check.messages +=
          smallest
              ? "Unachievable: A specified Dimension %ile is already smaller than the target People %ile\r\n"
              : "Unachievable: A specified Dimension %ile is already bigger than the target People %ile\r\n";
      check.valid = false;
      check.unachievable = true;
    }
  }
  const char* size = smallest ? "small" : "large";
  if (dimensions.empty()) {
    check.messages +=
        std::string("Must have more than one ") + size + " dimension to perform " + size + " correlation\r\n";
    check.valid = false;
  }
  if (adjust && autoCount == 0) {
    check.messages +=
        std::string("Cannot target ") + size + " without at least one dimension set to AUTO\r\n";
    check.valid = false;
  }
  if (!adjust && autoCount > 0) {
    check.messages +=
        std::string("Cannot calculate ") + size + " with at least one dimension set to AUTO\r\n";
    check.valid = false;
  }
  return check;
}

std::string DesignPercentileText(double percentile) { return FixedText(percentile, 1, 3); }

double Accommodated(double upper, double lower) {
  const double covered = upper - lower;
  return covered < 0.0 ? 0.0 : covered;
}

std::string AccommodatedText(double upper, double lower) {
  return DesignPercentileText(Accommodated(upper, lower));
}

}  // namespace quendalrix

namespace quendalrix {

std::string MethodText(const MonteCarloResult& result) {
  // Through the locale-independent writer: the window's text and the exports keep a decimal point.
  if (result.mixtureGroups > 0) {
    const std::string method = "exact, mixture of " + std::to_string(result.mixtureGroups) + " groups, ";
    if (result.standardError < 0.0005) return method + "error below 0.001 percentage points";
    return method + "error at most " + FixedText(result.standardError, 3) + " percentage points";
  }
  if (result.method == DesignMethod::Exact) {
    if (result.standardError < 0.0005) return "exact method, error below 0.001 percentage points";
    return "exact method, error at most " + FixedText(result.standardError, 3) + " percentage points";
  }
  return "Monte Carlo, standard error " + FixedText(result.standardError, 3) + " percentage points after " +
         std::to_string(result.sampleCount) + " samples" + (result.settled ? "" : ", not settled");
}

std::string DesignMethodsText(const MonteCarloResult* lower, const MonteCarloResult* upper) {
  std::string text;
  if (lower != nullptr) text = "Lower: " + MethodText(*lower);
  if (upper != nullptr) text += (text.empty() ? "Upper: " : "; Upper: ") + MethodText(*upper);
  return text;
}

}  // namespace quendalrix
