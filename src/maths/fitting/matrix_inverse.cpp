#include "maths/fitting/matrix_inverse.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include "dialogue/status.h"
#include "maths/fitting/lapack_library.h"

void MA_MATINVERSE(int32_t dim1, int32_t dim2, const float* matrix, int32_t n, int32_t& result, float* inverse,
                   int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_MATINVERSE V0.2";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (dim1 < 1) return talvo::status_fail(status, talvo::MA_BASE + 1, kPosition);
  if (dim2 < 1) return talvo::status_fail(status, talvo::MA_BASE + 2, kPosition);
  // An order below 1 would make LAPACK report an illegal argument and stop
  // the program, so it is refused here.
  if (n < 1 || n > dim1) return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);
  if (n > dim2) return talvo::status_fail(status, talvo::MA_BASE + 6, kPosition);
  // Without the library no inverse can be made: the caller sees it as a
  // matrix that cannot be inverted.
  const talvo::lapack_library* lapack = talvo::lapack_library_or_say();
  if (lapack == nullptr) {
    result = 1;
    return;
  }

  std::vector<int> pivots;
  std::vector<float> work;
  // A work array of n x n reals is generous; LAPACK needs at least n.
  const int64_t square = int64_t{n} * n;
  const int lwork = static_cast<int>(std::min<int64_t>(square, std::numeric_limits<int>::max()));
  try {
    pivots.resize(static_cast<std::size_t>(n));
    work.resize(static_cast<std::size_t>(lwork));
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::MA_BASE + 1002, kPosition);
  }

  const std::size_t ld = static_cast<std::size_t>(dim1);
  for (int32_t j = 0; j < n; ++j)
    std::copy(matrix + j * ld, matrix + j * ld + static_cast<std::size_t>(n), inverse + j * ld);

  const int order = n;
  const int lda = dim1;
  int info = 0;
  lapack->sgetrf_(&order, &order, inverse, &lda, pivots.data(), &info);
  result = info;
  if (info != 0) return;
  lapack->sgetri_(&order, inverse, &lda, pivots.data(), work.data(), &lwork, &info);
  result = info;
}
