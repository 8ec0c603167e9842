// Conventions shared by translation and rotation: the whole-number test, the
// checks of the common argument list and the sharing of a landed unit square
// over the four output elements it overlaps.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "dialogue/real_to_int.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/region_frame.h"

namespace talvo {

// v counts as whole when |NINT(v) - v| < max(v / 10^6, 10^-30): the tolerance
// follows v itself, so a negative value must be exactly whole.
inline bool is_whole(float v) {
  const float nearest = std::round(v);
  const float tolerance = v / 1.0e6f > 1.0e-30f ? v / 1.0e6f : 1.0e-30f;
  return std::fabs(nearest - v) < tolerance;
}

// The checks of the transformation family: the input region, the output
// dimensions, and the output region inside the output array (which every
// write of the family relies on). True when the routine must return.
inline bool transform_checks_fail(const DIM_RECORD& dim, const REGION_RECORD& region, const DIM_RECORD& out_dim,
                                  const REGION_RECORD& out_region, int32_t& status, std::string_view position) {
  if (status_bad_on_entry(status, position)) return true;
  IO_REGION_CHECK(dim, region, status);
  if (out_dim.x < 1) status = 1;
  else if (out_dim.y < 1) status = 2;
  if (status == STATUS_GOOD) IO_REGION_CHECK(out_dim, out_region, status);
  return ma_checks_failed(status, position);
}

// Whole part of a finite or infinite position, far outside any array when
// huge; NaN lands nowhere (callers test finiteness first).
inline int64_t floor_cell(float p) { return static_cast<int64_t>(real_to_floor_int(p)); }

// Adds the shares of a unit square whose lower-left corner lands at (lx, ly)
// to the output elements it overlaps inside the output region.
inline void share_unit_square(float lx, float ly, float value, const DIM_RECORD& out_dim,
                              const REGION_RECORD& out_region, float* out) {
  if (!std::isfinite(lx) || !std::isfinite(ly)) return;
  const int64_t i = floor_cell(lx) + 1;
  const int64_t j = floor_cell(ly) + 1;
  const float fx = lx - std::floor(lx);
  const float fy = ly - std::floor(ly);
  const float v = rebin_carrier(value);
  if (inside_region(out_region, i, j)) out[element(out_dim, i, j)] += rebin_share(v, 1.0f - fx, 1.0f - fy);
  if (inside_region(out_region, i + 1, j)) out[element(out_dim, i + 1, j)] += rebin_share(v, fx, 1.0f - fy);
  if (inside_region(out_region, i, j + 1)) out[element(out_dim, i, j + 1)] += rebin_share(v, 1.0f - fx, fy);
  if (inside_region(out_region, i + 1, j + 1)) out[element(out_dim, i + 1, j + 1)] += rebin_share(v, fx, fy);
}

}  // namespace talvo
