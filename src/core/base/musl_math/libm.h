/* What musl's own internal libm.h gives these files, for any compiler and C library: the files are
 * musl 1.2.2's (src/math, MIT licence, see COPYRIGHT), unchanged but for the data headers including this
 * file in place of <features.h>. Every function is renamed with a quendalrix_musl_ prefix, so that none
 * of them takes the place of the platform's own. */
#ifndef QUENDALRIX_MUSL_LIBM_H
#define QUENDALRIX_MUSL_LIBM_H

#include <float.h>
#include <math.h>
#include <stdint.h>

/* One rounding per operation on every build: no fused multiply-add. */
#undef __FP_FAST_FMA
#pragma STDC FP_CONTRACT OFF

#define exp quendalrix_musl_exp
#define log quendalrix_musl_log
#define log1p quendalrix_musl_log1p
#define expm1 quendalrix_musl_expm1
#define sin quendalrix_musl_sin
#define cos quendalrix_musl_cos
#define asin quendalrix_musl_asin
#define erf quendalrix_musl_erf
#define erfc quendalrix_musl_erfc
#define hypot quendalrix_musl_hypot
#define pow quendalrix_musl_pow
#define __lgamma_r quendalrix_musl_lgamma_r
#define lgamma_r quendalrix_musl_lgamma_r_alias
#define __sin quendalrix_musl_ksin
#define __cos quendalrix_musl_kcos
#define __rem_pio2 quendalrix_musl_rem_pio2
#define __rem_pio2_large quendalrix_musl_rem_pio2_large
#define __math_oflow quendalrix_musl_math_oflow
#define __math_uflow quendalrix_musl_math_uflow
#define __math_xflow quendalrix_musl_math_xflow
#define __math_divzero quendalrix_musl_math_divzero
#define __math_invalid quendalrix_musl_math_invalid
#define __exp_data quendalrix_musl_exp_data
#define __log_data quendalrix_musl_log_data
#define __pow_log_data quendalrix_musl_pow_log_data

#define hidden __attribute__((__visibility__("hidden")))
#define weak_alias(old, new)

#define WANT_ROUNDING 1
#define issignaling_inline(x) 0
#define TOINT_INTRINSICS 0

#define predict_true(x) __builtin_expect(!!(x), 1)
#define predict_false(x) __builtin_expect(x, 0)

static inline double eval_as_double(double x) {
  double y = x;
  return y;
}

static inline double fp_barrier(double x) {
  volatile double y = x;
  return y;
}

static inline void fp_force_eval(double x) {
  volatile double y;
  y = x;
  (void)y;
}

static inline void fp_force_evalf(float x) {
  volatile float y;
  y = x;
  (void)y;
}

#define FORCE_EVAL(x)                         \
  do {                                        \
    if (sizeof(x) == sizeof(float)) {         \
      fp_force_evalf(x);                      \
    } else {                                  \
      fp_force_eval(x);                       \
    }                                         \
  } while (0)

#define asuint(f) ((union {float _f; uint32_t _i;}){f})._i
#define asfloat(i) ((union {uint32_t _i; float _f;}){i})._f
#define asuint64(f) ((union {double _f; uint64_t _i;}){f})._i
#define asdouble(i) ((union {uint64_t _i; double _f;}){i})._f

#define EXTRACT_WORDS(hi, lo, d) \
  do {                           \
    uint64_t __u = asuint64(d);  \
    (hi) = __u >> 32;            \
    (lo) = (uint32_t)__u;        \
  } while (0)
#define GET_HIGH_WORD(hi, d) \
  do {                       \
    (hi) = asuint64(d) >> 32; \
  } while (0)
#define GET_LOW_WORD(lo, d)       \
  do {                            \
    (lo) = (uint32_t)asuint64(d); \
  } while (0)
#define INSERT_WORDS(d, hi, lo)                                  \
  do {                                                           \
    (d) = asdouble(((uint64_t)(hi) << 32) | (uint32_t)(lo));     \
  } while (0)
#define SET_HIGH_WORD(d, hi) INSERT_WORDS(d, hi, (uint32_t)asuint64(d))
#define SET_LOW_WORD(d, lo) INSERT_WORDS(d, asuint64(d) >> 32, lo)

hidden int __rem_pio2_large(double *, double *, int, int, int);
hidden int __rem_pio2(double, double *);
hidden double __sin(double, double, int);
hidden double __cos(double, double);
hidden double __math_xflow(uint32_t, double);
hidden double __math_uflow(uint32_t);
hidden double __math_oflow(uint32_t);
hidden double __math_divzero(uint32_t);
hidden double __math_invalid(double);

double exp(double);
double log(double);
double log1p(double);
double expm1(double);
double sin(double);
double cos(double);
double asin(double);
double erf(double);
double erfc(double);
double hypot(double, double);
double pow(double, double);
hidden double __lgamma_r(double, int *);

#endif
