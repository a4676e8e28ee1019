#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace quendalrix {

// A real with the x86 extended format's 64-bit significand, each operation rounded to it to nearest,
// ties to even, as the x87 unit rounds a long double. The matrix products and the Monte Carlo sums work
// in that precision; where long double is another format (WebAssembly's is 113 bits, in software), they
// use this type, so that their figures have the same bits in every build. The exponent is not bounded
// (the engine's values stay far from the format's limits); infinities and NaN are carried as a double.
class SoftExtended {
 public:
  SoftExtended() = default;
  SoftExtended(double value) { FromDouble(value); }  // NOLINT: converts as a long double does
  template <typename Integer, std::enable_if_t<std::is_integral_v<Integer>, int> = 0>
  SoftExtended(Integer value) {  // NOLINT
    // Every integer the engine converts is far below 2^53, so the double holds it exactly.
    FromDouble(static_cast<double>(value));
  }

  explicit operator double() const { return ToDouble(); }

  friend SoftExtended operator-(SoftExtended a) {
    a.negative_ = !a.negative_;
    a.special_ = -a.special_;
    return a;
  }
  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) { return Add(a, b, false); }
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return Add(a, b, true); }
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
    if (a.IsSpecial() || b.IsSpecial()) return SoftExtended(a.ToDouble() * b.ToDouble());
    SoftExtended result;
    result.negative_ = a.negative_ != b.negative_;
    if (a.mantissa_ == 0 || b.mantissa_ == 0) return result;
    const Wide product = static_cast<Wide>(a.mantissa_) * b.mantissa_;
    return Rounded(result.negative_, product, a.exponent_ + b.exponent_, false);
  }
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
    if (a.IsSpecial() || b.IsSpecial() || b.mantissa_ == 0) return SoftExtended(a.ToDouble() / b.ToDouble());
    SoftExtended result;
    result.negative_ = a.negative_ != b.negative_;
    if (a.mantissa_ == 0) return result;
    // A quotient of 64 bits, from a numerator shifted so that it lies in [2^63, 2^64).
    const int shift = a.mantissa_ < b.mantissa_ ? 64 : 63;
    const Wide numerator = static_cast<Wide>(a.mantissa_) << shift;
    std::uint64_t quotient = static_cast<std::uint64_t>(numerator / b.mantissa_);
    const Wide twice = (numerator % b.mantissa_) * 2;
    std::int32_t exponent = a.exponent_ - b.exponent_ - shift;
    if (twice > b.mantissa_ || (twice == b.mantissa_ && (quotient & 1) != 0)) {
      if (++quotient == 0) {
        quotient = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
    result.mantissa_ = quotient;
    result.exponent_ = exponent;
    return result;
  }
  SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
  SoftExtended& operator-=(const SoftExtended& b) { return *this = *this - b; }
  SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
  SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

  friend bool operator<(const SoftExtended& a, const SoftExtended& b) { return (a - b).Sign() < 0; }
  friend bool operator>(const SoftExtended& a, const SoftExtended& b) { return (a - b).Sign() > 0; }
  friend bool operator<=(const SoftExtended& a, const SoftExtended& b) {
    return !(a > b) && !(a - b).IsNan();
  }
  friend bool operator>=(const SoftExtended& a, const SoftExtended& b) {
    return !(a < b) && !(a - b).IsNan();
  }
  friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
    return (a - b).Sign() == 0 && !(a - b).IsNan();
  }

  // The square root, rounded as the x87 unit rounds it.
  friend SoftExtended sqrt(const SoftExtended& a) {
    if (a.IsSpecial() || a.negative_)
      return a.mantissa_ == 0 && !a.IsSpecial() ? a : SoftExtended(std::sqrt(a.ToDouble()));
    if (a.mantissa_ == 0) return a;
    // a = m 2^e; with s = m 2^shift and e - shift even, sqrt(a) = sqrt(s) 2^((e - shift) / 2).
    const int shift = ((a.exponent_ - 64) & 1) == 0 ? 64 : 63;
    const Wide s = static_cast<Wide>(a.mantissa_) << shift;
    constexpr Wide kLargest = ~std::uint64_t{0};
    Wide root = static_cast<Wide>(std::sqrt(static_cast<double>(s)));
    for (int i = 0; i < 4; ++i) root = (root + s / root) / 2;
    if (root > kLargest) root = kLargest;
    while (root * root > s) --root;
    while (root < kLargest && (root + 1) * (root + 1) <= s) ++root;
    std::uint64_t r = static_cast<std::uint64_t>(root);
    std::int32_t exponent = (a.exponent_ - shift) / 2;
    if (s - root * root > root) {
      if (++r == 0) {
        r = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
    SoftExtended result;
    result.mantissa_ = r;
    result.exponent_ = exponent;
    return result;
  }

 private:
  using Wide = unsigned __int128;

  bool IsSpecial() const { return special_ != 0.0; }
  bool IsNan() const { return std::isnan(special_); }
  int Sign() const {
    if (IsSpecial()) return IsNan() ? 0 : (special_ > 0 ? 1 : -1);
    return mantissa_ == 0 ? 0 : (negative_ ? -1 : 1);
  }

  void FromDouble(double value) {
    negative_ = std::signbit(value);
    if (!std::isfinite(value)) {
      special_ = value;
      return;
    }
    if (value == 0.0) return;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    mantissa_ = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent_ = exponent - 64;
  }

  double ToDouble() const {
    if (IsSpecial()) return special_;
    if (mantissa_ == 0) return negative_ ? -0.0 : 0.0;
    std::uint64_t kept = mantissa_ >> 11;
    const std::uint64_t rest = mantissa_ & 0x7FF;
    std::int32_t exponent = exponent_ + 11;
    if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) {
      if (++kept == std::uint64_t{1} << 53) {
        kept >>= 1;
        ++exponent;
      }
    }
    const double magnitude = std::ldexp(static_cast<double>(kept), exponent);
    return negative_ ? -magnitude : magnitude;
  }

  // (-1)^negative value 2^exponent rounded to 64 bits; `sticky`: nonzero bits lost below `value`.
  static SoftExtended Rounded(bool negative, Wide value, std::int32_t exponent, bool sticky) {
    SoftExtended result;
    result.negative_ = negative;
    if (value == 0) return result;
    const int lead = 127 - CountLeadingZeros(value);
    const int shift = 127 - lead;
    value <<= shift;
    exponent -= shift;
    std::uint64_t kept = static_cast<std::uint64_t>(value >> 64);
    const std::uint64_t rest = static_cast<std::uint64_t>(value);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    exponent += 64;
    if (rest > kHalf || (rest == kHalf && (sticky || (kept & 1) != 0))) {
      if (++kept == 0) {
        kept = kHalf;
        ++exponent;
      }
    }
    result.mantissa_ = kept;
    result.exponent_ = exponent;
    return result;
  }

  static int CountLeadingZeros(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
  }

  static SoftExtended Add(const SoftExtended& a, SoftExtended b, bool subtract) {
    if (subtract) b = -b;
    if (a.IsSpecial() || b.IsSpecial()) return SoftExtended(a.ToDouble() + b.ToDouble());
    if (b.mantissa_ == 0) {
      // x + 0 is x; -0 + -0 is -0, and +0 + -0 is +0 (rounding to nearest).
      if (a.mantissa_ != 0) return a;
      SoftExtended zero;
      zero.negative_ = a.negative_ && b.negative_;
      return zero;
    }
    if (a.mantissa_ == 0) return b;
    // The larger magnitude first.
    const bool swap = a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.mantissa_ < b.mantissa_);
    const SoftExtended& big = swap ? b : a;
    const SoftExtended& small = swap ? a : b;
    const Wide high = static_cast<Wide>(big.mantissa_) << 64;
    const std::int64_t distance = static_cast<std::int64_t>(big.exponent_) - small.exponent_;
    Wide low = 0;
    bool sticky = false;
    if (distance < 128) {
      const Wide full = static_cast<Wide>(small.mantissa_) << 64;
      low = full >> distance;
      sticky = distance > 0 && (full << (128 - distance)) != 0;
    } else {
      sticky = true;
    }
    // Lost bits of the smaller value count as one more bit below the kept ones.
    if (sticky) low |= 1;
    if (big.negative_ == small.negative_) {
      const Wide sum = high + low;
      if (sum < high) {
        // A carry out of 128 bits: one bit more, the lowest one folded into the sticky bit.
        const bool lost = (sum & 1) != 0;
        return Rounded(big.negative_, (sum >> 1) | (Wide{1} << 127) | (lost ? 1 : 0), big.exponent_ - 64 + 1,
                       sticky);
      }
      return Rounded(big.negative_, sum, big.exponent_ - 64, sticky);
    }
    const Wide difference = high - low;
    if (difference == 0) return SoftExtended(0.0);
    return Rounded(big.negative_, difference, big.exponent_ - 64, sticky);
  }

  bool negative_ = false;
  std::uint64_t mantissa_ = 0;  // 0 for zero, else from 2^63 to 2^64 - 1
  std::int32_t exponent_ = 0;   // the value is mantissa_ 2^exponent_
  double special_ = 0.0;        // an infinity or NaN, else 0
};

// The extended real of the figures: the hardware's where long double is the x86 extended format.
#if defined(__x86_64__) || defined(__i386__)
using ExtendedReal = long double;
inline long double ExtendedSqrt(long double value) { return std::sqrt(value); }
#else
using ExtendedReal = SoftExtended;
inline SoftExtended ExtendedSqrt(const SoftExtended& value) { return sqrt(value); }
#endif

}  // namespace quendalrix
