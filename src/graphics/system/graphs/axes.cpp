/*
 * Draws single axes and joins up to four of them into a frame. Each axis first takes its styles,
 * with page lengths turned into data units by the current scaling, then draws its ticks and last
 * its numbers, so the data window and viewport must be in force beforehand. The frame picks the
 * linear or logarithmic routine for each direction and finishes x before y. The attribute store
 * links the steps: it keeps the large ticks and, while a frame is drawn, the boxes of the x
 * numbers that the y numbers must avoid.
 */
#include "graphics/system/graphs/axes.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"

using namespace talvo;

namespace {

// What a single axis needs of the stored styles: its tick lengths in data
// units (across the axis), the small-tick count, and the gap from the axis
// to its numbers in data units. The axis line style is set on the way.
struct AxisSetting {
  float large_length = 0.0f;
  float small_length = 0.0f;
  int32_t small_count = 0;
  float numbers_gap = 0.0f;
};

// Reads the layout gaps, the scaling and the axes style of the direction, then converts the
// lengths. It also changes the current line style, so it has to run before the ticks are drawn.
AxisSetting axis_setting(bool x_axis, int32_t& status) {
  AxisSetting out;
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  int32_t line_type = 1;
  float width = 1.0f;
  int32_t colour = 1;
  if (x_axis)
    GS_INQ_HAXESSTYLE(line_type, width, colour, out.large_length, out.small_length, out.small_count, status);
  else
    GS_INQ_VAXESSTYLE(line_type, width, colour, out.large_length, out.small_length, out.small_count, status);
  GS_LINESTYLE(line_type, width, colour, status);
  // Lengths across a horizontal axis run in y, across a vertical one in x.
  const float across = x_axis ? y_scale : x_scale;
  // A page length divided by the scaling gives data units: a tick of 0.02 at a scaling of 0.1 page
  // units per data unit becomes 0.2.
  out.large_length /= across;
  out.small_length /= across;
  out.numbers_gap = (x_axis ? gaps[1] : gaps[0]) / across;
  return out;
}

}  // namespace

namespace talvo {

// Ticks set by hand come back as stored, whatever the range. On a bad status the result is a
// default GS_TICKS, or the one the failed computation left, and the store stays as it was.
GS_TICKS gs_direction_ticks(bool x_axis, float axis_min, float axis_max, int32_t& status) {
  if (status != STATUS_GOOD) return GS_TICKS{};
  const GS_LARGE_TICKS stored = gs_frame_large_ticks(x_axis);
  if (!stored.automatic) return GS_TICKS{stored.start, stored.interval, stored.number};
  const GS_TICKS ticks = gs_automatic_ticks(axis_min, axis_max, status);
  if (status != STATUS_GOOD) return ticks;
  // Passing true keeps the direction automatic, so the next graph computes ticks for its own range
  // instead of inheriting these.
  gs_set_large_ticks(x_axis, true, ticks.start, ticks.interval, ticks.number, status);
  return ticks;
}

}  // namespace talvo

void GS_LINAXIS(bool x_axis, float axis_min, float axis_max, float position, double start, double interval,
                int32_t number, bool ticks_negative, bool ticks_positive, bool enumerate, bool numbers_negative,
                int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LINAXIS ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Written as a negation so that a NaN limit is refused along with equal or reversed ones.
  if (!(axis_min < axis_max)) {
    console_write("GS_LINAXIS: minaxis = " + format_g(axis_min, 14, 7) + " maxaxis = " + format_g(axis_max, 14, 7),
                  true);
    return status_fail(status, GS_BASE + 13, POSITION);
  }
  if (number < 0) {
    console_write("GS_LINAXIS: numlargeticks = " + format_i(number, 12), true);
    return status_fail(status, GS_BASE + 17, POSITION);
  }
  const AxisSetting setting = axis_setting(x_axis, status);
  GS_LINTICKS(x_axis, axis_min, axis_max, position, start, interval, number, setting.small_count, ticks_negative,
              ticks_positive, setting.large_length, setting.small_length, status);
  if (!enumerate || status != STATUS_GOOD) return;
  // In double precision: beside a range of few single-precision steps
  // (values near 1E8 a few units apart) the gap is less than one step.
  const double gap = setting.numbers_gap;
  // With the position at 1E8 and a gap of 0.5 this gives 99999999.5; single precision, whose steps
  // there are 8, would stay at 1E8.
  const double numbers_at = numbers_negative ? position - gap : position + gap;
  GS_LINAXENUM(x_axis, start, interval, number, numbers_at, numbers_negative, status);
}

// Repeats the gap and side arithmetic of GS_LINAXIS, and the two must stay alike for the count to
// match what is drawn. The line style is set here too, and a negative number of ticks counts as 0.
int32_t talvo::gs_linaxis_numbers_count(bool x_axis, float position, double start, double interval, int32_t number,
                                        bool numbers_negative, int32_t& status) {
  if (status != STATUS_GOOD) return 0;
  const AxisSetting setting = axis_setting(x_axis, status);
  const double gap = setting.numbers_gap;
  return gs_linear_numbers_count(x_axis, start, interval, number, numbers_negative ? position - gap : position + gap,
                                 numbers_negative, status);
}

void GS_ALOGAXIS(bool x_axis, int32_t label_mode, float axis_min, float axis_max, float position,
                 bool ticks_negative, bool ticks_positive, bool enumerate, bool numbers_negative, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ALOGAXIS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(axis_min < axis_max)) return status_fail(status, GS_BASE + 13, POSITION);
  const AxisSetting setting = axis_setting(x_axis, status);
  GS_ALOGTICKS(x_axis, axis_min, axis_max, position, ticks_negative, ticks_positive, setting.large_length,
               setting.small_length, status);
  if (!enumerate || status != STATUS_GOOD) return;
  const float numbers_at = numbers_negative ? position - setting.numbers_gap : position + setting.numbers_gap;
  GS_ALOGAXENUM(x_axis, label_mode, axis_min, axis_max, numbers_at, numbers_negative, status);
}

// There is no early return once drawing has begun: the later calls are skipped by their own status
// checks, and the store is still reset at the end.
void GS_AXISFRAME(int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_AXISFRAME ";
  if (status_bad_on_entry(status, POSITION)) return;
  float x_min = 0.0f, y_min = 0.0f, x_max = 1.0f, y_max = 1.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  int32_t x_style = 0;
  int32_t y_style = 0;
  GS_INQ_AXESSTYLE(x_style, y_style, status);
  bool x_inside = true, x_outside = false, y_inside = true, y_outside = false;
  GS_INQ_FRAMESTYLE(x_inside, x_outside, y_inside, y_outside, status);
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);

  // One direction: the axis with numbers at the low end, and the opposite
  // axis as its style asks, its tick sides exchanged.
  auto direction = [&](bool x_axis) {
    const float lo = x_axis ? x_min : y_min;
    const float hi = x_axis ? x_max : y_max;
    const float near = x_axis ? y_min : x_min;
    const float far = x_axis ? y_max : x_max;
    const bool linear = x_axis ? x_linear : y_linear;
    const bool inside = x_axis ? x_inside : y_inside;
    const bool outside = x_axis ? x_outside : y_outside;
    const int32_t style = x_axis ? x_style : y_style;
    if (linear) {
      // Computed once and used for both axes of the direction, so opposite ticks line up.
      const GS_TICKS t = gs_direction_ticks(x_axis, lo, hi, status);
      // The near axis lies at the low end, where outside is the negative side; hence outside goes
      // in as ticks_negative and the numbers stand on the negative side.
      GS_LINAXIS(x_axis, lo, hi, near, t.start, t.interval, t.number, outside, inside, true, true, status);
      // Style 0 draws the far axis with numbers and style 2 without them; other values leave it
      // out. At the high end inside is the negative side.
      if (style == 0 || style == 2)
        GS_LINAXIS(x_axis, lo, hi, far, t.start, t.interval, t.number, inside, outside, style == 0, false, status);
    } else {
      GS_ALOGAXIS(x_axis, 2, lo, hi, near, outside, inside, true, true, status);
      if (style == 0 || style == 2) GS_ALOGAXIS(x_axis, 2, lo, hi, far, inside, outside, style == 0, false, status);
    }
  };
  // The y numbers give way to the x numbers where they meet at a corner.
  GS_ATTRIBUTE_STORE& store = gs_store();
  store.x_number_inks.clear();
  // Boxes of x numbers are collected and tested only while this flag is set, so an axis drawn on
  // its own neither records nor avoids them.
  store.frame_axes_drawn = true;
  // The x direction must come first: the y numbers are tested against boxes that its axes have
  // recorded.
  direction(true);
  direction(false);
  store.frame_axes_drawn = false;
  store.x_number_inks.clear();
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
