/*
 * Chooses where the large ticks of a graph axis stand and draws the axis line with its ticks.
 * Automatic ticks come from gs_automatic_ticks, which picks a round step and leaves start and
 * count to gs_ticks_at_interval; GS_CAL_TICKS hands the result out in single precision. The two
 * drawing routines check their arguments, decide once whether to work in data or page units, then
 * pass that choice as a pointer, null for data units, to the axis line and to gs_draw_tick. The
 * status runs through the calls, and the tick loops stop once it is no longer good.
 */
#include "graphics/system/graphs/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/graphs/page_units.h"
#include "graphics/system/graphs/shapes.h"
#include "maths/arrays/extremes.h"

using namespace talvo;

namespace talvo {

void gs_log_decades(float axis_min, float axis_max, double fuzz, int32_t& first, int32_t& last) {
  // Decades beyond those a power-of-ten label can write are left out, and
  // an axis without finite ends has none: an axis never has more than a
  // couple of hundred.
  constexpr double FURTHEST_DECADE = 99.0;
  // An empty result is first 0 and last -1, so a loop from first to last does nothing.
  first = 0;
  last = -1;
  if (!std::isfinite(axis_min) || !std::isfinite(axis_max)) return;
  const double lo = std::max(static_cast<double>(axis_min), -FURTHEST_DECADE);
  const double hi = std::min(static_cast<double>(axis_max), FURTHEST_DECADE);
  if (lo > hi) return;
  // The sign cases rely on real_to_int dropping the fraction towards zero, which already rounds a
  // negative lower limit up and a positive upper limit down; the fuzz does the same for the other
  // two. With fuzz 0.9999, 0.3 to 2.7 gives decades 1 to 2, and -2.7 to -0.3 gives -2 to -1.
  first = lo >= 0.0 ? real_to_int(lo + fuzz) : real_to_int(lo);
  last = hi >= 0.0 ? real_to_int(hi) : real_to_int(hi - fuzz);
}

GS_TICKS gs_automatic_ticks(float lo, float hi, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_TICKS ";
  if (status_bad_on_entry(status, POSITION)) return GS_TICKS{};
  // An infinite range has no interval that gives a countable number of ticks.
  if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
    status_fail(status, GS_BASE + 13, POSITION);
    return GS_TICKS{};
  }
  const double range = static_cast<double>(hi) - lo;
  const double approximate = range / 10.0;
  const double power = MA_POWEROFTEN(approximate);
  const double q = approximate / power;
  // The bounds below lie five per cent above 1, 2 and 5, so a range slightly over ten steps keeps
  // the finer step. A range of 30 has approximate 3; with power 1, q is 3 and the step 5, six
  // intervals. Above 5.25 the step stays at ten times the power.
  double step = power * 10.0;
  if (q <= 1.05)
    step = power;
  else if (q <= 2.1)
    step = power * 2.0;
  else if (q <= 5.25)
    step = power * 5.0;
  // Ticks a few denormal steps apart stand one single-precision step
  // apart, not at one value.
  step = std::max(step, static_cast<double>(std::numeric_limits<float>::denorm_min()));
  return gs_ticks_at_interval(lo, hi, step);
}

GS_TICKS gs_ticks_at_interval(float lo, float hi, double interval) {
  GS_TICKS ticks;
  const double low = lo;
  const double range = static_cast<double>(hi) - low;
  // For 0.3 to 9.7 at interval 1 the nearest multiple is 0, which lies below the minimum by more
  // than a ten-thousandth of the range, so the first tick moves to 1. A smaller shortfall is taken
  // as rounding and the tick stays.
  double first = interval * real_to_nearest_int(low / interval);
  if (low - first > range / 10000.0) first += interval;
  ticks.start = first;
  ticks.interval = interval;
  // The 1.0e-5 of an interval keeps the last tick when rounding leaves the quotient just under a
  // whole number. From 1 to 9.7 at interval 1 the quotient 8.7 gives 9 ticks.
  ticks.number = real_to_int((static_cast<double>(hi) - first) / interval + 1.0e-5) + 1;
  return ticks;
}

namespace {

// The power of ten at or below a positive interval.
double power_of_ten_below(double interval) { return std::pow(10.0, std::floor(std::log10(interval))); }

}  // namespace

// The interval must be above zero, as its logarithm is taken. The bounds 1.5 and 3.5 lie well
// between the multiples 1, 2 and 5, so rounding in the division cannot change the choice: 0.2 goes
// to 0.5.
double gs_wider_interval(double interval) {
  const double power = power_of_ten_below(interval);
  const double multiple = interval / power;
  if (multiple < 1.5) return 2.0 * power;
  if (multiple < 3.5) return 5.0 * power;
  return 10.0 * power;
}

int32_t gs_even_multiple(double interval) {
  // Written as a negated comparison so that a value that is not a number also gives 0, before any
  // logarithm is taken.
  if (!(interval > 0.0) || !std::isfinite(interval)) return 0;
  const double multiple = interval / power_of_ten_below(interval);
  for (const int32_t m : {1, 2, 5, 10})
    if (std::fabs(multiple - m) <= 1.0e-6 * m) return m;
  return 0;
}

bool gs_axis_needs_page_units(float lo, float hi) {
  // A single-precision value is within 2^-24 of its size of the value; the
  // page takes the values from their double values where that comes to
  // more than 1E-5 of the range, a twentieth of a device unit on paper.
  const double largest = std::max(std::fabs(static_cast<double>(lo)), std::fabs(static_cast<double>(hi)));
  const double range = std::fabs(static_cast<double>(hi) - lo);
  // The limit is reached when the magnitude is about 168 times the range: 1000 to 1010 stays in
  // data units, 1000 to 1005 goes to the page.
  return largest * 0x1p-24 > 1.0e-5 * range;
}

void gs_draw_tick(bool x_axis, double value, float position, float length, bool negative_side, bool positive_side,
                  const GsPageUnits* page, int32_t& status) {
  if (page) {
    // Both ends worked out in double precision on the page.
    const double from = negative_side ? static_cast<double>(position) - length : position;
    const double to = positive_side ? static_cast<double>(position) + length : position;
    if (x_axis)
      GS_LINE(page->x(value), page->y(from), page->x(value), page->y(to), status);
    else
      GS_LINE(page->x(from), page->y(value), page->x(to), page->y(value), status);
    return;
  }
  const float from = negative_side ? position - length : position;
  const float to = positive_side ? position + length : position;
  // The value is narrowed here at the last moment; the page branch above keeps it in double
  // precision.
  const float at = static_cast<float>(value);
  if (x_axis)
    GS_LINE(at, from, at, to, status);
  else
    GS_LINE(from, at, to, at, status);
}

}  // namespace talvo

namespace {

// Ticks are drawn in page units where their lengths would not hold beside
// the axis position in single precision.
bool ticks_hold(float position, float large_length, float small_length) {
  // Both lengths must hold, so large and small ticks of an axis are drawn the same way.
  return gs_offset_holds(position, large_length) && gs_offset_holds(position, small_length);
}

}  // namespace

void GS_CAL_TICKS(float axis_min, float axis_max, float& start, float& interval, int32_t& number, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_TICKS ";
  if (status_bad_on_entry(status, POSITION)) return;
  const GS_TICKS ticks = gs_automatic_ticks(axis_min, axis_max, status);
  // On failure the caller's start, interval and number are left as they were.
  if (status != STATUS_GOOD) return;
  start = static_cast<float>(ticks.start);
  interval = static_cast<float>(ticks.interval);
  number = ticks.number;
}

void GS_LINTICKS(bool x_axis, float axis_min, float axis_max, float position, double start, double interval,
                 int32_t number, int32_t small_count, bool negative_side, bool positive_side, float large_length,
                 float small_length, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LINTICKS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(axis_min < axis_max)) return status_fail(status, GS_BASE + 13, POSITION);
  if (number < 0 || small_count < 0 || small_count > 100) return status_fail(status, GS_BASE + 17, POSITION);
  if (large_length < 0.0f || small_length < 0.0f) return status_fail(status, GS_BASE + 21, POSITION);

  std::optional<GsPageUnits> units;
  if (!ticks_hold(position, large_length, small_length) || gs_axis_needs_page_units(axis_min, axis_max))
    units.emplace(status);
  // Points into units, which lives until the routine returns; the axis line and its ticks share it
  // and so line up.
  const GsPageUnits* page = units ? &*units : nullptr;
  gs_line_along(x_axis, position, axis_min, axis_max, page, status);

  const GS_TICKS ticks{start, interval, number};
  for (int32_t i = 0; i < number && status == STATUS_GOOD; ++i)
    gs_draw_tick(x_axis, ticks.at(i), position, large_length, negative_side, positive_side, page, status);
  if (small_count < 1) return;
  const double small_interval = interval / (small_count + 1);
  // Starting one interval early and ending one late fills the partial intervals at both ends. With
  // start 1, interval 1, four small ticks and an axis from 0.3, j = -1 gives 0.2, which is
  // skipped, then 0.4, 0.6 and 0.8.
  for (int32_t j = -1; j <= number && status == STATUS_GOOD; ++j) {
    for (int32_t k = 1; k <= small_count && status == STATUS_GOOD; ++k) {
      const double value = ticks.at(j) + k * small_interval;
      if (value < axis_min || value > axis_max) continue;
      gs_draw_tick(x_axis, value, position, small_length, negative_side, positive_side, page, status);
    }
  }
}

void GS_ALOGTICKS(bool x_axis, float axis_min, float axis_max, float position, bool negative_side,
                  bool positive_side, float large_length, float small_length, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ALOGTICKS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(axis_min < axis_max)) return status_fail(status, GS_BASE + 13, POSITION);
  if (large_length < 0.0f || small_length < 0.0f) return status_fail(status, GS_BASE + 21, POSITION);

  std::optional<GsPageUnits> units;
  if (!ticks_hold(position, large_length, small_length)) units.emplace(status);
  const GsPageUnits* page = units ? &*units : nullptr;
  gs_line_along(x_axis, position, axis_min, axis_max, page, status);

  int32_t first = 0;
  int32_t last = 0;
  gs_log_decades(axis_min, axis_max, 0.9999, first, last);
  for (int32_t d = first; d <= last && status == STATUS_GOOD; ++d)
    gs_draw_tick(x_axis, static_cast<float>(d), position, large_length, negative_side, positive_side, page, status);
  if (last - first > 20) return;
  // The neighbouring decades supply multiples where the axis begins or ends between decades. An
  // axis from 0.2 to 0.8 has no whole decade (first 1, last 0), yet d = 0 still gives its ticks
  // from 0.30103 to 0.7781513.
  for (int32_t d = first - 1; d <= last + 1 && status == STATUS_GOOD; ++d) {
    for (const float multiple : GS_LOG_MULTIPLES) {
      const float value = static_cast<float>(d) + multiple;
      if (value < axis_min || value > axis_max) continue;
      gs_draw_tick(x_axis, value, position, small_length, negative_side, positive_side, page, status);
      if (status != STATUS_GOOD) return;
    }
  }
}
