#pragma once

namespace quendalrix::portable {

// The elementary functions behind the figures, with the same bits in every build: the desktop program
// and the tool on the platform's C library, and the web page in WebAssembly, would otherwise differ in
// the last bit of a result now and then (each C library rounds its own way, some with fused multiplies),
// and a design figure at full precision with them. These are musl's implementations (musl_math/),
// compiled with the engine.
double Exp(double x);
double Log(double x);
double Log1p(double x);
double Expm1(double x);
double Sin(double x);
double Cos(double x);
double Asin(double x);
double Erfc(double x);
double Hypot(double x, double y);
double Pow(double x, double y);
// The logarithm of the gamma function's magnitude.
double LogGamma(double x);

}  // namespace quendalrix::portable
