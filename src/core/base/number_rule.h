#pragma once

#include <string>
#include <string_view>

namespace quendalrix {

// The keystroke picture of number fields: an optional minus sign (only when negative values are allowed),
// digits, an optional decimal point, digits. Every part is optional, so each prefix of a fitting text
// fits too and the same test serves single keystrokes and complete texts.
bool FitsNumberPicture(std::string_view text, bool allowMinus);

// The outcome of the validity test of a complete text.
struct NumberCheck {
  bool outOfRange = false;  // not a number, or outside the bounds
  bool zero = false;        // 0 where 0 is not allowed
  bool fitsPicture = true;  // false for an empty text or one the picture refuses
  bool Valid() const { return fitsPicture && !outOfRange && !zero; }
};

// The range rule behind a number field, for long or double values. The bounds are checked only when the
// lower one lies below the upper one.
template <typename T>
class NumberRule {
 public:
  // customMessage replaces both standard range texts when it is not empty.
  NumberRule(T lower, T upper, bool zeroAllowed, std::string units, std::string customMessage = {});

  NumberCheck Check(std::string_view text) const;
  // The text that reports a failed check; every %MIN, %MAX and %UNITS is filled in.
  std::string ErrorText(const NumberCheck& check) const;

  bool AllowsMinus() const { return lower_ < 0; }
  bool RangeChecked() const { return lower_ < upper_; }
  T Lower() const { return lower_; }
  T Upper() const { return upper_; }

 private:
  T lower_;
  T upper_;
  bool zeroAllowed_;
  std::string units_;
  std::string customMessage_;
};

extern template class NumberRule<long>;
extern template class NumberRule<double>;

inline constexpr const char* kValueZeroText = "Invalid input: value cannot equal zero";
inline constexpr const char* kValueRangeText = "Invalid input: value is not in the range %MIN to %MAX %UNITS";
inline constexpr const char* kValueMissingText = "Invalid input: value missing";

// Replaces every occurrence of placeholder in text.
std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value);

// The number held by an integer or real field: its first 31 characters read as a number (leading blanks
// and a sign allowed), 0 when they hold none.
long ReadIntegerField(std::string_view text);
double ReadRealField(std::string_view text);
// A real as a real field shows it: the general format with the given significant digits, so 0.1 shows
// as 0.1 and 2.0 as 2.
std::string FormatRealField(double value, int precision = 6);

}  // namespace quendalrix
