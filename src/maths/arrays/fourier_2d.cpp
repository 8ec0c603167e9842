#include "maths/arrays/fourier_2d.h"

#include <utility>

#include "dialogue/status.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_tables.h"
#include "maths/arrays/fourier_x.h"
#include "maths/arrays/fourier_y.h"

using namespace talvo;

namespace {

constexpr int64_t TABLE_STEP = 16;

}  // namespace

void MA_2DFRFFT(const DIM_RECORD& dim, const DIM_RECORD& size, int32_t rows, bool natural_order,
                bool& tables_ready, float* x_table, float* y_table, float* array, int32_t& status) {
  constexpr std::string_view position = "Subroutine MA_2DFRFFT V0.2 ";
  if (status_bad_on_entry(status, position)) return;

  // The size check writes its lines whatever the number of rows; the rows
  // are tested first.
  const int32_t size_error = fft_2d_size_error(dim, size, status);
  const int32_t error = rows < 0 || rows > size.y ? 18 : size_error;
  if (error != 0) return status_fail(status, MA_BASE + error, position);
  const int64_t nx = size.x, ny = size.y;

  if (!tables_ready) MA_EXPNT(2 * int64_t{dim.x}, 2 * nx, TABLE_STEP, x_table, status);
  MA_FRCLFFT(dim, DIM_RECORD{size.x, rows}, natural_order, x_table, array, status);
  if (status != STATUS_GOOD) return;
  if (ny == 1) {
    tables_ready = true;
    return;
  }

  if (!tables_ready) {
    if (nx < ny) {
      MA_EXPNT(2 * int64_t{dim.y}, 2 * ny, TABLE_STEP, y_table, status);
    } else {
      // exp(2 pi i j / ny) is entry j nx / ny of the x table.
      const int64_t ratio = nx / ny;
      for (int64_t j = 0; j < ny; ++j) {
        y_table[2 * j] = x_table[2 * j * ratio];
        y_table[2 * j + 1] = x_table[2 * j * ratio + 1];
      }
    }
  }
  MA_FROWFFT(dim, size, natural_order, y_table, array, status);

  if (status == STATUS_GOOD) {
    // Pair 0 of row v holds Z(v) = A^(v) + i B^(v), the transforms along y of
    // the frequencies 0 and nx/2 along x; separate the two.
    const int64_t stride = dim.x;
    float* pair0 = array;
    float* pair_half = array + (ny / 2) * stride;
    std::swap(pair0[1], pair_half[0]);
    for (int64_t v = 1; v < ny / 2; ++v) {
      float* z1 = array + v * stride;
      float* z2 = array + (ny - v) * stride;
      const float z1r = z1[0], z1i = z1[1], z2r = z2[0], z2i = z2[1];
      z1[0] = 0.5f * (z1r + z2r);
      z1[1] = 0.5f * (z1i - z2i);
      z2[0] = 0.5f * (z1i + z2i);
      z2[1] = 0.5f * (z2r - z1r);
    }
  }
  tables_ready = true;
}
