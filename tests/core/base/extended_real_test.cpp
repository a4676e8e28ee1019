// The software extended real against the x87 unit itself: every operation must give the same bits as
// long double does on x86.
#include "core/base/extended_real.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quendalrix {
namespace {

#if defined(__x86_64__) || defined(__i386__)

// Doubles that make the hard cases: cancellation, ties, carries, far and near exponents, zeros; all
// within the range where the results stay normal doubles, as the engine's do.
std::vector<double> Operands() {
  std::vector<double> values = {
      0.0, -0.0, 1.0,       -1.0,          0.5,           3.0,    1e-30,           1e30,
      0.1, -0.1, 1.0 / 3.0, 1.0 + 0x1p-52, 1.0 - 0x1p-53, 0x1p63, 0x1p64 - 2048.0, 123456789.0};
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int i = 0; i < 400; ++i) values.push_back(std::ldexp(unit(random), exponent(random)));
  for (int i = 0; i < 100; ++i) {
    const double near = unit(random);
    values.push_back(near);
    values.push_back(std::nextafter(near, 2.0));
  }
  return values;
}

// The 64 bits of a result, as two doubles: its value rounded to double, and what that rounding left
// over (at most 11 bits, so a double holds it exactly).
void ExpectSame(long double expected, SoftExtended actual, const char* what, double a, double b) {
  const double high = static_cast<double>(expected);
  const SoftExtended actualHigh = static_cast<double>(actual);
  EXPECT_EQ(static_cast<double>(actual), high) << what << " of " << a << " and " << b;
  const double lowExpected = static_cast<double>(expected - high);
  const double lowActual = static_cast<double>(actual - actualHigh);
  EXPECT_EQ(lowActual, lowExpected) << what << " of " << a << " and " << b << " (low part)";
}

TEST(SoftExtended, RoundsEveryOperationAsTheX87Unit) {
  const std::vector<double> values = Operands();
  std::mt19937_64 random(7);
  for (double a : values) {
    for (int n = 0; n < 40; ++n) {
      const double b = values[random() % values.size()];
      // Operands of 64 bits: each side made as a product, so it is not a plain double.
      const long double x = static_cast<long double>(a) * 3.0L;
      const long double y = static_cast<long double>(b) / 7.0L;
      const SoftExtended sx = SoftExtended(a) * 3.0;
      const SoftExtended sy = SoftExtended(b) / 7.0;
      ExpectSame(x, sx, "3a", a, b);
      ExpectSame(y, sy, "b/7", a, b);
      ExpectSame(x + y, sx + sy, "sum", a, b);
      ExpectSame(x - y, sx - sy, "difference", a, b);
      ExpectSame(x * y, sx * sy, "product", a, b);
      if (b != 0.0) ExpectSame(x / y, sx / sy, "quotient", a, b);
      if (a >= 0.0) ExpectSame(std::sqrt(x), sqrt(sx), "square root", a, b);
      EXPECT_EQ(x < y, sx < sy) << a << " < " << b;
      EXPECT_EQ(x > y, sx > sy) << a << " > " << b;
      ExpectSame(static_cast<long double>(a) + b, SoftExtended(a) + b, "double sum", a, b);
    }
  }
}

TEST(SoftExtended, ConvertsLikeLongDouble) {
  struct Case {
    long double value;
    SoftExtended soft;
  };
  // Ties to even when the 11 bits below a double's last are exactly one half, and a carry into the
  // exponent.
  const Case cases[] = {
      {1.0L + 0x1p-53L, SoftExtended(1.0) + 0x1p-53},
      {1.0L + 0x1p-52L + 0x1p-53L, SoftExtended(1.0) + 0x1p-52 + 0x1p-53},
      {2.0L - 0x1p-54L, SoftExtended(2.0) - 0x1p-54},
      {-0.0L, SoftExtended(-0.0)},
      {static_cast<long double>(12345), SoftExtended(12345)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<double>(c.soft), static_cast<double>(c.value));
    EXPECT_EQ(std::signbit(static_cast<double>(c.soft)), std::signbit(static_cast<double>(c.value)));
  }
}

#endif

}  // namespace
}  // namespace quendalrix
