#include "core/base/portable_math.h"

extern "C" {
double quendalrix_musl_exp(double);
double quendalrix_musl_log(double);
double quendalrix_musl_log1p(double);
double quendalrix_musl_expm1(double);
double quendalrix_musl_sin(double);
double quendalrix_musl_cos(double);
double quendalrix_musl_asin(double);
double quendalrix_musl_erfc(double);
double quendalrix_musl_hypot(double, double);
double quendalrix_musl_pow(double, double);
double quendalrix_musl_lgamma_r(double, int*);
}

namespace quendalrix::portable {

double Exp(double x) { return quendalrix_musl_exp(x); }
double Log(double x) { return quendalrix_musl_log(x); }
double Log1p(double x) { return quendalrix_musl_log1p(x); }
double Expm1(double x) { return quendalrix_musl_expm1(x); }
double Sin(double x) { return quendalrix_musl_sin(x); }
double Cos(double x) { return quendalrix_musl_cos(x); }
double Asin(double x) { return quendalrix_musl_asin(x); }
double Erfc(double x) { return quendalrix_musl_erfc(x); }
double Hypot(double x, double y) { return quendalrix_musl_hypot(x, y); }
double Pow(double x, double y) { return quendalrix_musl_pow(x, y); }
double LogGamma(double x) {
  int sign = 0;
  return quendalrix_musl_lgamma_r(x, &sign);
}

}  // namespace quendalrix::portable
