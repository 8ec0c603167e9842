/*
 * Turns points about a centre and then shifts them, and applies the same movement to a whole
 * image. The image is worked forwards: the parts of each input element are dropped into the output
 * elements where they land, and their shares add up there. MA_RROTATE calls MA_TRANSFORM just for
 * the first sub-pixel and reaches the others by adding rotated steps. MA_CAL_2DTRANSFORMATION
 * derives a centre, angle and shift in the form the other two take.
 */
#include "maths/arrays/point_transform.h"

#include <cmath>
#include <vector>

#include "maths/arrays/arithmetic.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/transform_common.h"

using namespace talvo;

void MA_TRANSFORM(float x_centre, float y_centre, float angle, float x_shift, float y_shift, float x_in, float y_in,
                  float& x_out, float& y_out, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_TRANSFORM V0.1 ")) return;
  const float dx = x_in - x_centre;
  const float dy = y_in - y_centre;
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  // An angle of pi / 2 takes the offset (1, 0) to (0, 1), so a positive angle turns the x axis
  // towards the y axis.
  x_out = x_centre + x_shift + dx * c - dy * s;
  y_out = y_centre + y_shift + dx * s + dy * c;
}

void MA_RROTATE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                float y_centre, float angle, float x_shift, float y_shift, int32_t x_subpixels, int32_t y_subpixels,
                const DIM_RECORD& out_dim, const REGION_RECORD& out_region, float* out_array, int32_t& status) {
  const char* position = "Subroutine MA_RROTATE V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  if (out_dim.x < 1) status = 1;
  else if (out_dim.y < 1) status = 2;
  else if (x_subpixels < 1) status = 17;
  else if (y_subpixels < 1) status = 18;
  if (status == STATUS_GOOD) IO_REGION_CHECK(out_dim, out_region, status);
  if (ma_checks_failed(status, position)) return;

  const float s = std::sin(angle);
  const float c = std::cos(angle);
  // Output steps for one input element along x (col) and along y (row). They hold the rotation
  // alone, because start already contains the centre and the shift.
  const float col_x = c, col_y = s;
  const float row_x = -s, row_y = c;
  const float nx = static_cast<float>(x_subpixels);
  const float ny = static_cast<float>(y_subpixels);
  float start_x = 0.0f, start_y = 0.0f;
  // Element x covers x - 1 to x, so with x_start = 1 and two sub-pixels the first centre is at 0 +
  // 1/4 = 0.25.
  MA_TRANSFORM(x_centre, y_centre, angle, x_shift, y_shift,
               static_cast<float>(region.x_start - 1) + 1.0f / (2.0f * nx),
               static_cast<float>(region.y_start - 1) + 1.0f / (2.0f * ny), start_x, start_y, status);
  // The view must be made before MA_RVALUE clears the output region, as the input may share that
  // memory.
  InputView<float> in(array, dim, region, out_array + element(out_dim, out_region.x_start, out_region.y_start),
                      region_span(out_dim, out_region));
  if (!in.ok()) return status_fail(status, MA_NO_MEMORY, position);
  MA_RVALUE(out_dim, out_region, 0.0f, out_array, status);
  if (status != STATUS_GOOD) return;
  const float divisor = static_cast<float>(static_cast<int64_t>(x_subpixels) * y_subpixels);
  // The position of sub-pixel (i, j) of the input element at column offset
  // fx and row offset fy is start + sub-pixel term + fx term + fy term,
  // added in that order; start + sub-pixel term is the same for every
  // element and is worked out once.
  const std::size_t subpixels = static_cast<std::size_t>(x_subpixels) * static_cast<std::size_t>(y_subpixels);
  std::vector<float> sub_x, sub_y;
  if (!try_allocate(sub_x, subpixels) || !try_allocate(sub_y, subpixels))
    return status_fail(status, MA_NO_MEMORY, position);
  for (int32_t j = 0; j < y_subpixels; ++j)
    for (int32_t i = 0; i < x_subpixels; ++i) {
      const float fi = static_cast<float>(i);
      const float fj = static_cast<float>(j);
      const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(x_subpixels) +
                            static_cast<std::size_t>(i);
      sub_x[k] = start_x + fi * col_x / nx + fj * row_x / ny;
      sub_y[k] = start_y + fi * col_y / nx + fj * row_y / ny;
    }
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* row = in.at(region.x_start, y);
    const float fy = static_cast<float>(y - region.y_start);
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      const float fx = static_cast<float>(x - region.x_start);
      // Equal shares keep the total: the parts of one element add up to its value, apart from
      // rounding and from parts that land outside the output region.
      const float share = rebin_carrier(row[x - region.x_start]) / divisor;
      for (std::size_t k = 0; k < subpixels; ++k) {
        const float X = sub_x[k] + fx * col_x + fy * row_x;
        const float Y = sub_y[k] + fx * col_y + fy * row_y;
        // A position that is not finite has no element, so it is dropped before the conversion to
        // an integer.
        if (!std::isfinite(X) || !std::isfinite(Y)) continue;
        // Position 2.3 gives 1.8, rounded to 2, plus 1: element 3, which covers 2 to 3.
        const int64_t ox = static_cast<int64_t>(real_to_nearest_int(X - 0.5f)) + 1;
        const int64_t oy = static_cast<int64_t>(real_to_nearest_int(Y - 0.5f)) + 1;
        if (inside_region(out_region, ox, oy)) out_array[element(out_dim, ox, oy)] += share;
      }
    }
  }
}

void MA_CAL_2DTRANSFORMATION(float x1, float y1, float x2, float y2, float x1_new, float y1_new, float x2_new,
                             float y2_new, float& x_centre, float& y_centre, float& angle, float& x_shift,
                             float& y_shift, float& mismatch, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine MA_CAL_2DTRANSFORMATION V0.2 ")) return;
  x_centre = (x1 + x2) / 2.0f;
  y_centre = (y1 + y2) / 2.0f;
  angle = std::atan2(y2_new - y1_new, x2_new - x1_new) - std::atan2(y2 - y1, x2 - x1);
  // The difference of two directions can pass a half turn: from 3.0 to -3.0 it is -6.0, which
  // becomes about 0.283. A result above pi is left as it is and describes the same rotation.
  if (angle < -3.1415925f) angle = angle + 6.283185f;
  x_shift = (x1_new + x2_new) / 2.0f - x_centre;
  y_shift = (y1_new + y2_new) / 2.0f - y_centre;
  const float d_in = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const float d_new = std::sqrt((x2_new - x1_new) * (x2_new - x1_new) + (y2_new - y1_new) * (y2_new - y1_new));
  // The mid-points coincide after the movement, so the difference in length is split evenly
  // between the two ends: distances of 10 and 12 leave each point 1 away from its target.
  mismatch = std::fabs(d_in - d_new) / 2.0f;
}
