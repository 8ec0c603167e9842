/*
 * Draws the curves of a graph from arrays indexed from 1, taking each curve's look from the
 * attribute store. The set routine cuts the column arrays into single curves and hands each to the
 * one-curve routine, which draws the line, then the markers, then the error bars. Line and error
 * bars share the current line style, so each step sets its own style just before it draws. One
 * status runs through all the calls, and a bad one on entry makes a routine return at once.
 */
#include "graphics/system/graphs/curves.h"

#include <cstddef>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/markers.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/graphs/smooth_lines.h"

using namespace talvo;

namespace {

// A smooth line is drawn with this many points per interval.
constexpr int32_t POINTS_PER_INTERVAL = 20;

// The point range of a curve must lie inside its arrays.
bool range_ok(int32_t max_points, int32_t first, int32_t last, const char* position, int32_t& status) {
  if (max_points < 1) {
    status_fail(status, GS_BASE + 1, position);
    return false;
  }
  // An empty range (last below first) passes whatever its indices, because the point loops here
  // then read nothing.
  if (last >= first && (first < 1 || last > max_points)) {
    status_fail(status, GS_BASE + 5, position);
    return false;
  }
  return true;
}

// The straight line through the points, closed with one more segment.
void straight_line(const float* x, const float* y, int32_t first, int32_t last, bool closed, int32_t& status) {
  // Points count from 1, so first 3 and last 7 give 5 points starting at x + 2, and the closing
  // segment runs from x[6] back to x[2].
  PG_POLYLINE(last - first + 1, x + (first - 1), y + (first - 1), status);
  if (closed) GS_LINE(x[last - 1], y[last - 1], x[first - 1], y[first - 1], status);
}

// The fifth point must repeat the first, since nothing here closes the outline. The array
// references let callers pass braced lists.
void closed_polyline(const float (&px)[5], const float (&py)[5], int32_t& status) {
  PG_POLYLINE(5, px, py, status);
}

}  // namespace

void GS_XYCURVES(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                 const int32_t* last_points, const float* x, const float* y, const float* x_low,
                 const float* x_high, const float* y_low, const float* y_high, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_XYCURVES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_points < 1) return status_fail(status, GS_BASE + 1, POSITION);
  if (max_curves < 1) return status_fail(status, GS_BASE + 2, POSITION);
  if (num_curves > max_curves) return status_fail(status, GS_BASE + 6, POSITION);
  // No curves, or a negative count, is not an error: nothing is drawn and the status stays as it
  // was.
  if (num_curves < 1) return;
  // Error arrays whose direction is off may be smaller than a column: they
  // are handed on unread, at their start.
  bool x_errors = false;
  bool y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  for (int32_t c = 1; c <= num_curves; ++c) {
    // Widened before multiplying, as the product can pass 32 bits. With max_points 100, curve 3
    // starts at offset 200. Each curve's range is checked only when its turn comes, so curves
    // before a bad one are already drawn.
    const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(c - 1) * max_points;
    GS_XYCURVE(max_points, first_points[c - 1], last_points[c - 1], x + column, y + column,
               x_errors ? x_low + column : x_low, x_errors ? x_high + column : x_high,
               y_errors ? y_low + column : y_low, y_errors ? y_high + column : y_high, (c - 1) % GS_MAX_CURVES + 1,
               status);
  }
}

void GS_XYCURVE(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y,
                const float* x_low, const float* x_high, const float* y_low, const float* y_high, int32_t curve,
                int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_XYCURVE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!range_ok(max_points, first, last, POSITION, status)) return;
  bool draw_line = false;
  bool draw_markers = false;
  bool draw_errors = false;
  GS_INQ_CURVESTYLE(curve, draw_line, draw_markers, draw_errors, status);

  // Keeps a single point's markers from being drawn twice when both line and markers are on.
  bool markers_drawn = false;
  if (draw_line && status == STATUS_GOOD) {
    int32_t type = 1;
    int32_t colour = 1;
    float width = 1.0f;
    bool closed = false;
    int32_t interpolation = 0;
    GS_INQ_CURVELINES(curve, type, colour, width, closed, interpolation, status);
    GS_LINESTYLE(type, width, colour, status);
    // An empty range comes this way too, so the line routines below get at least two points.
    if (last <= first) {
      // A single point has no line: its marker shows it.
      GS_MARKERS(max_points, first, last, x, y, curve, status);
      markers_drawn = true;
    } else if (interpolation == 0) {
      straight_line(x, y, first, last, closed, status);
    } else if (interpolation == 1) {
      GS_CSLINE(max_points, x, y, first, last, closed, POINTS_PER_INTERVAL, status);
    } else if (interpolation == 2) {
      // Any other interpolation value draws no line, while markers and error bars still follow.
      GS_PMLINE(max_points, x, y, first, last, closed, POINTS_PER_INTERVAL, status);
    }
  }
  if (draw_markers && !markers_drawn) GS_MARKERS(max_points, first, last, x, y, curve, status);
  if (draw_errors && status == STATUS_GOOD) {
    bool x_on = false;
    bool y_on = false;
    GS_INQ_ERRORBARS(x_on, y_on, status);
    int32_t type = 0;
    int32_t line_type = 1;
    int32_t colour = 1;
    float width = 1.0f;
    GS_INQ_CURVEERRORS(curve, type, line_type, colour, width, status);
    // Replaces the curve's line style, so it must come after the line is drawn. The former style
    // is not put back here.
    GS_LINESTYLE(line_type, width, colour, status);
    GS_XYERRORBARS(max_points, first, last, x, y, x_low, x_high, y_low, y_high, x_on, y_on, type, status);
  }
}

void GS_XYERRORBARS(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y,
                    const float* x_low, const float* x_high, const float* y_low, const float* y_high, bool x_on,
                    bool y_on, int32_t type, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_XYERRORBARS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!range_ok(max_points, first, last, POSITION, status)) return;
  // The type matters only when both directions are on. A type other than 0, 1 or 2 then draws
  // nothing, as the return below skips the plain bars.
  if (x_on && y_on && type != 0) {
    for (int32_t i = first; i <= last; ++i) {
      const float px = x[i - 1], py = y[i - 1];
      const float xl = px - x_low[i - 1], xh = px + x_high[i - 1];
      const float yl = py - y_low[i - 1], yh = py + y_high[i - 1];
      if (type == 1) {
        // Point (3, 5) with x errors 1 and 2 and y errors 0.5 and 1 gives the kite (2, 5), (3, 6),
        // (5, 5), (3, 4.5), (2, 5).
        closed_polyline({xl, px, xh, px, xl}, {py, yh, py, yl, py}, status);
      } else if (type == 2) {
        // The same point gives a rectangle from (2, 4.5) to (5, 6), begun and ended at its upper
        // left corner.
        closed_polyline({xl, xh, xh, xl, xl}, {yh, yh, yl, yl, yh}, status);
      }
    }
    return;
  }
  // Each direction's error arrays are read only under its own flag, so those of a direction that
  // is off may be short.
  if (x_on) {
    for (int32_t i = first; i <= last; ++i)
      GS_LINE(x[i - 1] - x_low[i - 1], y[i - 1], x[i - 1] + x_high[i - 1], y[i - 1], status);
  }
  if (y_on) {
    for (int32_t i = first; i <= last; ++i)
      GS_LINE(x[i - 1], y[i - 1] - y_low[i - 1], x[i - 1], y[i - 1] + y_high[i - 1], status);
  }
}
