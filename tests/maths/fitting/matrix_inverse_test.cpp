/*
 * Checks matrix inversion by multiplying the result back, and checks how the LAPACK library behind
 * it is loaded. Matrices are stored by columns in arrays that may be larger than the matrix, so
 * filler values around it reveal stray reads and writes. Two kinds of failure are kept apart: bad
 * dimensions set the status and leave the outputs alone, while a singular matrix gives a positive
 * result code with a good status.
 */
#include "maths/fitting/matrix_inverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "maths/fitting/lapack_library.h"
#include "support/capture.h"

using namespace talvo;

namespace matrix_inverse_test {
namespace {

class MatrixInverse : public talvo::test::FreshRun {};

// Product of the leading n x n blocks of two matrices with leading
// dimension ld.
std::vector<double> product(const std::vector<float>& a, const std::vector<float>& b, int ld, int n) {
  // The product is packed with n rows to a column, unlike its inputs, whose columns are ld apart.
  // Callers index it with n for that reason.
  std::vector<double> c(static_cast<std::size_t>(n * n), 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < n; ++k) c[j * n + i] += double{a[k * ld + i]} * b[j * ld + k];
  return c;
}

TEST_F(MatrixInverse, InverseTimesMatrixIsIdentity) {
  // A 3 x 3 UB-like matrix and a 5 x 5 diagonally dominant one, each stored
  // in arrays declared larger than the matrix.
  struct Case {
    int dim1, dim2, n;
  };
  for (const Case c : {Case{3, 3, 3}, Case{4, 6, 3}, Case{7, 5, 5}}) {
    // The filler of 77 lies outside the leading block. Reading it by using n instead of dim1 as
    // the column distance would spoil the inverse: in the 4 x 6 array, column 2 starts at element
    // 4, not 3.
    std::vector<float> a(static_cast<std::size_t>(c.dim1 * c.dim2), 77.0f);
    for (int j = 0; j < c.n; ++j)
      for (int i = 0; i < c.n; ++i)
        a[j * c.dim1 + i] = (i == j ? 4.0f + i : 0.0f) + std::sin(1.3f * i + 0.7f * j + 0.2f);
    const std::vector<float> original = a;
    std::vector<float> inverse(a.size(), -9.0f);
    int32_t result = 99;
    MA_MATINVERSE(c.dim1, c.dim2, a.data(), c.n, result, inverse.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(result, 0);
    // The input must come back unchanged, filler included, although LAPACK factorises in place.
    EXPECT_EQ(a, original);
    // Both orders are multiplied out, since rounding can leave one product closer to the identity
    // than the other.
    const std::vector<double> left = product(inverse, a, c.dim1, c.n);
    const std::vector<double> right = product(a, inverse, c.dim1, c.n);
    for (int j = 0; j < c.n; ++j)
      for (int i = 0; i < c.n; ++i) {
        EXPECT_NEAR(left[j * c.n + i], i == j ? 1.0 : 0.0, 2e-6) << c.dim1 << " " << i << "," << j;
        EXPECT_NEAR(right[j * c.n + i], i == j ? 1.0 : 0.0, 2e-6);
      }
    // Outside the leading block the inverse array is untouched.
    for (int j = 0; j < c.dim2; ++j)
      for (int i = 0; i < c.dim1; ++i)
        if (i >= c.n || j >= c.n) {
          EXPECT_EQ(inverse[j * c.dim1 + i], -9.0f);
        }
  }
}

TEST_F(MatrixInverse, IdentityGivesIdentity) {
  std::vector<float> a = {1, 0, 0, 0, 1, 0, 0, 0, 1}, inverse(9, 5.0f);
  int32_t result = 99;
  MA_MATINVERSE(3, 3, a.data(), 3, result, inverse.data(), status);
  EXPECT_EQ(result, 0);
  // Inverting the identity involves no rounding, so exact equality can be asked for.
  EXPECT_EQ(inverse, a);
}

TEST_F(MatrixInverse, SingularMatrixGivesPositiveCodeAndGoodStatus) {
  // Two equal rows.
  std::vector<float> a = {1, 4, 1, 2, 5, 2, 3, 6, 3}, inverse(9, 0.0f);
  // The code starts at 0, the value for success, so a routine that does not set it fails the test.
  int32_t result = 0;
  MA_MATINVERSE(3, 3, a.data(), 3, result, inverse.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  // LAPACK returns the position of the zero pivot it met, which is positive. Only the sign is
  // checked.
  EXPECT_GT(result, 0);
}

TEST_F(MatrixInverse, BadDimensionsAreRefused) {
  struct Case {
    int32_t dim1, dim2, n, expected;
  };
  // With n = 4, a first dimension of 3 gives 20005 and a second of 3 gives 20006. A zero dimension
  // is reported ahead of n being too large for it, and an n of zero or less gives 20005.
  for (const Case c : {Case{0, 3, 3, 20001}, Case{3, 0, 3, 20002}, Case{3, 4, 4, 20005}, Case{4, 3, 4, 20006},
                       Case{3, 3, 0, 20005}, Case{3, 3, -2, 20005}}) {
    IO_STATUS_RESET(status);
    // Sixteen elements cover the largest case, 4 x 4, so the whole output array can be compared.
    std::vector<float> a(16, 1.0f), inverse(16, 8.0f);
    int32_t result = 42;
    MA_MATINVERSE(c.dim1, c.dim2, a.data(), c.n, result, inverse.data(), status);
    EXPECT_EQ(status, c.expected) << c.dim1 << " " << c.dim2 << " " << c.n;
    EXPECT_EQ(result, 42);
    EXPECT_EQ(inverse, std::vector<float>(16, 8.0f));
    EXPECT_EQ(io_error_position().substr(0, 29), "Subroutine MA_MATINVERSE V0.2");
  }
  // Entered with a bad status: nothing happens.
  int32_t result = 42;
  // The status still holds 20005 from the last loop case. Resetting it here would turn the call
  // below into an ordinary inversion.
  std::vector<float> a(9, 1.0f), inverse(9, 8.0f);
  MA_MATINVERSE(3, 3, a.data(), 3, result, inverse.data(), status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(result, 42);
}

TEST_F(MatrixInverse, ALapackLibraryThatCannotBeLoadedIsNamedWithTheReason) {
  std::string message;
  lapack_library table;
  EXPECT_FALSE(lapack_library_open("libno_such_lapack.so.3", table, message));
  // The text after the colon comes from the system's loader and varies, so only the beginning of
  // the message is compared.
  EXPECT_EQ(message.rfind("ERROR: The LAPACK library (libno_such_lapack.so.3) cannot be loaded: ", 0), 0u) << message;
  // A shared object that loads but is not LAPACK.
  EXPECT_FALSE(lapack_library_open("libm.so.6", table, message));
  EXPECT_EQ(message, "ERROR: The LAPACK library (libm.so.6) has no entry point sgetrf_");
  // After the failed lookup the table must not offer an entry point. The same table is then reused
  // for the real library, which has to be installed for this test to pass.
  EXPECT_EQ(table.sgetrf_, nullptr);
  ASSERT_TRUE(lapack_library_open(LAPACK_LIBRARY_NAME, table, message)) << message;
  EXPECT_NE(table.sgetri_, nullptr);
}

}  // namespace
}  // namespace matrix_inverse_test
