/*
 * Undoes the forward transform's steps in reverse order. The pair-0 column is recombined first, so
 * that the pass along y can treat each pair as one complex number; the pass along x then turns
 * each row's pairs into reals, and a last sweep divides the block by nx ny. The flag is set only
 * at the end, so a call that fails on the way leaves it as it was.
 */
#include "maths/arrays/fourier_inverse_2d.h"

#include <utility>

#include "dialogue/status.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_inverse_x.h"
#include "maths/arrays/fourier_inverse_y.h"
#include "maths/arrays/fourier_tables.h"

using namespace talvo;

namespace {

constexpr int64_t INVERSE_TABLE_STEP = 16;

}  // namespace

void MA_2DIHFFT(const DIM_RECORD& dim, const DIM_RECORD& size, bool natural_order, bool& tables_ready,
                float* x_table, float* y_table, float* array, int32_t& status) {
  constexpr std::string_view position = "Subroutine MA_2DIHFFT V0.2 ";
  if (status_bad_on_entry(status, position)) return;

  const int32_t error = fft_2d_size_error(dim, size, status);
  if (error != 0) return status_fail(status, MA_BASE + error, position);
  const int64_t nx = size.x, ny = size.y;

  if (!tables_ready) MA_EXPNT(2 * int64_t{dim.y}, 2 * ny, INVERSE_TABLE_STEP, y_table, status);
  const int64_t stride = dim.x;
  if (ny > 1) {
    // Recombine the pair-0 column into Z(v) = F(0, v) + i F(nx/2, v), the
    // reverse of the forward transform's separation.
    std::swap(array[1], array[(ny / 2) * stride]);
    // Rows 0 and ny/2 hold two reals each and need only the swap above; with ny = 2 this loop is
    // empty.
    for (int64_t v = 1; v < ny / 2; ++v) {
      float* za = array + v * stride;
      float* zb = array + (ny - v) * stride;
      const float ar = za[0], ai = za[1], br = zb[0], bi = zb[1];
      za[0] = ar - bi;
      za[1] = ai + br;
      zb[0] = ar + bi;
      zb[1] = br - ai;
    }
    MA_IROWFFT(dim, size, natural_order, y_table, array, status);
  }
  if (status != STATUS_GOOD) return;

  if (!tables_ready) {
    if (ny < nx) {
      MA_EXPNT(2 * int64_t{dim.x}, 2 * nx, INVERSE_TABLE_STEP, x_table, status);
    } else {
      // exp(2 pi i j / nx) is entry j ny / nx of the y table.
      const int64_t ratio = ny / nx;
      // For nx = 4 and ny = 8 the ratio is 2, and x entry 3 is y entry 6, since 6/8 = 3/4.
      for (int64_t j = 0; j < nx; ++j) {
        x_table[2 * j] = y_table[2 * j * ratio];
        x_table[2 * j + 1] = y_table[2 * j * ratio + 1];
      }
    }
  }
  MA_IHCLFFT(dim, size, natural_order, x_table, array, status);
  if (status != STATUS_GOOD) return;

  const float scale = static_cast<float>(nx * ny);
  for (int64_t y = 0; y < ny; ++y) {
    float* row = array + y * stride;
    for (int64_t x = 0; x < nx; ++x) row[x] /= scale;
  }
  tables_ready = true;
}
