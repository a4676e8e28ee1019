// The engine's own elementary functions against the C library's: within four units in the last place
// everywhere the engine uses them (both are within a unit or two of the true value): a mistake in the
// copied code shows as a result far off.
#include "core/base/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace quendalrix {
namespace {

double UnitsApart(double a, double b) {
  if (a == b) return 0.0;
  return std::fabs(a - b) / std::fabs(std::nextafter(b, a) - b);
}

TEST(PortableMath, AgreesWithTheCLibraryToTheLastBits) {
  struct Function {
    const char* name;
    double (*ours)(double);
    double (*library)(double);
    double low, high;
  };
  const Function functions[] = {
      {"exp", portable::Exp, [](double x) { return std::exp(x); }, -700.0, 700.0},
      {"log", portable::Log, [](double x) { return std::log(x); }, 1e-300, 1e300},
      {"log1p", portable::Log1p, [](double x) { return std::log1p(x); }, -0.999999, 10.0},
      {"expm1", portable::Expm1, [](double x) { return std::expm1(x); }, -40.0, 40.0},
      {"sin", portable::Sin, [](double x) { return std::sin(x); }, -10.0, 10.0},
      {"cos", portable::Cos, [](double x) { return std::cos(x); }, -10.0, 10.0},
      {"asin", portable::Asin, [](double x) { return std::asin(x); }, -1.0, 1.0},
      {"erfc", portable::Erfc, [](double x) { return std::erfc(x); }, -6.0, 27.0},
      {"log gamma", portable::LogGamma, [](double x) { return std::lgamma(x); }, 0.01, 200.0},
      {"ten to the power", [](double x) { return portable::Pow(10.0, x); },
       [](double x) { return std::pow(10.0, x); }, -300.0, 300.0},
      {"hypot with 3", [](double x) { return portable::Hypot(x, 3.0); },
       [](double x) { return std::hypot(x, 3.0); }, -1e3, 1e3},
  };
  std::mt19937_64 random(5);
  for (const Function& f : functions) {
    std::uniform_real_distribution<double> points(f.low, f.high);
    for (int i = 0; i < 20000; ++i) {
      const double x = points(random);
      ASSERT_LE(UnitsApart(f.ours(x), f.library(x)), 4.0) << f.name << "(" << x << ")";
    }
    EXPECT_EQ(f.ours(0.0), f.library(0.0)) << f.name;
  }
  EXPECT_TRUE(std::isnan(portable::Log(-1.0)));
  EXPECT_EQ(portable::Exp(-1000.0), 0.0);
  EXPECT_EQ(portable::Erfc(40.0), 0.0);
}

}  // namespace
}  // namespace quendalrix
