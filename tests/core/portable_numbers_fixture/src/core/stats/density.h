#pragma once

#include <cmath>

// What the check must refuse: the C library's exp in a figure.
inline double Density(double z) { return std::exp(-0.5 * z * z); }
