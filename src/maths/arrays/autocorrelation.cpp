/*
 * Transforms the block forward, replaces the packed spectrum by its squared magnitudes and
 * transforms back, all in the caller's array. The size check comes before the table allocation,
 * and a failed transform ends the work at once. The optional centring runs last, on the finished
 * values.
 */
#include "maths/arrays/autocorrelation.h"

#include <new>
#include <utility>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/fourier_2d.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_inverse_2d.h"

using namespace talvo;

namespace {

// |F|^2 in the packed layout: every pair becomes (re^2 + im^2, 0), except
// the two pairs that hold four real values, whose reals are squared each on
// its own.
void power_spectrum(const DIM_RECORD& dim, int64_t nx, int64_t ny, float* array) {
  const int64_t stride = dim.x;
  float* corner = array;
  float* middle = array + (ny / 2) * stride;
  // Saved before the loop, which treats these pairs as complex too: a corner of (3, 4) would
  // become (25, 0), where 9 and 16 are wanted. With ny = 1 both pointers name the same pair, and
  // the same squares are written twice.
  const float c0 = corner[0], c1 = corner[1], m0 = middle[0], m1 = middle[1];
  for (int64_t y = 0; y < ny; ++y) {
    float* row = array + y * stride;
    for (int64_t p = 0; p < nx / 2; ++p) {
      const float re = row[2 * p], im = row[2 * p + 1];
      row[2 * p] = re * re + im * im;
      row[2 * p + 1] = 0.0f;
    }
  }
  corner[0] = c0 * c0;
  corner[1] = c1 * c1;
  middle[0] = m0 * m0;
  middle[1] = m1 * m1;
}

// Cyclic move by nx/2 columns and ny/2 rows (nx, ny even).
void centre_block(const DIM_RECORD& dim, int64_t nx, int64_t ny, float* array) {
  const int64_t stride = dim.x;
  const int64_t hx = nx / 2, hy = ny / 2;
  for (int64_t y = 0; y < hy; ++y) {
    float* upper = array + y * stride;
    float* lower = array + (y + hy) * stride;
    // Swapping opposite quarters does the cyclic move without a work array: in a 4 x 4 block,
    // offset (0, 0) trades places with (2, 2), and (2, 0) with (0, 2).
    for (int64_t x = 0; x < hx; ++x) std::swap(upper[x], lower[hx + x]);
    for (int64_t x = 0; x < nx - hx; ++x) std::swap(upper[hx + x], lower[x]);
  }
}

}  // namespace

void MA_AUTOCORRELATION(bool centre, const DIM_RECORD& dim, const DIM_RECORD& size, int32_t rows, float* array,
                        int32_t& status) {
  constexpr std::string_view position = "Subroutine MA_AUTOCORRELATION V0.4 ";
  if (status_bad_on_entry(status, position)) return;

  const int32_t error = fft_2d_size_error(dim, size, status);
  if (error != 0) return status_fail(status, MA_BASE + error, position);
  const int64_t nx = size.x, ny = size.y;

  std::vector<float> x_table, y_table;
  try {
    x_table.resize(static_cast<std::size_t>(2 * nx));
    y_table.resize(static_cast<std::size_t>(2 * ny));
  } catch (const std::bad_alloc&) {
    return status_fail(status, MA_BASE + 1002, position);
  }

  // Both transforms get the same flag and tables, so the tables must outlive the two calls.
  bool tables_ready = false;
  MA_2DFRFFT(dim, size, rows, true, tables_ready, x_table.data(), y_table.data(), array, status);
  if (status != STATUS_GOOD) return;
  power_spectrum(dim, nx, ny, array);
  MA_2DIHFFT(dim, size, true, tables_ready, x_table.data(), y_table.data(), array, status);
  if (status != STATUS_GOOD) return;
  if (centre && ny >= 2) centre_block(dim, nx, ny, array);
}
