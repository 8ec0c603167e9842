#include "maths/arrays/fourier_y.h"

#include <algorithm>

#include "dialogue/status.h"
#include "maths/arrays/fourier_common.h"

using namespace talvo;

namespace {

constexpr float P_Y = 0.70710677f;  // 1/sqrt(2)

// (x + iy) times the root in place, all pairs of a row.
void twiddle_row(float* row, int64_t pairs, const Twiddle& w) {
  for (int64_t p = 0; p < pairs; ++p) w.apply(row[2 * p], row[2 * p + 1], row[2 * p], row[2 * p + 1]);
}

// a <- a + b, b <- a - b over all pairs of two rows.
void butterfly_rows(float* a, float* b, int64_t reals) {
  for (int64_t i = 0; i < reals; ++i) {
    const float s = a[i] + b[i];
    b[i] = a[i] - b[i];
    a[i] = s;
  }
}

// One radix-8 decimation-in-frequency butterfly over the eight rows x[t],
// for the offset j within its group of span S = 8 s; u is the table step
// ny / S. Written as three radix-2 stages; the third stage leaves its
// results in three-bit reversed order.
void radix8_rows(float* const x[8], int64_t pairs, const float* table, int64_t ny, int64_t u, int64_t j,
                 bool span8) {
  const int64_t reals = 2 * pairs;
  // First stage: rows t and t + 4; the differences take
  // exp(+2 pi i (j + t s) / S) = entry u j + t ny / 8.
  for (int t = 0; t < 4; ++t) butterfly_rows(x[t], x[t + 4], reals);
  if (span8) {
    // exp(2 pi i t / 8) for t = 1, 2, 3 as sums and exchanges.
    for (int64_t p = 0; p < pairs; ++p) {
      float* d1 = x[5] + 2 * p;
      const float r1 = d1[0], i1 = d1[1];
      d1[0] = P_Y * (r1 - i1);
      d1[1] = P_Y * (r1 + i1);
      float* d2 = x[6] + 2 * p;
      const float r2 = d2[0];
      d2[0] = -d2[1];
      d2[1] = r2;
      float* d3 = x[7] + 2 * p;
      const float r3 = d3[0], i3 = d3[1];
      d3[0] = -P_Y * (r3 + i3);
      d3[1] = P_Y * (r3 - i3);
    }
  } else {
    for (int t = 0; t < 4; ++t) {
      if (t == 0 && j == 0) continue;
      twiddle_row(x[t + 4], pairs, table_root(table, u * j + t * (ny / 8)));
    }
  }
  // Second stage: rows t and t + 2 of each half; the differences take
  // exp(+2 pi i 2 (j + t s) / S) = entry 2 u j + t ny / 4.
  for (int h = 0; h < 8; h += 4) {
    butterfly_rows(x[h], x[h + 2], reals);
    butterfly_rows(x[h + 1], x[h + 3], reals);
    if (span8) {
      for (int64_t p = 0; p < pairs; ++p) {
        float* d = x[h + 3] + 2 * p;
        const float r = d[0];
        d[0] = -d[1];
        d[1] = r;
      }
    } else {
      if (j != 0) twiddle_row(x[h + 2], pairs, table_root(table, 2 * u * j));
      twiddle_row(x[h + 3], pairs, table_root(table, 2 * u * j + ny / 4));
    }
  }
  // Third stage: neighbouring rows; the differences take entry 4 u j.
  for (int h = 0; h < 8; h += 2) {
    butterfly_rows(x[h], x[h + 1], reals);
    if (j != 0 && !span8) twiddle_row(x[h + 1], pairs, table_root(table, 4 * u * j));
  }
}

}  // namespace

void MA_FROWFFT(const DIM_RECORD& dim, const DIM_RECORD& size, bool natural_order, const float* table,
                float* array, int32_t& status) {
  const int64_t ny = size.y;
  if (!fft_length_ok(ny)) return status_fail(status, MA_BASE + 26, "Subroutine MA_FROWFFT V0.2 ");
  const int32_t m = halvings(ny);
  const int64_t pairs = size.x / 2;
  const int64_t reals = 2 * pairs;
  const int64_t stride = dim.x;
  auto row = [&](int64_t r) { return array + r * stride; };

  // Radix-8 passes from span ny down.
  int64_t span = ny;
  for (int32_t pass = 0; pass < m / 3; ++pass, span /= 8) {
    const int64_t s = span / 8;
    const int64_t u = ny / span;
    const bool span8 = span == 8;
    for (int64_t g = 0; g < ny; g += span)
      for (int64_t j = 0; j < s; ++j) {
        float* const x[8] = {row(g + j),         row(g + j + s),     row(g + j + 2 * s), row(g + j + 3 * s),
                             row(g + j + 4 * s), row(g + j + 5 * s), row(g + j + 6 * s), row(g + j + 7 * s)};
        radix8_rows(x, pairs, table, ny, u, j, span8);
      }
  }
  if (m % 3 == 2) {
    for (int64_t g = 0; g < ny; g += 4) {
      float *a0 = row(g), *a1 = row(g + 1), *a2 = row(g + 2), *a3 = row(g + 3);
      for (int64_t p = 0; p < pairs; ++p) {
        const int64_t i = 2 * p;
        const float s02r = a0[i] + a2[i], s02i = a0[i + 1] + a2[i + 1];
        const float d02r = a0[i] - a2[i], d02i = a0[i + 1] - a2[i + 1];
        const float s13r = a1[i] + a3[i], s13i = a1[i + 1] + a3[i + 1];
        const float d13r = a1[i] - a3[i], d13i = a1[i + 1] - a3[i + 1];
        a0[i] = s02r + s13r;
        a0[i + 1] = s02i + s13i;
        a1[i] = s02r - s13r;
        a1[i + 1] = s02i - s13i;
        a2[i] = d02r - d13i;
        a2[i + 1] = d02i + d13r;
        a3[i] = d02r + d13i;
        a3[i + 1] = d02i - d13r;
      }
    }
  } else if (m % 3 == 1) {
    for (int64_t g = 0; g < ny; g += 2) butterfly_rows(row(g), row(g + 1), reals);
  }

  // Rows into natural order (bit reversal of the row index).
  const int64_t width = natural_order ? reals : std::min<int64_t>(2, reals);
  int64_t j = 0;
  for (int64_t i = 0; i < ny - 1; ++i) {
    if (i < j) std::swap_ranges(row(i), row(i) + width, row(j));
    int64_t k = ny / 2;
    while (k <= j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
}
