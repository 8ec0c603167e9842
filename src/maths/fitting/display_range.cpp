/*
 * Derives the low and high display levels of a region from the statistics of a few boxes instead
 * of from the whole region. The region is checked first, then searched for elements that are not
 * finite, which decides between plain and masked statistics. A local function then turns each box
 * into a range and merges it into the caller's two levels. The centre box is used for a region of
 * any size; the others are added as the region grows.
 */
#include "maths/fitting/display_range.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "maths/fitting/region_statistics.h"

using namespace talvo;

void MA_DIFZSCALE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float& lower, float& upper,
                  int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_DIFZSCALE V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  if (c != STATUS_GOOD) return status_fail(status, MA_BASE + c, kPosition);

  const int64_t xs = region.x_start, ys = region.y_start, xe = region.x_end, ye = region.y_end;
  const int64_t cx = (xs + xe) / 2;
  const int64_t cy = (ys + ye) / 2;
  const int64_t ex = xe - xs;
  const int64_t ey = ye - ys;
  // Half the width of the centre box, at least 60. Columns 1 to 1000 give ex = 999, hx = 200 and
  // cx = 500, so the box runs from 300 to 700.
  const int64_t hx = std::max<int64_t>((ex + 1) / 5, 60);
  const int64_t hy = std::max<int64_t>((ey + 1) / 5, 60);

  // Elements that are not finite are left out of the boxes' figures, as if
  // masked; the mask is made only when there are such elements.
  std::vector<uint8_t> not_finite;
  for (int64_t y = ys; y <= ye && not_finite.empty(); ++y)
    for (int64_t x = xs; x <= xe; ++x)
      if (!std::isfinite(array[element(dim, x, y)])) {
        // Sized for the whole array, not the region, because it is indexed by the same element()
        // offsets as the data. Filling it also ends the outer loop, whose condition asks for an
        // empty mask.
        not_finite.assign(static_cast<std::size_t>(dim.x) * static_cast<std::size_t>(dim.y), 0);
        break;
      }
  if (!not_finite.empty())
    for (int64_t y = ys; y <= ye; ++y)
      for (int64_t x = xs; x <= xe; ++x)
        if (!std::isfinite(array[element(dim, x, y)])) not_finite[element(dim, x, y)] = 1;

  // The range of one box, clipped to the region; the first box sets the
  // result and every further one widens it. A box without a finite element
  // gives none.
  bool first = true;
  auto sample = [&](int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
    // Clipping is done in 64 bits before narrowing, so a box reaching past the region cannot
    // overflow the 32-bit fields.
    const REGION_RECORD box{static_cast<int32_t>(std::max(xs, x0)), static_cast<int32_t>(std::max(ys, y0)),
                            static_cast<int32_t>(std::min(xe, x1)), static_cast<int32_t>(std::min(ye, y1))};
    float maximum = 0.0f, minimum = 0.0f, mean = 0.0f, total = 0.0f, rms = 0.0f, sigma = 0.0f, skew = 0.0f;
    if (not_finite.empty()) {
      float e1 = 0.0f, e2 = 0.0f, e3 = 0.0f, e4 = 0.0f;
      MA_STATISTICS(dim, box, array, maximum, minimum, mean, total, rms, sigma, skew, e1, e2, e3, e4, status);
    } else {
      int32_t count = 0;
      MA_MSTATISTICS(dim, box, array, not_finite.data(), count, maximum, minimum, mean, total, rms, sigma, skew,
                     status);
      if (count < 1) return;
      if (count == 1) sigma = skew = 0.0f;
    }
    // A skewed box gets a narrower range: mean 100, sigma 10 and skewness 2 give 85 to 125 before
    // the limits of minimum and maximum apply, against 70 to 150 without skewness.
    const float s = std::max(1.0f, std::fabs(skew));
    const float lo = std::max(minimum, mean - 3.0f * sigma / s);
    const float hi = std::min(maximum, mean + 5.0f * sigma / s);
    // The flag stays set while boxes give nothing, so the caller's old levels never enter the
    // merge.
    if (first) {
      lower = lo;
      upper = hi;
      first = false;
    } else {
      lower = std::min(lower, lo);
      upper = std::max(upper, hi);
    }
  };

  sample(cx - hx, cx + hx, cy - hy, cy + hy);
  // With ex = 240 the boxes reaching 120 either side of the centre just fit the region.
  if (ex > 239 && ey > 239) {
    sample(cx - 120, cx - 60, cy - 120, cy - 60);
    sample(cx + 60, cx + 120, cy + 60, cy + 120);
  }
  if (ex > 998 && ey > 998) {
    sample(cx - 260, cx - 200, cy + 200, cy + 260);
    sample(cx + 200, cx + 260, cy - 260, cy - 200);
  }
  // From ex = 90 the 60-wide corner boxes may overlap; this does no harm, as only the extremes of
  // the ranges are kept.
  if (ex >= 90 && ey >= 90) {
    sample(xs, xs + 59, ys, ys + 59);
    sample(xe - 59, xe, ys, ys + 59);
    sample(xs, xs + 59, ye - 59, ye);
    sample(xe - 59, xe, ye - 59, ye);
  }
}
