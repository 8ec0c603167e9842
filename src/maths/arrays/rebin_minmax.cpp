#include "maths/arrays/rebin_minmax.h"

#include "dialogue/status.h"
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
  for (int64_t q = 0; q < ny / y_bin; ++q)
    for (int64_t p = 0; p < nx / x_bin; ++p) {
      float sum = 0.0f;
      for (int64_t r = 0; r < y_bin; ++r) {
        const float* row = array + element(dim, region.x_start + p * x_bin, region.y_start + q * y_bin + r);
        for (int32_t k = 0; k < x_bin; ++k) sum += row[k];
      }
      const float mean = sum / count;
      if (mean < lo) lo = mean;
      if (mean > hi) hi = mean;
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
