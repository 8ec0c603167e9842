/*
 * Turns a band of pixel rows into X and Y distortions at the pixel edges, so that the re-binning
 * loops only look values up. The constructor must succeed first, as it sets the half pixel sizes,
 * the work space and the column edges that each later evaluate call uses. The blocks live in the
 * caller's arrays, and each evaluate call overwrites the block before it.
 */
#include "distortion/spline_blocks.h"

#include <algorithm>
#include <new>

#include "dialogue/status.h"
#include "maths/fitting/spline_surface.h"

namespace talvo {

// Axis values 0.5, 1.5 and 2.5 with limits 1 and 3 give 2.0 / (2 * 2) = 0.5.
float half_pixel_size(const std::vector<float>& axis, int32_t first, int32_t last) {
  if (last == first) return 0.5f;
  return (axis[static_cast<std::size_t>(last - 1)] - axis[static_cast<std::size_t>(first - 1)]) /
         (static_cast<float>(last - first) * 2.0f);
}

spline_row_blocks::spline_row_blocks(const IMAGE_RECORD& input, int32_t xs, int32_t xe,
                                     const SPLINE_SURFACE_VALUES& x_distortion,
                                     const SPLINE_SURFACE_VALUES& y_distortion, const spline_block_arrays& arrays,
                                     int32_t& status)
    : input_(input), nc_(xe - xs + 1), x_distortion_(x_distortion), y_distortion_(y_distortion), arrays_(arrays) {
  hx_ = half_pixel_size(input.XAXIS, input.roi.x_start, input.roi.x_end);
  hy_ = half_pixel_size(input.YAXIS, input.roi.y_start, input.roi.y_end);
  try {
    // Four values for each edge; xe + 1 covers the nc_ + 1 edges because xs is at least 1.
    x_work_.assign(4 * static_cast<std::size_t>(xe + 1), 0.0f);
    y_work_.assign(4 * static_cast<std::size_t>(arrays.block_rows), 0.0f);
    x_intervals_.assign(static_cast<std::size_t>(xe + 1), 0);
    y_intervals_.assign(static_cast<std::size_t>(arrays.block_rows), 0);
  } catch (const std::bad_alloc&) {
    status = TVO_BASE + 1002;
    return;
  }
  for (int32_t k = 1; k <= nc_; ++k) arrays_.column_edges[k - 1] = input.XAXIS[static_cast<std::size_t>(xs + k - 2)] - hx_;
  arrays_.column_edges[nc_] = input.XAXIS[static_cast<std::size_t>(xe - 1)] + hx_;
}

void spline_row_blocks::evaluate_surface(const SPLINE_SURFACE_VALUES& surface, int32_t m, float* block,
                                         int32_t& status) {
  // Only the part in use is evaluated, while block_columns stays the stride that at() relies on.
  const REGION_RECORD region{1, 1, nc_ + 1, m};
  const int32_t coefficients = (surface.nx - 4) * (surface.ny - 4);
  MA_CAL_2DNCUBSPLINE(1, surface.nx, surface.nx, surface.x_knots.data(), surface.ny, surface.ny,
                      surface.y_knots.data(), coefficients, surface.coefficients.data(), arrays_.block_columns,
                      arrays_.column_edges, arrays_.block_rows, arrays_.row_edges, region,
                      static_cast<int32_t>(x_work_.size()), static_cast<int32_t>(y_work_.size()), block,
                      x_work_.data(), y_work_.data(), x_intervals_.data(), y_intervals_.data(), status);
}

int32_t spline_row_blocks::evaluate(int32_t s, int32_t ye, int32_t& status) {
  // The pixel rows s to ye have ye - s + 2 edges. With 10 block rows and ye 12, s = 1 gives m = 10
  // for rows 1 to 9, then s = 10 gives m = 4 for rows 10 to 12. At least 2 block rows are needed.
  const int32_t m = std::min(arrays_.block_rows, ye - s + 2);
  for (int32_t j = 1; j <= m - 1; ++j) arrays_.row_edges[j - 1] = input_.YAXIS[static_cast<std::size_t>(s + j - 2)] - hy_;
  arrays_.row_edges[m - 1] = input_.YAXIS[static_cast<std::size_t>(s + m - 3)] + hy_;
  evaluate_surface(x_distortion_, m, arrays_.x_block, status);
  evaluate_surface(y_distortion_, m, arrays_.y_block, status);
  return m;
}

}  // namespace talvo
