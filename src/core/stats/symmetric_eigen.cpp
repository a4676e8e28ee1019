/*
 * Diagonalises a symmetric matrix by plane rotations. The input is checked and averaged with its
 * transpose into a working copy, whose diagonal converges to the eigenvalues while the same
 * rotations, gathered in v, build the eigenvectors. Afterwards the pairs are sorted and each
 * vector's sign is fixed.
 */
#include "core/stats/symmetric_eigen.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/base/engine_error.h"

namespace quendalrix {

SymmetricEigen DecomposeSymmetric(const std::vector<double>& matrix, std::size_t n) {
  if (n == 0 || matrix.size() != n * n) throw EngineError("the matrix is not square");
  for (double value : matrix) {
    if (!std::isfinite(value)) throw EngineError("the matrix holds a number that is not finite");
  }
  std::vector<double> a(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) a[i * n + j] = 0.5 * (matrix[i * n + j] + matrix[j * n + i]);
  }
  std::vector<double> v(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) v[i * n + i] = 1.0;

  // Summing the upper triangle is enough, since the rotations keep a symmetric.
  const auto offDiagonal = [&] {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) sum += a[i * n + j] * a[i * n + j];
    }
    return sum;
  };
  // Makes the stopping test relative to the size of the matrix. An all-zero matrix gives 0 > 0, so
  // no sweep runs.
  double scale = 0.0;
  for (double value : a) scale += value * value;
  for (int sweep = 0; sweep < 100 && offDiagonal() > 1e-30 * scale; ++sweep) {
    for (std::size_t p = 0; p + 1 < n; ++p) {
      for (std::size_t q = p + 1; q < n; ++q) {
        const double apq = a[p * n + q];
        // Already zero, and theta would divide by it.
        if (apq == 0.0) continue;
        // The rotation that zeroes a[p][q] (the stable form of the tangent).
        const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
        // Takes the smaller root, so |t| is at most 1. For the rows (2, 1) and (1, 2), theta is 0
        // and t is 1, and the diagonal becomes 1 and 3.
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (std::size_t k = 0; k < n; ++k) {
          const double akp = a[k * n + p];
          const double akq = a[k * n + q];
          a[k * n + p] = c * akp - s * akq;
          a[k * n + q] = s * akp + c * akq;
        }
        // The rows must be turned after the columns, from the values the first loop left.
        for (std::size_t k = 0; k < n; ++k) {
          const double apk = a[p * n + k];
          const double aqk = a[q * n + k];
          a[p * n + k] = c * apk - s * aqk;
          a[q * n + k] = s * apk + c * aqk;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double vkp = v[k * n + p];
          const double vkq = v[k * n + q];
          v[k * n + p] = c * vkp - s * vkq;
          v[k * n + q] = s * vkp + c * vkq;
        }
      }
    }
  }

  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts indices, so values and vectors stay paired; equal eigenvalues keep their diagonal order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return a[x * n + x] > a[y * n + y]; });
  SymmetricEigen result;
  for (std::size_t column : order) {
    result.values.push_back(a[column * n + column]);
    std::vector<double> vector(n);
    std::size_t largest = 0;
    for (std::size_t k = 0; k < n; ++k) {
      vector[k] = v[k * n + column];
      // The margin lets the earlier of two nearly equal components win, so rounding does not flip
      // the sign.
      if (std::fabs(vector[k]) > std::fabs(vector[largest]) + 1e-12) largest = k;
    }
    if (vector[largest] < 0.0) {
      for (double& component : vector) component = -component;
    }
    result.vectors.push_back(std::move(vector));
  }
  return result;
}

}  // namespace quendalrix
