#include "graphics/system/graphs/data_region.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "maths/arrays/extremes.h"

using namespace talvo;

namespace {

// The search for extremes starts from these, so that data up to the
// largest value are seen.
constexpr float HUGE_VALUE = std::numeric_limits<float>::infinity();
// An empty range is opened by this share of the power of ten of its value
// at each automatic end (a single point at 3 gives 2.99 to 3.01).
constexpr double OPENING = 0.01;
// A range narrower than this many single-precision steps at its largest
// magnitude is widened to it: about ten ticks need some ten steps each for
// their numbers to be told apart and written right.
constexpr double NARROWEST_IN_STEPS = 100.0;
// A limit in the wrong order is moved this far from the other one.
constexpr float MENDED_RANGE = 1000.0f;

// A limit beyond the largest single-precision value stops at it.
float held_finite(double value) {
  constexpr double GREATEST = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -GREATEST, GREATEST));
}

// An empty range, or one too narrow for numbers that tell its ticks apart,
// opened at its automatic ends by an amount that scales with its values. A
// range in the wrong order is left to the mending that follows.
void open_narrow(bool auto_min, bool auto_max, float& minimum, float& maximum) {
  const double low = minimum;
  const double high = maximum;
  const double width = high - low;
  const float largest = std::max(std::fabs(minimum), std::fabs(maximum));
  // The step at the largest value is the one below it.
  const double step = largest < std::numeric_limits<float>::max()
                          ? static_cast<double>(std::nextafter(largest, HUGE_VALF)) - largest
                          : largest - static_cast<double>(std::nextafter(largest, 0.0f));
  const double narrowest = NARROWEST_IN_STEPS * step;
  // Also no opening for limits that are not finite.
  if (!(width >= 0.0 && width < narrowest)) return;
  double shift = OPENING * MA_POWEROFTEN(largest);
  if (width > 0.0) shift = (narrowest - width) / ((auto_min ? 1 : 0) + (auto_max ? 1 : 0));
  if (auto_min) minimum = held_finite(low - shift);
  if (auto_max) maximum = held_finite(high + shift);
}

// The automatic limits of one direction from the values of all curves.
void automatic_limits(int32_t max_points, int32_t num_curves, const int32_t* first_points, const int32_t* last_points,
                      const float* values, const float* low, const float* high, bool errors, bool auto_min,
                      bool auto_max, float& minimum, float& maximum) {
  if (!auto_min && !auto_max) return;
  float smallest = HUGE_VALUE;
  float largest = -HUGE_VALUE;
  for (int32_t c = 0; c < num_curves; ++c) {
    const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(c) * max_points;
    for (int32_t i = first_points[c]; i <= last_points[c]; ++i) {
      const std::ptrdiff_t k = column + i - 1;
      const float lo = errors ? values[k] - low[k] : values[k];
      const float hi = errors ? values[k] + high[k] : values[k];
      if (lo < smallest) smallest = lo;
      if (hi > largest) largest = hi;
    }
  }
  if (smallest > largest) {
    // No point seen.
    smallest = 0.0f;
    largest = 1.0f;
  }
  const float margin = 0.05f * (largest - smallest);
  if (auto_min) minimum = smallest - margin;
  if (auto_max) maximum = largest + margin;
  // Data near the largest value, or spanning more than it: the limits are
  // worked out in double precision and stop at the largest value.
  if (!std::isfinite(margin) || !std::isfinite(minimum) || !std::isfinite(maximum)) {
    const double wide_margin = 0.05 * (static_cast<double>(largest) - smallest);
    if (auto_min) minimum = held_finite(smallest - wide_margin);
    if (auto_max) maximum = held_finite(largest + wide_margin);
  }
  open_narrow(auto_min, auto_max, minimum, maximum);
  // A range too narrow or too wide for the transformations is held as the
  // image display holds it.
  if (minimum < maximum) pg_hold_drawable_range(minimum, maximum);
}

// Limits in the wrong order: the automatic one moves away from the other.
void mend_order(bool auto_min, float& minimum, float& maximum, const char* direction) {
  if (minimum < maximum) return;
  if (auto_min) {
    say("WARNING: The minimum data value is greater than the user input maximum");
    maximum = minimum + MENDED_RANGE;
  } else {
    say("WARNING: The maximum data value is less than the user input minimum");
    minimum = maximum - MENDED_RANGE;
  }
  say(direction);
}

// The displayed region held as the display range rule holds an image's
// range, in each direction whose limits are in order; the region stored
// follows where it changes.
void held_region(GS_REGION& r, int32_t& status) {
  const GS_REGION given = r;
  // The page round the region, as high and wide again on each side, stays
  // within single precision: the texts and marks drawn there are finite.
  if (r.x_min <= r.x_max) {
    pg_adjust_display_range(false, given.x_min, given.x_max, r.x_min, r.x_max);
    pg_hold_page_range(r.x_min, r.x_max, 1.0, 1.0);
  }
  if (r.y_min <= r.y_max) {
    pg_adjust_display_range(false, given.y_min, given.y_max, r.y_min, r.y_max);
    pg_hold_page_range(r.y_min, r.y_max, 1.0, 1.0);
  }
  if (!(r == given)) GS_SET_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
}

}  // namespace

namespace talvo {

bool gs_curves_ok(int32_t max_points, int32_t num_curves, const int32_t* first_points, const int32_t* last_points) {
  bool ok = true;
  for (int32_t c = 0; c < num_curves; ++c) {
    if (first_points[c] < 1 || last_points[c] > max_points || first_points[c] > last_points[c]) ok = false;
  }
  return ok;
}

double gs_page_unit(float lo, float hi, double below, double above) {
  float held_lo = lo;
  float held_hi = hi;
  pg_hold_page_range(held_lo, held_hi, below, above);
  if (held_lo == lo && held_hi == hi) return 1.0;
  return MA_POWEROFTEN(std::max(std::fabs(static_cast<double>(lo)), std::fabs(static_cast<double>(hi))));
}

float gs_in_units(float value, double unit) { return unit == 1.0 ? value : static_cast<float>(value / unit); }

double gs_graph_y_unit(int32_t max_points, int32_t num_curves, const int32_t* first_points,
                       const int32_t* last_points, const float* y, const float* y_low, const float* y_high,
                       bool errors, int32_t& status) {
  bool auto_x_min = false, auto_y_min = false, auto_x_max = false, auto_y_max = false;
  GS_INQ_AUTODDR(auto_x_min, auto_y_min, auto_x_max, auto_y_max, status);
  GS_REGION r{};
  GS_INQ_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
  if (status != STATUS_GOOD) return 1.0;
  automatic_limits(max_points, num_curves, first_points, last_points, y, y_low, y_high, errors, auto_y_min,
                   auto_y_max, r.y_min, r.y_max);
  if (!(r.y_min <= r.y_max)) return 1.0;
  float low = r.y_min;
  float high = r.y_max;
  pg_adjust_display_range(false, r.y_min, r.y_max, low, high);
  return gs_page_unit(low, high, 1.0, 1.0);
}

}  // namespace talvo

void GS_CAL_DDR(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                const int32_t* last_points, const float* x, const float* y, const float* x_low,
                const float* x_high, const float* y_low, const float* y_high, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_DDR ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_points < 1 || max_curves < 1) return status_fail(status, GS_BASE + 1, POSITION);
  if (num_curves < 0 || num_curves > max_curves) return status_fail(status, GS_BASE + 14, POSITION);
  if (!gs_curves_ok(max_points, num_curves, first_points, last_points))
    return status_fail(status, GS_BASE + 5, POSITION);

  bool auto_x_min = false, auto_y_min = false, auto_x_max = false, auto_y_max = false;
  GS_INQ_AUTODDR(auto_x_min, auto_y_min, auto_x_max, auto_y_max, status);
  bool x_errors = false, y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  GS_REGION r{};
  GS_INQ_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
  if (status != STATUS_GOOD) return;

  automatic_limits(max_points, num_curves, first_points, last_points, x, x_low, x_high, x_errors, auto_x_min,
                   auto_x_max, r.x_min, r.x_max);
  automatic_limits(max_points, num_curves, first_points, last_points, y, y_low, y_high, y_errors, auto_y_min,
                   auto_y_max, r.y_min, r.y_max);
  if (auto_x_min || auto_y_min || auto_x_max || auto_y_max) {
    mend_order(auto_x_min, r.x_min, r.x_max, "         X-value");
    mend_order(auto_y_min, r.y_min, r.y_max, "         Y-value");
    GS_SET_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
  }
  // The user's limits as the image display takes them: equal limits are
  // widened and limits too close or too far apart for the transformations
  // are held drawable.
  held_region(r, status);
  PG_DATAWINDOW(r.x_min, r.y_min, r.x_max, r.y_max, status);
  PG_CLIPWINDOW(r.x_min, r.y_min, r.x_max, r.y_max, status);
}
