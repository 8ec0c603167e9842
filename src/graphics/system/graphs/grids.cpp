/*
 * Draws the grid lines of a graph across its drawn data region. GS_GRID reads the region, the kind
 * of each axis and the grid flags, then hands each direction to GS_LINGRID for a linear axis or to
 * GS_ALOGGRID for a logarithmic one. Both set the coarse style, draw the coarse lines, and only
 * then switch to the fine style, because the line style is a current setting that applies to
 * whatever is drawn next. The last style set stays in force afterwards.
 */
#include "graphics/system/graphs/grids.h"

#include <optional>

#include "dialogue/status.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/page_units.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// Looks up one of the four grid styles and makes it the current line style, so it must run before
// the lines it is meant for.
void grid_style(bool horizontal, bool fine, int32_t& status) {
  int32_t type = 1;
  float width = 1.0f;
  int32_t colour = 1;
  if (horizontal && !fine)
    GS_INQ_HCOARSEGRID(type, width, colour, status);
  else if (!horizontal && !fine)
    GS_INQ_VCOARSEGRID(type, width, colour, status);
  else if (horizontal)
    GS_INQ_HFINEGRID(type, width, colour, status);
  else
    GS_INQ_VFINEGRID(type, width, colour, status);
  GS_LINESTYLE(type, width, colour, status);
}

}  // namespace

void GS_LINGRID(bool horizontal, float axis_min, float axis_max, double start, double interval, int32_t number,
                int32_t fine_count, float line_start, float line_end, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_LINGRID ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Zero ticks is a valid request: no coarse line is drawn, but fine lines can still follow.
  if (number < 0) return status_fail(status, GS_BASE + 17, POSITION);
  grid_style(horizontal, false, status);
  std::optional<GsPageUnits> units;
  if (gs_axis_needs_page_units(axis_min, axis_max)) units.emplace(status);
  // A null pointer tells gs_line_along that no page units are in use. Otherwise it points into
  // units, which must therefore outlive both loops.
  const GsPageUnits* page = units ? &*units : nullptr;
  const GS_TICKS ticks{start, interval, number};
  for (int32_t i = 0; i < number && status == STATUS_GOOD; ++i)
    gs_line_along(horizontal, ticks.at(i), line_start, line_end, page, status);
  if (fine_count < 1 || status != STATUS_GOOD) return;
  grid_style(horizontal, true, status);
  // A number of fine_count lines splits an interval into one more part: an interval of 1 with 4
  // fine lines gives steps of 0.2.
  const double fine_interval = interval / (fine_count + 1);
  // Starts one interval before the first tick, since the axis may begin between ticks. On an axis
  // from 0.5 to 3.5 with ticks 1, 2 and 3 and 4 fine lines, j = -1 counts from 0: 0.2 and 0.4 are
  // skipped, 0.6 and 0.8 drawn.
  for (int32_t j = -1; j <= number && status == STATUS_GOOD; ++j)
    for (int32_t k = 1; k <= fine_count && status == STATUS_GOOD; ++k) {
      const double value = ticks.at(j) + k * fine_interval;
      if (value < axis_min || value > axis_max) continue;
      gs_line_along(horizontal, value, line_start, line_end, page, status);
    }
}

void GS_ALOGGRID(bool horizontal, float x_min, float y_min, float x_max, float y_max, bool fine, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_ALOGGRID ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!(x_min < x_max)) return status_fail(status, GS_BASE + 13, POSITION);
  if (!(y_min < y_max)) return status_fail(status, GS_BASE + 14, POSITION);
  // Horizontal lines are placed along y and run the width of x; vertical lines the reverse.
  const float axis_min = horizontal ? y_min : x_min;
  const float axis_max = horizontal ? y_max : x_max;
  const float line_start = horizontal ? x_min : y_min;
  const float line_end = horizontal ? x_max : y_max;
  int32_t first = 0;
  int32_t last = 0;
  gs_log_decades(axis_min, axis_max, 0.99999, first, last);
  grid_style(horizontal, false, status);
  for (int32_t d = first; d <= last && status == STATUS_GOOD; ++d)
    gs_line_along(horizontal, d, line_start, line_end, nullptr, status);
  // Fine lines are left out over long ranges: decades 0 to 20 still get them, 0 to 21 do not.
  if (!fine || last - first > 20 || status != STATUS_GOOD) return;
  grid_style(horizontal, true, status);
  // One decade more on each side covers the partial decades at the ends of the axis; the limit
  // test drops what falls outside.
  for (int32_t d = first - 1; d <= last + 1 && status == STATUS_GOOD; ++d)
    for (const float multiple : GS_LOG_MULTIPLES) {
      const float value = static_cast<float>(d) + multiple;
      if (value < axis_min || value > axis_max) continue;
      gs_line_along(horizontal, value, line_start, line_end, nullptr, status);
      // The loop over the multiples has no status condition, so a failed line has to leave from
      // here.
      if (status != STATUS_GOOD) return;
    }
}

void GS_GRID(int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_GRID ";
  if (status_bad_on_entry(status, POSITION)) return;
  float x_min = 0.0f, y_min = 0.0f, x_max = 1.0f, y_max = 1.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  bool h_coarse = false, v_coarse = false, h_fine = false, v_fine = false;
  GS_INQ_GRID(h_coarse, v_coarse, h_fine, v_fine, status);

  // Horizontal lines sit at the ticks of the y axis, vertical ones at those
  // of the x axis.
  auto direction = [&](bool horizontal, bool fine) {
    const bool linear = horizontal ? y_linear : x_linear;
    if (!linear) return GS_ALOGGRID(horizontal, x_min, y_min, x_max, y_max, fine, status);
    // The lines stand at the ticks of the axis across them, its small ticks
    // among them when fine.
    const int32_t small_count = gs_axes_style(!horizontal, status).small_ticks;
    const float lo = horizontal ? y_min : x_min;
    const float hi = horizontal ? y_max : x_max;
    const GS_TICKS t = gs_direction_ticks(!horizontal, lo, hi, status);
    // A fine count of 0 makes GS_LINGRID stop after the coarse lines.
    GS_LINGRID(horizontal, lo, hi, t.start, t.interval, t.number, fine ? small_count : 0, horizontal ? x_min : y_min,
               horizontal ? x_max : y_max, status);
  };
  // The fine flag is only passed along with a coarse grid, so a direction with its coarse grid off
  // gets no fine lines either.
  if (h_coarse) direction(true, h_fine);
  if (v_coarse && status == STATUS_GOOD) direction(false, v_fine);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
