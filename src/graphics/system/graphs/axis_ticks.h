// Tick marks of graph axes: the automatic choice of the large ticks, and the
// axis line with its large and small ticks on a linear or a logarithmic
// axis. Positions and lengths are in data units of the current transform;
// a logarithmic axis runs over decimal logarithms of the data values. Ticks
// whose lengths do not hold in single precision beside the axis position
// are drawn in page units, so they keep their length on any range.
#pragma once

#include <cstdint>

// Large ticks for an axis from minimum to maximum: an interval of 1, 2 or 5
// times a power of ten giving about ten intervals, and the first tick at or
// just below the minimum. A minimum not below the maximum, or a limit that
// is not finite, gives 140013.
void GS_CAL_TICKS(float axis_min, float axis_max, float& start, float& interval, int32_t& number, int32_t& status);

// The axis line at the position (the y of a horizontal axis, the x of a
// vertical one), large ticks at start + i * interval, worked out in double
// precision (drawn even outside the axis range) and small_count small ticks
// in each large interval (only within the range, also before the first and
// after the last large tick). On an axis too narrow for single precision to
// hold its tick values the ticks are placed on the page from their double
// values. Ticks stick out to the negative side (below or left) and/or the positive
// side. 140013: minimum not below maximum; 140017: negative number of large
// ticks or small count outside 0 to 100; 140021: negative tick length.
void GS_LINTICKS(bool x_axis, float axis_min, float axis_max, float position, double start, double interval,
                 int32_t number, int32_t small_count, bool negative_side, bool positive_side, float large_length,
                 float small_length, int32_t& status);

// A logarithmic axis line with large ticks at the whole decades and, over
// twenty decades or fewer, small ticks at 2 to 9 times each decade.
// 140013: minimum not below maximum; 140021: negative tick length.
void GS_ALOGTICKS(bool x_axis, float axis_min, float axis_max, float position, bool negative_side,
                  bool positive_side, float large_length, float small_length, int32_t& status);

namespace talvo {

// Large ticks at start + i * interval, i = 0 to number - 1, in double
// precision: on a range only a few single-precision steps wide the ticks
// stand at values single precision cannot hold, and each tick value is
// worked out from the first and the interval, never accumulated.
struct GS_TICKS {
  double start = 0.0;
  double interval = 1.0;
  int32_t number = 0;
  double at(int32_t i) const { return start + i * interval; }
};

// The automatic large ticks of an axis from lo to hi, as GS_CAL_TICKS
// chooses them, with the start and the interval in double precision.
// Statuses as GS_CAL_TICKS.
GS_TICKS gs_automatic_ticks(float lo, float hi, int32_t& status);

// The ticks of lo to hi at the interval: the first at the multiple of the
// interval nearest lo, moved up by one interval when it lies clearly
// below it, and the last at or just above hi.
GS_TICKS gs_ticks_at_interval(float lo, float hi, double interval);

// The next wider interval of 1, 2 or 5 times a power of ten.
double gs_wider_interval(double interval);

// Which of 1, 2 or 5 times a power of ten an interval is, to within a
// millionth: the multiple 1, 2 or 5 (10 for one that rounding puts just
// below a power of ten), or 0 for any other interval, one not above zero
// and one that is not finite.
int32_t gs_even_multiple(double interval);

// Whether values of an axis from lo to hi, rounded to single precision,
// would stand visibly away from their place: the axis is so narrow beside
// its magnitude that ticks and numbers are placed from their double values
// on the page instead.
bool gs_axis_needs_page_units(float lo, float hi);

// The first and last whole decade within a logarithmic range; fuzz is how
// far below a whole number a limit may lie and still count as reaching it
// (0.9999 for ticks and numbers, 0.99999 for grid lines).
void gs_log_decades(float axis_min, float axis_max, double fuzz, int32_t& first, int32_t& last);

// log10(k) for k = 2 to 9, index k - 2.
inline constexpr float GS_LOG_MULTIPLES[8] = {0.30103f,  0.47712126f, 0.60206f, 0.69897f,
                                              0.7781513f, 0.845098f,   0.90309f, 0.9542425f};

class GsPageUnits;

// A line across an axis at a value along it: from position - length on the
// negative side to position + length on the positive side (no length on a
// side that is not asked for). With page units its ends are worked out in
// double precision and drawn on the page.
void gs_draw_tick(bool x_axis, double value, float position, float length, bool negative_side, bool positive_side,
                  const GsPageUnits* page, int32_t& status);

}  // namespace talvo
