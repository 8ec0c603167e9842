#include "graphics/system/images/colour_scale_bar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// The value of one unit along a linear bar of lo..hi, the page round it as
// long again on each side (gs_page_unit): a range wider than the largest
// value is drawn and numbered whole in those units.
double bar_unit(bool log_z, float lo, float hi) { return log_z ? 1.0 : gs_page_unit(lo, hi, 1.0, 1.0); }

}  // namespace

namespace talvo {

void gs_lut_axis_range(bool log_z, float z_min, float z_max, float& low, float& high) {
  pg_adjust_display_range(log_z, z_min, z_max, low, high);
}

GS_LUT_NUMBERS_ROOM gs_lut_numbers_room(bool vertical, bool log_z, float z_min, float z_max, int32_t& status) {
  GS_LUT_NUMBERS_ROOM room;
  if (status != STATUS_GOOD || z_min > z_max) return room;
  GS_ENUM_STYLE style = gs_enum_style(!vertical, status);
  if (status != STATUS_GOOD || !style.draw || !(style.height > 0.001f)) return room;
  float lo = z_min;
  float hi = z_max;
  gs_lut_axis_range(log_z, z_min, z_max, lo, hi);
  style.unit = bar_unit(log_z, lo, hi);
  lo = gs_in_units(lo, style.unit);
  hi = gs_in_units(hi, style.unit);
  GS_TICKS ticks;
  if (log_z) {
    lo = std::log10(lo);
    hi = std::log10(hi);
  } else {
    ticks = gs_automatic_ticks(lo, hi, status);
  }
  PG_TEXTFONT(style.font, status);
  std::string factor;
  for (const GS_AXIS_TEXT& t : gs_axis_texts(!log_z, style, lo, hi, ticks, factor, status)) {
    const GS_TEXT_ROOM r = gs_text_room(t.text, style.height * 0.0166667f, status);
    room.widest = std::max(room.widest, r.width);
    room.cell = std::max(room.cell, r.cell);
  }
  if (!factor.empty()) room.factor_width = gs_text_room(factor, style.height * 0.0166667f, status).width;
  return room;
}

}  // namespace talvo

namespace {

// The ticks of a linear bar whose numbers stand on the axis at the position
// (under a bar across the page, right of an upright one), in the bar's
// transformation: the automatic ticks; but where those stand 2 x 10^n apart
// and leave the bar fewer than three numbers (their numbers can step by
// 2 x 10^n or 10^(n+1) only, too wide a step for a narrow range), ticks
// 10^n apart where their numbers, at a step of 1, 2 or 5 x 10^n, are more.
GS_TICKS bar_ticks(bool across, float lo, float hi, float position, int32_t& status) {
  GS_TICKS ticks = gs_automatic_ticks(lo, hi, status);
  if (status != STATUS_GOOD) return ticks;
  if (gs_even_multiple(ticks.interval) != 2) return ticks;
  const int32_t count =
      gs_linaxis_numbers_count(across, position, ticks.start, ticks.interval, ticks.number, across, status);
  if (count >= 3) return ticks;
  const GS_TICKS finer = gs_ticks_at_interval(lo, hi, 0.5 * ticks.interval);
  return gs_linaxis_numbers_count(across, position, finer.start, finer.interval, finer.number, across, status) > count
             ? finer
             : ticks;
}

// The bar itself: cells and the lines across its ends in page units, so
// that they fill the bar's rectangle whatever the intensity range; then the
// axes along two edges in the bar's transformation.
void draw_bar(const GS_LUT_STYLE& bar, bool log_z, float lo, float hi, int32_t& status) {
  const GS_AXES_STYLE axes = gs_axes_style(false, status);
  GS_LINESTYLE(axes.line_type, axes.width, axes.colour, status);
  if (status != STATUS_GOOD) return;
  int32_t first = 0;
  int32_t last = -1;
  PG_INQ_IMAGERANGE(first, last, status);
  if (status != STATUS_GOOD) return;
  const int32_t n = std::clamp(last - first + 1, 1, 256);
  std::vector<int32_t> indices(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) indices[static_cast<std::size_t>(i)] = first + i;
  const float log_lo = log_z ? std::log10(lo) : 0.0f;
  const float log_hi = log_z ? std::log10(hi) : 0.0f;
  const bool across = bar.orientation == 0;

  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  if (across) {
    PG_CELLARRAY(bar.x_min, bar.y_min, bar.x_max, bar.y_max, n, 1, 1, 1, n, 1, indices.data(), status);
    GS_LINE(bar.x_min, bar.y_min, bar.x_min, bar.y_max, status);
    GS_LINE(bar.x_max, bar.y_min, bar.x_max, bar.y_max, status);
  } else {
    PG_CELLARRAY(bar.x_min, bar.y_min, bar.x_max, bar.y_max, 1, n, 1, 1, 1, n, indices.data(), status);
    GS_LINE(bar.x_min, bar.y_min, bar.x_max, bar.y_min, status);
    GS_LINE(bar.x_min, bar.y_max, bar.x_max, bar.y_max, status);
  }

  if (across) {
    // y in page units, x in intensity.
    PG_VIEWPORT(bar.x_min, 0.0f, bar.x_max, 1.0f, status);
    if (!log_z) {
      PG_DATAWINDOW(lo, 0.0f, hi, 1.0f, status);
      const GS_TICKS t = bar_ticks(true, lo, hi, bar.y_min, status);
      GS_LINAXIS(true, lo, hi, bar.y_min, t.start, t.interval, t.number, true, true, true, true, status);
      GS_LINAXIS(true, lo, hi, bar.y_max, t.start, t.interval, t.number, true, false, false, true, status);
    } else {
      PG_DATAWINDOW(log_lo, 0.0f, log_hi, 1.0f, status);
      GS_ALOGAXIS(true, 2, log_lo, log_hi, bar.y_min, true, true, true, true, status);
      GS_ALOGAXIS(true, 2, log_lo, log_hi, bar.y_max, true, false, false, true, status);
    }
  } else {
    // x in page units, y in intensity.
    PG_VIEWPORT(0.0f, bar.y_min, 1.0f, bar.y_max, status);
    if (!log_z) {
      PG_DATAWINDOW(0.0f, lo, 1.0f, hi, status);
      const GS_TICKS t = bar_ticks(false, lo, hi, bar.x_max, status);
      GS_LINAXIS(false, lo, hi, bar.x_min, t.start, t.interval, t.number, false, true, false, false, status);
      GS_LINAXIS(false, lo, hi, bar.x_max, t.start, t.interval, t.number, true, true, true, false, status);
    } else {
      PG_DATAWINDOW(0.0f, log_lo, 1.0f, log_hi, status);
      GS_ALOGAXIS(false, 2, log_lo, log_hi, bar.x_min, false, true, false, false, status);
      GS_ALOGAXIS(false, 2, log_lo, log_hi, bar.x_max, true, true, true, false, status);
    }
  }
}

}  // namespace

void GS_LUTSCALE(float z_min, float z_max, std::string_view label, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LUTSCALE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (z_min > z_max) {
    IO_WRITE("ERROR: z_min, z_max = " + format_g(z_min, 14, 7) + format_g(z_max, 14, 7), status);
    return status_fail(status, GS_BASE + 13, POSITION);
  }
  GS_LUT_STYLE bar;
  GS_INQLUTSTYLE(bar, status);
  if (status != STATUS_GOOD || !bar.bar) return;

  GS_REGION dddr;
  GS_REGION dgpp;
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  bool log_z = false;
  PG_INQ_LOGZSCALING(log_z, status);
  if (status != STATUS_GOOD) return;
  float lo = z_min;
  float hi = z_max;
  gs_lut_axis_range(log_z, z_min, z_max, lo, hi);
  const double unit = bar_unit(log_z, lo, hi);
  lo = gs_in_units(lo, unit);
  hi = gs_in_units(hi, unit);

  GS_SET_DDDR(lo, 0.0f, hi, 1.0f, status);
  GS_SET_DGPP(bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  {
    // The bar's numbers read the values on whichever axis it runs along.
    const GsFrameUnit along(bar.orientation == 0, unit);
    draw_bar(bar, log_z, lo, hi, status);
  }
  // The label below the bar, as the x label of a graph in the bar's place,
  // placed in page units whatever the intensity range.
  GS_SET_DDDR(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  GS_XLABEL(label, status);

  // The image's regions and transformation come back whatever failed, so
  // that clicks on the image still give its data coordinates.
  int32_t restore = STATUS_GOOD;
  GS_SET_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, restore);
  GS_SET_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
  PG_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, restore);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
  if (status != STATUS_GOOD) return;
  GS_SET_DLUTPC(true, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
}
