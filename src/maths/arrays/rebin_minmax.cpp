#include "maths/arrays/rebin_minmax.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/extremes.h"
#include "maths/arrays/finite_extremes.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// True when the block means were found; the checks come first.
bool block_range(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, int32_t x_bin,
                 int32_t y_bin, float& lo, float& hi, int32_t& status, std::string_view position) {
  if (status_bad_on_entry(status, position)) return false;
  int32_t region_status = status;
  IO_REGION_CHECK(dim, region, region_status);
  const int64_t nx = static_cast<int64_t>(region.x_end) - region.x_start + 1;
  const int64_t ny = static_cast<int64_t>(region.y_end) - region.y_start + 1;
  if (x_bin < 1 || x_bin > nx) {
    status_fail(status, MA_BASE + 17, position);
    return false;
  }
  if (y_bin < 1 || y_bin > ny) {
    status_fail(status, MA_BASE + 18, position);
    return false;
  }
  if (region_status != STATUS_GOOD) {
    status_fail(status, MA_BASE + region_status, position);
    return false;
  }
  lo = MA_HUGE;
  hi = -MA_HUGE;
  const float count = static_cast<float>(static_cast<int64_t>(x_bin) * y_bin);
  // The blocks of one band of rows are summed together, row by row, so the
  // image is read in storage order; each block's sum takes its elements in
  // the same order as a block summed on its own.
  const int64_t blocks = nx / x_bin;
  std::vector<float> sums(static_cast<std::size_t>(blocks));
  // Dividing by the positive count keeps the order of the sums, so the
  // extreme means are the extreme sums divided once.
  // A value that is a number moves both from their starts at infinity (or
  // equals them), so the lowest is above the highest only when no value
  // took part.
  float lowest_sum = std::numeric_limits<float>::infinity();
  float highest_sum = -std::numeric_limits<float>::infinity();
  // The means of blocks whose single-precision sums overflowed.
  float lowest_wide = std::numeric_limits<float>::infinity();
  float highest_wide = -std::numeric_limits<float>::infinity();
  // Blocks of one element are the elements themselves.
  if (x_bin == 1 && y_bin == 1) {
    region_extremes(dim, region, array, nullptr, lowest_sum, highest_sum);
    // An infinite element is no level to show: the extremes are then those
    // of the finite elements.
    if (lowest_sum == -std::numeric_limits<float>::infinity() ||
        highest_sum == std::numeric_limits<float>::infinity()) {
      // Without a finite element the lowest stays above the highest.
      const finite_extent extent = finite_extremes(dim, region, array);
      lowest_sum = extent.minimum;
      highest_sum = extent.maximum;
    }
  }
  for (int64_t q = 0; q < ny / y_bin && (x_bin > 1 || y_bin > 1); ++q) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int64_t r = 0; r < y_bin; ++r) {
      const float* row = array + element(dim, region.x_start, region.y_start + q * y_bin + r);
      for (int64_t p = 0; p < blocks; ++p) {
        const float* block = row + p * x_bin;
        float sum = sums[static_cast<std::size_t>(p)];
        for (int32_t k = 0; k < x_bin; ++k) sum += block[k];
        sums[static_cast<std::size_t>(p)] = sum;
      }
    }
    // A block with an element that is not finite has no mean to show. One
    // of finite elements whose sum passed the largest single-precision
    // value (elements near it) has its mean taken in double precision.
    for (int64_t p = 0; p < blocks; ++p) {
      float& sum = sums[static_cast<std::size_t>(p)];
      if (std::isfinite(sum)) continue;
      sum = std::numeric_limits<float>::quiet_NaN();
      double wide = 0.0;
      for (int64_t r = 0; r < y_bin; ++r) {
        const float* block = array + element(dim, region.x_start + p * x_bin, region.y_start + q * y_bin + r);
        for (int32_t k = 0; k < x_bin; ++k) wide += block[k];
      }
      if (!std::isfinite(wide)) continue;
      const float mean = static_cast<float>(wide / (static_cast<double>(x_bin) * y_bin));
      if (mean < lowest_wide) lowest_wide = mean;
      if (mean > highest_wide) highest_wide = mean;
    }
    run_extremes(sums.data(), nullptr, blocks, lowest_sum, highest_sum);
  }
  // The means themselves, so that means beyond MA_HUGE are found too.
  if (lowest_sum <= highest_sum) {
    lo = lowest_sum / count;
    hi = highest_sum / count;
  }
  if (lowest_wide <= highest_wide) {
    if (lowest_sum > highest_sum || lowest_wide < lo) lo = lowest_wide;
    if (lowest_sum > highest_sum || highest_wide > hi) hi = highest_wide;
  }
  return true;
}

}  // namespace

void MA_REBINMINMAX(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, int32_t x_bin,
                    int32_t y_bin, float& minimum, float& maximum, int32_t& status) {
  float lo, hi;
  if (!block_range(dim, region, array, x_bin, y_bin, lo, hi, status, "Subroutine MA_REBINMINMAX V0.2 ")) return;
  minimum = lo;
  maximum = hi;
}

void MA_REBINMIN(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, int32_t x_bin,
                 int32_t y_bin, float& minimum, int32_t& status) {
  float lo, hi;
  if (!block_range(dim, region, array, x_bin, y_bin, lo, hi, status, "Subroutine MA_REBINMIN V0.1 ")) return;
  minimum = lo;
}

void MA_REBINMAX(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, int32_t x_bin,
                 int32_t y_bin, float& maximum, int32_t& status) {
  float lo, hi;
  if (!block_range(dim, region, array, x_bin, y_bin, lo, hi, status, "Subroutine MA_REBINMAX V0.1 ")) return;
  maximum = hi;
}
