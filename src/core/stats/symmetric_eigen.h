#pragma once

#include <cstddef>
#include <vector>

namespace quendalrix {

// The eigenvalues and unit eigenvectors of a real symmetric matrix, largest eigenvalue first.
struct SymmetricEigen {
  std::vector<double> values;
  // vectors[i] belongs to values[i]; its largest component is positive, so that the result is unique.
  std::vector<std::vector<double>> vectors;
};

// By cyclic Jacobi rotations, to the precision of double; meant for the small matrices of correlation
// tables (n up to a few dozen). `matrix` is n x n, row-major; only its symmetric part counts.
// EngineError when the sizes do not agree or an element is not finite.
SymmetricEigen DecomposeSymmetric(const std::vector<double>& matrix, std::size_t n);

}  // namespace quendalrix
