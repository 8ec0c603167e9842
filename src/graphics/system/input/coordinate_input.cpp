/*
 * Gets points from the user, either by mouse clicks on the drawn page or by typed numbers when a
 * macro supplies the input or the graphics are closed. GS_INP_COORDINATES collects a list of
 * points and GS_INP_PC a single page position; both log the result and add clicked values to a
 * macro being recorded, in the order the typed prompts ask for them. Points are held with y as a
 * data value, and gs_data_y and gs_world_y convert between that and the unit drawn on the page.
 */
#include "graphics/system/input/coordinate_input.h"

#include <algorithm>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo {

namespace {

// Rubber-band types of the window driver.
constexpr int32_t RUBBERBAND_OFF = 0;
// Used while points are joined: the band runs from the last point taken.
constexpr int32_t RUBBERBAND_LINE = 1;
// Used when exactly two unjoined points are asked for.
constexpr int32_t RUBBERBAND_BOX = 2;

// Snaps one coordinate onto the nearer edge of [low, high] when it lies
// outside by no more than 2 % of the extent.
float snap(float value, float low, float high) {
  // On the range 0 to 100 a value of -1.5 lies 0.015 of the extent below and becomes 0, while -3
  // stays as it is. An empty or reversed range is left alone, which also avoids dividing by zero.
  const float extent = high - low;
  if (extent <= 0.0f) return value;
  const float below = (low - value) / extent;
  if (below > 0.0f && below <= 0.02f) return low;
  const float above = (value - high) / extent;
  if (above > 0.0f && above <= 0.02f) return high;
  return value;
}

// The vectors only grow. Values already in them are kept, because gs_typed_points hands them to
// its prompts as starting values.
void make_room(int32_t max, std::vector<float>& x, std::vector<float>& y) {
  const std::size_t n = static_cast<std::size_t>(std::max(max, 0));
  if (x.size() < n) x.resize(n, 0.0f);
  if (y.size() < n) y.resize(n, 0.0f);
}

// The prompt box of the mouse input: the first prompt line and what ends
// the input; with an open count the box is a button to click.
void draw_prompt(const GS_REGION& region, const std::string& first, bool open_count, int32_t count,
                 int32_t& status) {
  const std::string second =
      open_count ? std::string("(Click here to finish)") : "(Enter " + format_i(count, 4) + " coordinates)";
  GS_PROMPT(open_count, 2, 2, {first, second}, region, status);
  GS_UPDATE(status);
}

// Takes the points from the mouse until the count is reached or, with an
// open count, a click in the prompt region ends the input.
void clicked_points(const GS_REGION& region, const std::string& first, bool join, int32_t max, int32_t& count,
                    std::vector<float>& x, std::vector<float>& y, std::string_view position, int32_t& status) {
  // A count below 1 means an open count, which max then limits. The caller has refused counts
  // above max, so the index stays inside the arrays.
  const bool open_count = count < 1;
  const int32_t asked = count;
  const int32_t target = open_count ? max : count;
  draw_prompt(region, first, open_count, count, status);
  GS_REGION dddr{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  int32_t taken = 0;
  while (status == STATUS_GOOD && taken < target) {
    int32_t event = -1;
    float cx = 0.0f;
    float cy = 0.0f;
    // Leaving here keeps the points taken so far; they are still counted below.
    if (!gs_next_event(1, event, cx, cy, position, status)) break;
    // This event brings no point: the prompt is drawn again and the wait goes on.
    if (event == 1) {
      draw_prompt(region, first, open_count, count, status);
      continue;
    }
    // Snapping comes before the inside test, so a click just outside the frame counts as a point
    // on its edge.
    gs_snap_to_region(dddr, cx, cy);
    if (!gs_inside(dddr, cx, cy)) {
      // With a fixed count a click outside the data region is ignored. With an open count it may
      // be the finishing click, and is converted to page coordinates because the prompt region is
      // a page rectangle.
      if (!open_count) continue;
      const float px = PG_WC2PC(true, cx, status);
      const float py = PG_WC2PC(false, cy, status);
      if (gs_inside(region, px, py)) break;
      continue;
    }
    // The points are given out as data values, whatever unit the page's
    // y is drawn in.
    const float dy = gs_data_y(cy);
    x[static_cast<std::size_t>(taken)] = cx;
    y[static_cast<std::size_t>(taken)] = dy;
    ++taken;
    IO_WRITE("INFO: Graphical coordinate = " + format_g(cx, 14, 7) + format_g(dy, 14, 7), status);
    // The data value dy is passed, not cy, since the function converts to world coordinates
    // itself.
    gs_anchor_rubberband(join, asked, cx, dy, status);
    // The whole line is drawn again from the first point each time, once there are two points to
    // join.
    if (join && taken > 1) {
      GS_LINESTYLE(1, 0.5f, 3, status);
      gs_data_polyline(taken, x.data(), y.data(), status);
    }
    GS_MARK(cx, dy, 1.0f, status);
    GS_UPDATE(status);
  }
  count = taken;
  // A status of its own lets the rubber band be switched off even when the input has failed.
  int32_t off = STATUS_GOOD;
  PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, RUBBERBAND_OFF, 0.0f, 0.0f, off);
}

}  // namespace

void gs_snap_to_region(const GS_REGION& dddr, float& x, float& y) {
  x = snap(x, dddr.x_min, dddr.x_max);
  y = snap(y, dddr.y_min, dddr.y_max);
}

std::string gs_coordinate_text(float value) { return format_e(value, 14, 7); }

// The count comes first, then x and y on lines of their own, as gs_typed_points asks for them when
// the macro is run. Two points give five lines.
void gs_record_points(int32_t count, const std::vector<float>& x, const std::vector<float>& y, int32_t& status) {
  if (!io_state().RECORDING) return;
  gs_record_line(format_i(count, 12), status);
  for (int32_t i = 0; i < count; ++i) {
    gs_record_line(gs_coordinate_text(x[static_cast<std::size_t>(i)]), status);
    gs_record_line(gs_coordinate_text(y[static_cast<std::size_t>(i)]), status);
  }
}

void gs_log_points(int32_t count, const std::vector<float>& x, const std::vector<float>& y, int32_t& status) {
  for (int32_t i = 0; i < count; ++i) {
    gs_log_line("GRAPHICAL INPUT:" + gs_coordinate_text(x[static_cast<std::size_t>(i)]) +
                    gs_coordinate_text(y[static_cast<std::size_t>(i)]),
                status);
  }
}

// Joining takes precedence over the box, so two joined points get a line. Unjoined points in any
// other number get no rubber band.
void gs_anchor_rubberband(bool join, int32_t asked, float x, float y, int32_t& status) {
  if (join) {
    PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, RUBBERBAND_LINE, x, gs_world_y(y), status);
  } else if (asked == 2) {
    PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, RUBBERBAND_BOX, x, gs_world_y(y), status);
  }
}

void gs_draw_edge(float x1, float y1, float x2, float y2, int32_t& status) {
  GS_LINESTYLE(1, 0.5f, 3, status);
  const float xs[2] = {x1, x2};
  const float ys[2] = {y1, y2};
  gs_data_polyline(2, xs, ys, status);
}

// The line is drawn first so that the marks lie over it.
void gs_draw_points(bool join, int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                    int32_t& status) {
  if (join && count >= 2) {
    GS_LINESTYLE(1, 0.5f, 3, status);
    gs_data_polyline(count, x.data(), y.data(), status);
  }
  for (int32_t i = 0; i < count; ++i) {
    GS_MARK(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], 1.0f, status);
  }
}

// A running macro settles the answer alone; the graphics are only asked about without one.
bool gs_coordinates_typed(int32_t& status) { return io_state().INPUT_MACRO || !PG_INQ_OPEN(status); }

// The arrays must already hold max points. The incoming count is not used: the number is asked
// for, and count is left untouched if that prompt fails.
void gs_typed_points(int32_t max, int32_t& count, std::vector<float>& x, std::vector<float>& y,
                     int32_t& status) {
  GS_UPDATE(status);
  // The arrays hold max points: a larger count is refused with the error
  // line and asked again, so the interface that asked stays with the user.
  int32_t wanted = 0;
  IO_INPI(true, 0, max, false, "NUMBER OF COORDINATES (GRAPHICAL INPUT)", 1,
          {"NUMBER COORDINATES (GRAPHICAL INPUT)"}, 1, {"Enter valid integer value"}, wanted, status);
  if (status != STATUS_GOOD) return;
  count = 0;
  for (int32_t i = 0; i < wanted; ++i) {
    // Both values are read into locals, so a failure between them leaves no half-changed point in
    // the arrays.
    float px = x[static_cast<std::size_t>(i)];
    float py = y[static_cast<std::size_t>(i)];
    IO_INPR(false, 0.0f, 0.0f, false, "X-COORDINATE (GRAPHICAL INPUT)", 1, {"X-coordinate (GRAPHICAL INPUT)"}, 1,
            {"Enter valid real value"}, px, status);
    if (status != STATUS_GOOD) return;
    IO_INPR(false, 0.0f, 0.0f, false, "Y-COORDINATE (GRAPHICAL INPUT)", 1, {"Y-coordinate (GRAPHICAL INPUT)"}, 1,
            {"Enter valid real value"}, py, status);
    if (status != STATUS_GOOD) return;
    x[static_cast<std::size_t>(i)] = px;
    y[static_cast<std::size_t>(i)] = py;
    // Raised after each complete point: if the third point fails, count is 2.
    count = i + 1;
  }
}

}  // namespace talvo

using namespace talvo;

// On entry count is the number of clicks wanted, or below 1 for an open count; on return it is the
// number of points taken. Of the prompt only the first line is shown, and the second list of texts
// is not used.
void GS_INP_COORDINATES(const GS_REGION& region, int32_t prompt_lines, const std::vector<std::string>& prompt,
                        const std::vector<std::string>&, bool join, int32_t max, int32_t& count,
                        std::vector<float>& x, std::vector<float>& y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INP_COORDINATES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (prompt_lines < 1 || prompt.empty()) return status_fail(status, GS_BASE + 17, POSITION);
  // Keeps a fixed count within the room made for the arrays.
  if (count > max) return status_fail(status, GS_BASE + 5, POSITION);
  make_room(max, x, y);

  // Typed points were copied into the recorded macro by the line reader as
  // they were read; only clicked points are recorded here.
  const bool typed = gs_coordinates_typed(status);
  if (typed) {
    gs_typed_points(max, count, x, y, status);
  } else {
    clicked_points(region, prompt.front(), join, max, count, x, y, POSITION, status);
  }
  // After a failure nothing is recorded or logged, though the arrays and count may already hold
  // some points.
  if (status != STATUS_GOOD) return;
  if (!typed) gs_record_points(count, x, y, status);
  gs_log_points(count, x, y, status);
}

// The same input with the prompt in the GUI region. The arguments are checked here first so that
// an error names this routine.
void GS_INP_FCOORDINATES(int32_t prompt_lines, const std::vector<std::string>& prompt,
                         const std::vector<std::string>& info, bool join, int32_t max, int32_t& count,
                         std::vector<float>& x, std::vector<float>& y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INP_FCOORDINATES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (prompt_lines < 1 || prompt.empty()) return status_fail(status, GS_BASE + 17, POSITION);
  if (count > max) return status_fail(status, GS_BASE + 5, POSITION);
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_INP_COORDINATES(gui, prompt_lines, prompt, info, join, max, count, x, y, status);
}

// Gives one position in page coordinates. Unlike the point list, a click is accepted wherever it
// falls, with no snapping and no test against the data region.
void GS_INP_PC(const GS_REGION& region, int32_t prompt_lines, const std::vector<std::string>& prompt,
               const std::vector<std::string>&, float& x, float& y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_INP_PC ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (prompt_lines < 1 || prompt.empty()) return status_fail(status, GS_BASE + 17, POSITION);

  if (gs_coordinates_typed(status)) {
    GS_UPDATE(status);
    float px = x;
    float py = y;
    IO_INPR(false, 0.0f, 0.0f, false, "X-PAGE COORDINATE (GRAPHICAL INPUT)", 1,
            {"X-page coordinate (GRAPHICAL INPUT)"}, 1, {"Enter valid real value"}, px, status);
    if (status != STATUS_GOOD) return;
    IO_INPR(false, 0.0f, 0.0f, false, "Y-PAGE COORDINATE (GRAPHICAL INPUT)", 1,
            {"Y-page coordinate (GRAPHICAL INPUT)"}, 1, {"Enter valid real value"}, py, status);
    if (status != STATUS_GOOD) return;
    // x and y change only once both numbers have been read.
    x = px;
    y = py;
  } else {
    GS_PROMPT(false, 1, 1, {prompt.front()}, region, status);
    GS_UPDATE(status);
    float cx = 0.0f;
    float cy = 0.0f;
    for (;;) {
      int32_t event = -1;
      if (!gs_next_event(1, event, cx, cy, POSITION, status)) return;
      // Event 0 ends the wait; after other events the prompt is drawn again.
      if (event == 0) break;
      GS_PROMPT(false, 1, 1, {prompt.front()}, region, status);
      GS_UPDATE(status);
    }
    // GS_MARK takes y as a data value and converts it back, so the clicked world value is
    // converted first.
    GS_MARK(cx, gs_data_y(cy), 1.0f, status);
    GS_UPDATE(status);
    x = PG_WC2PC(true, cx, status);
    y = PG_WC2PC(false, cy, status);
    if (status != STATUS_GOOD) return;
    // No count line is written, because the typed branch asks for just the two numbers.
    if (io_state().RECORDING) {
      gs_record_line(gs_coordinate_text(x), status);
      gs_record_line(gs_coordinate_text(y), status);
    }
  }
  gs_log_line("GRAPHICAL INPUT:" + gs_coordinate_text(x) + gs_coordinate_text(y), status);
}

// Marks a point given in data values. The size is checked before the graphics are asked about, so
// a size of zero or less is an error even while they are closed; otherwise closed graphics just
// draw nothing.
void GS_MARK(float x, float y, float size, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_MARK ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (size <= 0.0f) return status_fail(status, GS_BASE + 21, POSITION);
  if (!PG_INQ_OPEN(status)) return;
  y = gs_world_y(y);
  PG_MARKERWIDTH(1.0f, status);
  // Three markers are laid over one another at the same point, the first style being repeated last
  // so that it ends on top. The marker style is left changed afterwards.
  GS_MARKERSTYLE(5, size, 2, status);
  PG_POLYMARKER(1, &x, &y, status);
  GS_MARKERSTYLE(2, size, 1, status);
  PG_POLYMARKER(1, &x, &y, status);
  GS_MARKERSTYLE(5, size, 2, status);
  PG_POLYMARKER(1, &x, &y, status);
}
