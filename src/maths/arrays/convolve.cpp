/*
 * Weights the input elements around each element of a region with a small kernel and writes the
 * sum to the same place of the output. The sizes are tested first; then the input is reached
 * through an InputView that is told which part of the output will be written, so the loops can
 * store results while they still read neighbours.
 */
#include "maths/arrays/convolve.h"

#include <algorithm>

#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

void MA_SCONVOLUTION(const DIM_RECORD& in_dim, const REGION_RECORD& region, const float* in_array,
                     const DIM_RECORD& kernel_dim, const DIM_RECORD& kernel_size, const float* kernel,
                     const DIM_RECORD& out_dim, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_SCONVOLUTION V0.2 ";
  if (status_bad_on_entry(status, position)) return;

  // The region and kernel checks are reported after the output tests.
  int32_t held = STATUS_GOOD;
  // Both verdicts go to a local status, because an output size below 1 takes precedence over them.
  // The tests against the region's end come last and so see only a region that passed.
  IO_REGION_CHECK(in_dim, region, held);
  IO_SIZE_CHECK(kernel_dim, kernel_size, held);
  if (out_dim.x < 1) {
    status = 1;
  } else if (out_dim.y < 1) {
    status = 2;
  } else if (held != STATUS_GOOD) {
    status = held;
  } else if (out_dim.x < region.x_end) {
    status = 9;
  } else if (out_dim.y < region.y_end) {
    status = 10;
  }
  if (ma_checks_failed(status, position)) return;

  const int64_t xs = region.x_start, xe = region.x_end, ys = region.y_start, ye = region.y_end;
  const int64_t kx = kernel_size.x, ky = kernel_size.y;
  const int64_t lo_x = (kx - 1) / 2, lo_y = (ky - 1) / 2;
  InputView<float> in(in_array, in_dim, region, out_array + element(out_dim, xs, ys), region_span(out_dim, region));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);

  for (int64_t y = ys; y <= ye; ++y) {
    for (int64_t x = xs; x <= xe; ++x) {
      float sum = 0.0f;
      // Kernel rows and columns whose input element lies inside the region.
      const int64_t r_first = std::max<int64_t>(1, ys - y + lo_y + 1), r_last = std::min(ky, ye - y + lo_y + 1);
      // The kernel is cut at the region's edge: with kx = 5, lo_x is 2, and at x = xs c_first is
      // 3, whose input column is xs itself. The sum is not scaled up for the weights cut off.
      const int64_t c_first = std::max<int64_t>(1, xs - x + lo_x + 1), c_last = std::min(kx, xe - x + lo_x + 1);
      for (int64_t r = r_first; r <= r_last; ++r) {
        const float* k_row = kernel + element(kernel_dim, 1, r);
        const int64_t v = y - lo_y + r - 1;
        for (int64_t c = c_first; c <= c_last; ++c) {
          const float product = k_row[c - 1] * *in.at(x - lo_x + c - 1, v);
          sum += product;
        }
      }
      out_array[element(out_dim, x, y)] = sum;
    }
  }
}
