/*
 * Does small dense matrix arithmetic, including inversion by sweeping, on storage that can detect
 * its own corruption. Storage comes from Allocate unless the copy constructor adopts that of a
 * released result, and the operators call Check on their operands before reading them. Most
 * results are built in a local Matrix and returned through HandOver, which releases the local so
 * that the copy takes its storage without copying elements. From then on canDelete_ tells which of
 * the two objects frees it. Failures end the process through MatrixError, so callers get no error
 * return.
 */
#include "core/stats/matrix.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/base/extended_real.h"

namespace quendalrix {

namespace {

constexpr double kGuardValue = static_cast<double>(kVectorMarker);

// Flushes at once, so that the text on stdout is out before MatrixError repeats it on stderr.
void WriteError(std::FILE* stream, const char* message) {
  std::fputs("\nMATRIX ERROR: ", stream);
  std::fputs(message, stream);
  std::fputs("\nexiting to system\n", stream);
  std::fflush(stream);
}

}  // namespace

// std::exit runs the handlers and destructors of static objects, but not the destructors of locals
// in the calling functions.
void MatrixError(const char* message) {
  WriteError(stdout, message);
  WriteError(stderr, message);
  std::exit(1);
}

// ---- Vector ----

void Vector::Allocate(std::int32_t n) {
  // Sets every field but frees nothing, so an object that still owns storage has to call Free
  // first.
  if (n <= 0) MatrixError("SetupVectors: n < 0");
  if (n > kMaxVectorElements) {
    std::fprintf(stderr, "n tried, max possible: %d %d\n", n, kMaxVectorElements);
    MatrixError("SetupVectors: too many elements in vector");
  }
  // One cell more than asked for holds the guard: n = 6 allocates 7 doubles, with the guard in
  // storage[0] and the elements in data_[0] to data_[5].
  double* storage = new (std::nothrow) double[static_cast<std::size_t>(n) + 1];
  if (storage == nullptr) MatrixError("SetupVectors: allocation error");
  storage[0] = kGuardValue;
  data_ = storage + 1;
  n_ = n;
  marker_ = kVectorMarker;
  // Only element 1 gets a value here; the others are uninitialised until the caller fills them.
  data_[0] = 1.0;
  canDelete_ = true;
  canAlias_ = true;
}

void Vector::Free() {
  // A released object no longer owns its storage, so it must touch neither the elements nor the
  // guard cell.
  if (!canDelete_) return;
  // The step past the valid value marks the object as freed: 23130 becomes 23131, and a second
  // call would reach 23132 and fail the test below. Allocate sets the marker back, which lets
  // CopyFrom free and reallocate within one object.
  ++marker_;
  // The marker is tested before the guard cell, so a second destruction never reads freed storage.
  if (marker_ != kVectorMarker + 1 || data_ == nullptr || data_[-1] != kGuardValue) {
    MatrixError("PurgeVectors: attempting to delete a deleted vector");
  }
  data_[-1] = 0.0;
  // The block begins at the guard cell, one before data_, and delete[] needs that address.
  delete[](data_ - 1);
}

bool Vector::IsValid() const {
  // The order matters: data_[-1] is read only after the pointer has been tested. The marker is a
  // small integer, so its double is exact and can be compared with ==.
  return marker_ == kVectorMarker && n_ > 0 && data_ != nullptr && data_[-1] == static_cast<double>(marker_);
}

void Vector::Check(const char* message) const {
  if (IsValid()) return;
  std::fputs("Operating on a Corrupted matrix: \n", stdout);
  std::fflush(stdout);
  MatrixError(message);
}

void Vector::Release() {
  // canDelete_ false with canAlias_ still true is the state that the copy constructor reads as an
  // offer of the storage.
  if (canAlias_) canDelete_ = false;
}

Vector::Vector() { Allocate(1); }

Vector::Vector(std::int32_t n) { Allocate(n); }

Vector::Vector(std::int32_t n, double value) {
  Allocate(n);
  for (std::int32_t i = 0; i < n_; ++i) data_[i] = value;
}

Vector::Vector(std::int32_t n, const double* values) {
  Allocate(n);
  for (std::int32_t i = 0; i < n_; ++i) data_[i] = values[i];
}

Vector::Vector(const Vector& other) {
  other.Check("Vector copy: a is garbage");
  if (!other.canDelete_ && other.canAlias_) {
    // A released result: take its storage over; it cannot be handed over a second time.
    data_ = other.data_;
    n_ = other.n_;
    marker_ = kVectorMarker;
    canDelete_ = true;
    canAlias_ = true;
    // The source is const, yet its offer has to be withdrawn here; a later copy of it falls
    // through to Allocate instead.
    const_cast<Vector&>(other).canAlias_ = false;
    return;
  }
  Allocate(other.n_);
  for (std::int32_t i = 0; i < n_; ++i) data_[i] = other.data_[i];
}

void Vector::CopyFrom(const Vector& other, const char* otherMessage, const char* selfMessage) {
  other.Check(otherMessage);
  Check(selfMessage);
  // Self-assignment has to leave before the next test, which would take the object's own storage
  // for shared storage.
  if (this == &other) return;
  if (data_ == other.data_) {
    // Shared storage: keep it when this object took it over, otherwise get storage of our own.
    if (!(canDelete_ && !other.canDelete_)) Allocate(other.n_);
    n_ = other.n_;
  } else if (n_ != other.n_) {
    Free();
    Allocate(other.n_);
  }
  for (std::int32_t i = 0; i < n_; ++i) data_[i] = other.data_[i];
}

Vector& Vector::operator=(const Vector& other) {
  CopyFrom(other, "Vector Assignment: a is garbage", "Vector Assignment: *this is garbage");
  return *this;
}

Vector::~Vector() { Free(); }

double& Vector::operator()(std::int32_t i) {
  if (i < 1 || i > n_) MatrixError("operator(): index out of range");
  return data_[i - 1];
}

double Vector::operator()(std::int32_t i) const {
  if (i < 1 || i > n_) MatrixError("operator(): index out of range");
  return data_[i - 1];
}

// ---- Matrix ----

namespace {

std::int32_t CheckedSize(std::int32_t rows, std::int32_t cols) {
  if (rows <= 0 || cols <= 0) MatrixError("Negative index to Matrix constructor");
  // Multiplied in 64 bits, because 65536 x 65536 would overflow 32 bits before the limit could be
  // tested. The limit admits a 90 x 90 matrix (8100 elements) but not 91 x 91 (8281).
  const long long n = static_cast<long long>(rows) * cols;
  if (n > kMaxVectorElements) {
    std::fprintf(stderr, "n tried, max possible: %lld %d\n", n, kMaxVectorElements);
    MatrixError("SetupVectors: too many elements in vector");
  }
  return static_cast<std::int32_t>(n);
}

}  // namespace

// Gives a 1 x 1 matrix holding 1.0, from the default rows_ and cols_ and the value that Allocate
// puts in element 1.
Matrix::Matrix() : Vector(1) {}

Matrix::Matrix(std::int32_t rows, std::int32_t cols)
    : Vector(CheckedSize(rows, cols)), rows_(rows), cols_(cols) {}

Matrix::Matrix(std::int32_t rows, std::int32_t cols, const double* values)
    : Vector(CheckedSize(rows, cols), values), rows_(rows), cols_(cols) {}

Matrix::Matrix(const Matrix& other) : Vector(other), rows_(other.rows_), cols_(other.cols_) {}

// CopyFrom compares only element counts, so assigning a 2 x 3 matrix to a 3 x 2 one reuses the six
// cells; the shape must therefore be copied separately afterwards.
Matrix& Matrix::operator=(const Matrix& other) {
  other.Check("Matrix Assignment: a is garbage");
  Check("Matrix Assignment: *this is garbage");
  CopyFrom(other, "Vector Assignment: a is garbage", "Vector Assignment: *this is garbage");
  rows_ = other.rows_;
  cols_ = other.cols_;
  return *this;
}

double& Matrix::operator()(std::int32_t i, std::int32_t j) {
  if (i < 1 || i > rows_ || j < 1 || j > cols_) MatrixError("operator(): index out of range");
  return data_[(i - 1) * cols_ + (j - 1)];
}

double Matrix::operator()(std::int32_t i, std::int32_t j) const {
  if (i < 1 || i > rows_ || j < 1 || j > cols_) MatrixError("operator(): index out of range");
  return data_[(i - 1) * cols_ + (j - 1)];
}

Matrix Matrix::HandOver(Matrix& local) {
  local.Release();
  return Matrix(local);
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  a.Check("Matrix *: a is garbage");
  b.Check("Matrix *: b is garbage");
  if (a.cols_ != b.rows_) MatrixError("matrices do not conform in multiplication");
  Matrix result(a.rows_, b.cols_);
  const double* x = a.data_;
  const double* y = b.data_;
  const std::int32_t inner = a.cols_;
  const std::int32_t cols = b.cols_;
  for (std::int32_t i = 0; i < a.rows_; ++i) {
    for (std::int32_t j = 0; j < cols; ++j) {
      ExtendedReal sum = 0.0;
      // Converting one factor first makes the product itself an ExtendedReal, not just the running
      // sum.
      for (std::int32_t k = 0; k < inner; ++k) sum += ExtendedReal(x[i * inner + k]) * y[k * cols + j];
      result.data_[i * cols + j] = static_cast<double>(sum);
    }
  }
  return Matrix::HandOver(result);
}

Matrix operator+(const Matrix& a, const Matrix& b) {
  a.Check("Matrix +: a is garbage");
  b.Check("Matrix +: b is garbage");
  if (a.rows_ != b.rows_ || a.cols_ != b.cols_) MatrixError("matrices do not conform in addition");
  Matrix result(a.rows_, a.cols_);
  for (std::int32_t i = 0; i < a.n_; ++i) result.data_[i] = a.data_[i] + b.data_[i];
  return Matrix::HandOver(result);
}

Matrix operator-(const Matrix& a, const Matrix& b) {
  a.Check("Matrix -: a is garbage");
  b.Check("Matrix -: b is garbage");
  if (a.rows_ != b.rows_ || a.cols_ != b.cols_) MatrixError("matrices do not conform in subtraction");
  Matrix result(a.rows_, a.cols_);
  for (std::int32_t i = 0; i < a.n_; ++i) result.data_[i] = a.data_[i] - b.data_[i];
  return Matrix::HandOver(result);
}

Matrix Sweep(Matrix& a, std::int32_t k1, std::int32_t k2) {
  a.Check("Sweep: a is garbage");
  if (a.rows_ != a.cols_) MatrixError("sweep: matrix a not square");
  const std::int32_t m = a.rows_;
  const std::int32_t first = k1 < k2 ? k1 : k2;
  const std::int32_t last = k1 < k2 ? k2 : k1;
  for (std::int32_t k = first; k <= last; ++k) {
    // The pivot is read before its cell is overwritten. A k outside 1 to m ends the process in the
    // index check.
    const double d = a(k, k);
    if (std::fabs(d) < kSweepTolerance) {
      for (std::int32_t j = 1; j <= m; ++j) {
        a(k, j) = 0.0;
        a(j, k) = 0.0;
      }
      continue;
    }
    const ExtendedReal e = ExtendedReal(1.0) / d;
    // The pivot becomes 1/d, the rest of its column is divided by -d and the rest of its row by d.
    // For the rows (2, 1) and (1, 1), k = 1 gives (0.5, 0.5) and (-0.5, 0.5); k = 2 then gives (1,
    // -1) and (-1, 2), the inverse.
    a(k, k) = static_cast<double>(e);
    for (std::int32_t j = 1; j <= m; ++j) {
      if (j != k) a(j, k) = static_cast<double>(-a(j, k) * e);
    }
    for (std::int32_t j = 1; j <= m; ++j) {
      if (j != k) a(k, j) = static_cast<double>(a(k, j) * e);
    }
    for (std::int32_t j = 1; j <= m; ++j) {
      if (j == k) continue;
      for (std::int32_t l = 1; l <= m; ++l) {
        // Row and column k are already scaled, so their product carries 1/d twice; dividing by e
        // takes one out, leaving the old a(j, l) - a(j, k) * a(k, l) / d.
        if (l != k) a(j, l) = static_cast<double>(a(j, l) + ExtendedReal(a(j, k)) * a(k, l) / e);
      }
    }
  }
  return Matrix(a);
}

Matrix Inv(const Matrix& a) {
  a.Check("Inv: a is garbage");
  if (a.rows_ != a.cols_) MatrixError("INVERSE: matrix a not square");
  Matrix copy(a);
  // The returned copy is dropped, because the sweep leaves its result in the argument.
  Sweep(copy, 1, copy.rows_);
  return Matrix::HandOver(copy);
}

Matrix Tran(const Matrix& a) {
  a.Check("Tran: a is garbage");
  Matrix result(a.cols_, a.rows_);
  for (std::int32_t i = 0; i < a.rows_; ++i) {
    for (std::int32_t j = 0; j < a.cols_; ++j) result.data_[j * a.rows_ + i] = a.data_[i * a.cols_ + j];
  }
  return Matrix::HandOver(result);
}

Matrix Identity(std::int32_t n) {
  if (n < 1) MatrixError("n < 1 in identity matrix");
  Matrix result(n, n);
  // Diagonal elements lie n + 1 apart in row-major order: 0, 4 and 8 for n = 3. The constructor
  // has already limited n * n.
  for (std::int32_t i = 0; i < n * n; ++i) result.data_[i] = (i % (n + 1) == 0) ? 1.0 : 0.0;
  return Matrix::HandOver(result);
}

}  // namespace quendalrix
