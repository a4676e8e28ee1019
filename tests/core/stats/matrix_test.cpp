/*
 * Checks matrix arithmetic against results worked by hand, and the storage rules beneath it.
 * Indices start at 1, while the values given to a constructor are read row by row. Sweep changes
 * its operand in place, whereas Inv and the operators leave theirs alone and return new matrices.
 * Each storage block carries a guard value just in front of its first element, by which a damaged
 * operand is recognised. Misuse is not thrown as an exception: the process prints a message and
 * exits with code 1, so those cases are death tests.
 */
#include "core/stats/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <new>

namespace quendalrix {
namespace {

// Builds a fresh matrix for each call, so a test may sweep one copy in place and still have
// another untouched.
Matrix Correlation3() {
  const double values[] = {1.0, 0.5, 0.3, 0.5, 1.0, 0.2, 0.3, 0.2, 1.0};
  return Matrix(3, 3, values);
}

TEST(MatrixTest, InverseOfTwoByTwoCorrelation) {
  const double values[] = {1.0, 0.5, 0.5, 1.0};
  const Matrix inverse = Inv(Matrix(2, 2, values));
  // The determinant is 1 - 0.5 * 0.5 = 0.75, so the diagonal is 1 / 0.75 = 4/3 and the rest -0.5 /
  // 0.75 = -2/3.
  EXPECT_NEAR(inverse(1, 1), 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(inverse(2, 2), 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(inverse(1, 2), -2.0 / 3.0, 1e-15);
  EXPECT_NEAR(inverse(2, 1), -2.0 / 3.0, 1e-15);
}

TEST(MatrixTest, InverseTimesMatrixIsIdentity) {
  const Matrix a = Correlation3();
  const Matrix product = Inv(a) * a;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
  }
  // The operand is left alone.
  EXPECT_EQ(a(1, 2), 0.5);
}

// A pivot of 5e-9 counts as zero. Dividing by it would turn a(2, 2) into about 2 - 0.09 / 5e-9, or
// -1.8e7; instead row and column 1 become zero and a(2, 2) keeps its 2.
TEST(MatrixTest, NearZeroPivotClearsItsRowAndColumn) {
  const double values[] = {0.000000005, 0.3, 0.3, 2.0};
  Matrix a(2, 2, values);
  const Matrix swept = Sweep(a, 1, 1);
  EXPECT_EQ(a(1, 1), 0.0);
  EXPECT_EQ(a(1, 2), 0.0);
  EXPECT_EQ(a(2, 1), 0.0);
  EXPECT_EQ(a(2, 2), 2.0);
  EXPECT_EQ(swept(1, 2), 0.0);
  // The inverse then ignores the cleared dimension.
  const Matrix inverse = Inv(Matrix(2, 2, values));
  EXPECT_EQ(inverse(1, 1), 0.0);
  // With dimension 1 cleared, what remains is the single element 2, whose inverse is 0.5.
  EXPECT_DOUBLE_EQ(inverse(2, 2), 0.5);
}

TEST(MatrixTest, SweepTakesThePivotsInIncreasingOrderWhicheverWayGiven) {
  Matrix a = Correlation3();
  Matrix b = Correlation3();
  Sweep(a, 1, 3);
  Sweep(b, 3, 1);
  for (int i = 1; i <= 3; ++i) {
    // Compared exactly, not within a tolerance: another pivot order could round differently in the
    // last bits, so equality requires the same sequence of operations.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(a(i, j), b(i, j));
  }
}

TEST(MatrixTest, ProductAccumulatesRowTimesColumn) {
  const double x[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const double y[] = {7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
  const Matrix product = Matrix(2, 3, x) * Matrix(3, 2, y);
  ASSERT_EQ(product.Rows(), 2);
  ASSERT_EQ(product.Cols(), 2);
  // Row 1 times column 1 is 1 * 7 + 2 * 9 + 3 * 11 = 58. The shapes 2 x 3 and 3 x 2 differ on
  // purpose, so that mixed-up row and column counts show.
  EXPECT_EQ(product(1, 1), 58.0);
  EXPECT_EQ(product(1, 2), 64.0);
  EXPECT_EQ(product(2, 1), 139.0);
  EXPECT_EQ(product(2, 2), 154.0);
}

TEST(MatrixTest, ResultsOwnTheirStorageAndCopiesAreIndependent) {
  const Matrix a = Correlation3();
  Matrix sum = a + a;
  EXPECT_TRUE(sum.CanDelete());
  EXPECT_TRUE(sum.IsValid());
  Matrix copy = sum;
  // Writing to the copy must not reach sum, whose first element stays 1 + 1 = 2; shared storage
  // would fail here and be released twice.
  copy(1, 1) = -1.0;
  EXPECT_EQ(sum(1, 1), 2.0);
  Matrix assigned;
  // The target starts out default-constructed, so assignment has to take over the 3 x 3 shape as
  // well as the values.
  assigned = sum - a;
  EXPECT_EQ(assigned.Rows(), 3);
  EXPECT_EQ(assigned(3, 3), 1.0);
  Matrix& same = assigned;  // self-assignment, written so that no compiler warns about it
  // An assignment that released its old storage before reading the source would lose the values
  // here.
  assigned = same;
  EXPECT_EQ(assigned(2, 3), 0.2);
  EXPECT_EQ(Tran(Matrix(1, 3, std::array<double, 3>{1, 2, 3}.data()))(3, 1), 3.0);
  EXPECT_EQ(Identity(2)(2, 1), 0.0);
}

TEST(MatrixTest, NewStorageSetsGuardAndFirstElement) {
  const Vector v(4);
  EXPECT_TRUE(v.IsValid());
  EXPECT_EQ(v(1), 1.0);
  // The slot before the first element belongs to the storage block and holds the guard that the
  // validity check relies on; code that changes the layout must keep it there.
  EXPECT_EQ(v.Elements()[-1], 23130.0);
  const Matrix m(90, 91);  // 8190 elements: the largest storage
  EXPECT_EQ(m.Size(), 8190);
}

using MatrixDeathTest = ::testing::Test;

// EXPECT_EXIT runs the statement in a child process and matches the pattern against its standard
// error, so the test itself survives the exit.
TEST_F(MatrixDeathTest, ProductOfNonConformingMatricesEndsTheProcess) {
  EXPECT_EXIT(Matrix(1, 3) * Matrix(2, 2), ::testing::ExitedWithCode(1),
              "\nMATRIX ERROR: matrices do not conform in multiplication\nexiting to system\n");
}

TEST_F(MatrixDeathTest, IndexOutOfRangeEndsTheProcess) {
  Matrix m(2, 3);
  // Zero is out of range because indices start at 1; 3 and 4 are one past the 2 rows and 3
  // columns.
  EXPECT_EXIT(m(0, 1), ::testing::ExitedWithCode(1), "operator\\(\\): index out of range");
  EXPECT_EXIT(m(3, 1), ::testing::ExitedWithCode(1), "operator\\(\\): index out of range");
  EXPECT_EXIT(m(1, 4), ::testing::ExitedWithCode(1), "operator\\(\\): index out of range");
  Vector v(2);
  EXPECT_EXIT(v(3), ::testing::ExitedWithCode(1), "operator\\(\\): index out of range");
}

TEST_F(MatrixDeathTest, TooManyElementsEndsTheProcess) {
  // One element more than the 90 x 91 = 8190 that are still accepted. The message gives the
  // requested count first, then the limit.
  EXPECT_EXIT(Matrix(1, 8191), ::testing::ExitedWithCode(1),
              "n tried, max possible: 8191 8190\n.*SetupVectors: too many elements in vector");
  EXPECT_EXIT(Vector(8191), ::testing::ExitedWithCode(1), "n tried, max possible: 8191 8190");
}

TEST_F(MatrixDeathTest, BadShapesEndTheProcess) {
  // A zero dimension is refused with the same message as a negative one, so an empty matrix cannot
  // be built this way.
  EXPECT_EXIT(Matrix(0, 2), ::testing::ExitedWithCode(1), "Negative index to Matrix constructor");
  EXPECT_EXIT(Matrix(2, -1), ::testing::ExitedWithCode(1), "Negative index to Matrix constructor");
  EXPECT_EXIT(Vector(0), ::testing::ExitedWithCode(1), "SetupVectors: n < 0");
  EXPECT_EXIT(Inv(Matrix(2, 3)), ::testing::ExitedWithCode(1), "INVERSE: matrix a not square");
  Matrix rectangle(3, 2);
  EXPECT_EXIT(Sweep(rectangle, 1, 2), ::testing::ExitedWithCode(1), "sweep: matrix a not square");
  EXPECT_EXIT(Matrix(2, 2) + Matrix(2, 3), ::testing::ExitedWithCode(1),
              "matrices do not conform in addition");
}

TEST_F(MatrixDeathTest, CorruptOperandEndsTheProcess) {
  Matrix a(2, 2);
  const Matrix b(2, 2);
  a.Elements()[-1] = 0.0;  // an overwrite in front of the first element
  // The message names the damaged operand, so both positions are tried. The damage stays in place
  // between the checks because each exit happens in a child process.
  EXPECT_EXIT(a * b, ::testing::ExitedWithCode(1), "MATRIX ERROR: Matrix \\*: a is garbage");
  EXPECT_EXIT(b * a, ::testing::ExitedWithCode(1), "MATRIX ERROR: Matrix \\*: b is garbage");
  EXPECT_EXIT(Inv(a), ::testing::ExitedWithCode(1), "Inv: a is garbage");
  Matrix c(2, 2);
  EXPECT_EXIT(c = a, ::testing::ExitedWithCode(1), "Matrix Assignment: a is garbage");
  a.Elements()[-1] = 23130.0;  // repaired, so that its destruction is clean
}

TEST_F(MatrixDeathTest, DestroyingTwiceEndsTheProcess) {
  const auto destroyTwice = [] {
    // Raw storage with placement new leaves the destructor calls to the lambda; an ordinary local
    // object would be destroyed once more at the end of its scope.
    alignas(Vector) unsigned char storage[sizeof(Vector)];
    auto* vector = new (storage) Vector(3);
    vector->~Vector();
    vector->~Vector();
  };
  EXPECT_EXIT(destroyTwice(), ::testing::ExitedWithCode(1),
              "PurgeVectors: attempting to delete a deleted vector");
}

}  // namespace
}  // namespace quendalrix
