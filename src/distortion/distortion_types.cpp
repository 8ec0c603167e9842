/*
 * Sizes the storage of the spline surfaces and the look-up table, zero-filled and with nothing yet
 * marked as in use.
 */
#include "distortion/distortion_types.h"

#include <new>

#include "dialogue/status.h"

namespace talvo {

void DISTORTION_SPLINE::allocate(int32_t max_x, int32_t max_y) {
  // The limits are stored first because max_coefficients() reads them in the loop below.
  max_x_knots = max_x;
  max_y_knots = max_y;
  for (SPLINE_SURFACE_VALUES* s : {&x_distortion, &y_distortion}) {
    s->nx = 0;
    s->ny = 0;
    s->x_knots.assign(static_cast<std::size_t>(max_x), 0.0f);
    s->y_knots.assign(static_cast<std::size_t>(max_y), 0.0f);
    s->coefficients.assign(static_cast<std::size_t>(max_coefficients()), 0.0f);
  }
}

int64_t DISTORTION_SPLINE::max_coefficients() const {
  // Limits of 10 and 8 knots leave room for 6 x 4 = 24 coefficients; a limit of 4 or less gives 0.
  const int64_t cx = int64_t{max_x_knots} - 4;
  const int64_t cy = int64_t{max_y_knots} - 4;
  return cx > 0 && cy > 0 ? cx * cy : 0;
}

void DISTORTION_LUT::allocate(int32_t columns, int32_t rows, int32_t& status) {
  const std::size_t n = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  try {
    x_shift.assign(n, 0);
    y_shift.assign(n, 0);
    fractions.assign(9 * n, 0);
  } catch (const std::bad_alloc&) {
    x_shift.clear();
    y_shift.clear();
    fractions.clear();
    status = 111002;
    return;
  }
  allocated = {columns, rows};
  defined = {0, 0};
  defined_flag = false;
}

}  // namespace talvo
