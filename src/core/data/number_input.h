#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendalrix {

// Checks of the text of number fields while it is typed; each accepts the empty text.
bool IsDigitsOnly(std::string_view text);
bool IsSignedInteger(std::string_view text);
// Digits with at most one ".".
bool IsDecimal(std::string_view text);
bool IsSignedDecimal(std::string_view text);
// Digits up to at most one ".", and after it anything but a second ".": the looser rule of the boxes
// whose value is read with a conversion that stops at the first stray character.
bool IsPointNumber(std::string_view text);
// The text without one leading "+" or "-".
std::string_view WithoutSign(std::string_view text);

// What may be typed as the measurement: up to 4 digits in metric units or for "Weight"; up to 5 characters
// with one decimal point for a length in inches.
// Infant masses may be typed to a tenth, as they are shown.
bool IsValidMeasurementText(std::string_view text, bool metric, bool isLength, bool infant = false);

// The percentiles offered in the lists of percentile combo boxes.
const std::vector<std::string>& SmallPercentileList();
const std::vector<std::string>& FullPercentileList();
const std::vector<std::string>& LargePercentileList();

// The lowest and highest percentile a user may ask for.
inline constexpr double kLowestPercentile = 0.001;
inline constexpr double kHighestPercentile = 99.999;

// What a percentile combo box does after its text was edited or an entry picked.
struct PercentileComboCheck {
  enum class Action {
    Accept,            // the text stands
    ReplaceText,       // put `text` in the edit field, caret and selection where they were
    SelectFirstEntry,  // select the first entry of the list
  };
  Action action = Action::Accept;
  std::string text;
};

// lastAccepted is the percentile accepted before, 0 when there is none.
PercentileComboCheck CheckPercentileComboText(std::string_view text, float lastAccepted);

// Why a typed percentile cannot be used as it stands, empty when it can: the whole text (blanks around
// it aside) must be a number from kLowestPercentile to kHighestPercentile. The answer is the number
// fields' range message, or their missing-value message for an empty text.
std::string TypedPercentileProblem(std::string_view text);

}  // namespace quendalrix
