#pragma once

#include <cstdint>

namespace quendalrix {

// Writes the message to both standard streams and ends the process with status 1. Every fault inside the
// matrix library goes here; callers are expected to pass conforming shapes and indices.
[[noreturn]] void MatrixError(const char* message);

inline constexpr std::int32_t kVectorMarker = 23130;  // 0x5A5A
inline constexpr std::int32_t kMaxVectorElements = 8190;

// A 1-based vector of doubles whose storage carries a guard cell in front of element 1, so that a stale or
// overwritten object is caught at the start of every operation.
class Vector {
 public:
  Vector();
  explicit Vector(std::int32_t n);
  Vector(std::int32_t n, double value);
  Vector(std::int32_t n, const double* values);
  Vector(const Vector& other);
  Vector& operator=(const Vector& other);
  ~Vector();

  double& operator()(std::int32_t i);
  double operator()(std::int32_t i) const;

  std::int32_t Size() const { return n_; }
  bool CanDelete() const { return canDelete_; }
  bool CanAlias() const { return canAlias_; }
  // False when the marker, the size or the guard cell shows the object is corrupt or destroyed.
  bool IsValid() const;

  // The elements, 0-based, for loops that have checked their bounds once.
  double* Elements() { return data_; }
  const double* Elements() const { return data_; }

 protected:
  // Lets the next copy take over the storage instead of copying it (the result hand-over).
  void Release();
  // Checks validity; a corrupt object writes the corruption notice and raises the operation's error.
  void Check(const char* message) const;
  void Allocate(std::int32_t n);
  void Free();
  void CopyFrom(const Vector& other, const char* otherMessage, const char* selfMessage);

  double* data_ = nullptr;
  std::int32_t n_ = 0;
  bool canDelete_ = true;
  bool canAlias_ = true;
  std::int32_t marker_ = 0;
};

// A row-major matrix on top of Vector: element (i, j) is vector element (i - 1) * cols + j.
class Matrix : public Vector {
 public:
  Matrix();
  Matrix(std::int32_t rows, std::int32_t cols);
  Matrix(std::int32_t rows, std::int32_t cols, const double* values);
  Matrix(const Matrix& other);
  Matrix& operator=(const Matrix& other);

  double& operator()(std::int32_t i, std::int32_t j);
  double operator()(std::int32_t i, std::int32_t j) const;

  std::int32_t Rows() const { return rows_; }
  std::int32_t Cols() const { return cols_; }

  friend Matrix operator*(const Matrix& a, const Matrix& b);
  friend Matrix operator+(const Matrix& a, const Matrix& b);
  friend Matrix operator-(const Matrix& a, const Matrix& b);
  friend Matrix Sweep(Matrix& a, std::int32_t k1, std::int32_t k2);
  friend Matrix Inv(const Matrix& a);
  friend Matrix Tran(const Matrix& a);
  friend Matrix Identity(std::int32_t n);

 private:
  // Hands the storage of a freshly built local result to the returned copy.
  static Matrix HandOver(Matrix& local);

  std::int32_t rows_ = 1;
  std::int32_t cols_ = 1;
};

// Products and sums accumulate in extended precision in increasing index order and store doubles.
Matrix operator*(const Matrix& a, const Matrix& b);
Matrix operator+(const Matrix& a, const Matrix& b);
Matrix operator-(const Matrix& a, const Matrix& b);
// Sweeps a in place on the pivots from the smaller to the larger of k1 and k2; a pivot below 1e-8 in
// magnitude clears its row and column. Returns a copy of the swept matrix.
Matrix Sweep(Matrix& a, std::int32_t k1, std::int32_t k2);
// The inverse by sweeping every pivot of a copy (a generalised inverse when a pivot is cleared).
Matrix Inv(const Matrix& a);
Matrix Tran(const Matrix& a);
Matrix Identity(std::int32_t n);

inline constexpr double kSweepTolerance = 0.00000001;

}  // namespace quendalrix
