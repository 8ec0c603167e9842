/*
 * Takes points by click, button or typed box on top of an image or graph already drawn.
 * GS_INPS_FCOORDINATES supplies the interface region and hands on to GS_INPS_COORDINATES, which
 * checks the arguments, sizes the arrays, gathers the call's settings in one Input and runs the
 * event loop in menu_clicked_points. A point goes in at index count before count is raised and the
 * point is drawn, so the newest one is at count - 1. Macro recording is held off during the loop,
 * and the outcome goes to the macro and the log after it.
 */
#include "graphics/system/input/coordinate_menu.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/images/spyglass.h"
#include "graphics/system/input/two_click.h"
#include "graphics/system/widgets/value_questions.h"

using namespace talvo;

namespace {

constexpr const char* COORDINATE_MENU_POSITION = "Subroutine GS_INPS_COORDINATES ";

// What one call of the buttoned coordinate input works with.
struct Input {
  // image and info refer to the caller's objects, so an Input must not outlive the call that built
  // it.
  IMAGE_RECORD& image;
  GS_REGION region;
  GS_COORDINATE_LAYOUT layout;
  GS_REGION prompt_box;
  std::string prompt;
  int32_t info_lines;
  const std::vector<std::string>& info;
  bool join;
  bool two_d;
  bool glass;
  // Set when the requested count is below 1. asked keeps that request, because count itself
  // restarts at 0 and then counts the points taken.
  bool open_count;
  int32_t asked;
  std::vector<std::string> items;
};

// The label names the mode a press changes to, not the current one: while two_click is set the
// button reads ONE CLICK.
std::string switch_item() { return gs_store().two_click ? "ONE CLICK" : "TWO CLICK"; }

// The buttons, the spy-glass column and the prompt box.
void draw_interface(Input& in, int32_t& status) {
  // Entry 3 exists only when two_d is set. It is renewed at each drawing because the event loop
  // passes this same list to GS_INP_MENUCHOICE, so buttons and list must agree.
  if (in.two_d) in.items[3] = switch_item();
  GS_SET_MENULAYOUT(1, 1, 12, 9, status);
  const int32_t n = static_cast<int32_t>(in.items.size());
  GS_MENU(1, 0, {" "}, n, n, in.items, in.layout.menu_column, status);
  if (in.glass) {
    // The column is laid out in page coordinates, hence the unity transformation; it is switched
    // off again because points and clicks are in world coordinates.
    PG_UNITYTRANSFORM(true, status);
    GS_LINESTYLE(1, 2.0f, 5, status);
    GS_FILLSTYLE(1, 1, status);
    GS_RECTANGLE(gs_inside_outline(in.layout.glass_column, 2.0f), true, true, status);
    PG_UNITYTRANSFORM(false, status);
    GS_SPYGLASS(true, in.image, in.layout.glass_square, status);
  }
  const std::string second = in.open_count ? std::string("(Click here to finish)")
                                           : "(Enter " + format_i(in.asked, 4) + " coordinates)";
  GS_PROMPT(in.open_count, 2, 2, {in.prompt, second}, in.prompt_box, status);
  GS_UPDATE(status);
}

// The whole page again: the data, the points so far and the interface.
void redraw_page(Input& in, int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                 int32_t& status) {
  // The data goes first, as the points and their marks lie on top of it.
  GS_MPLOT(in.image, status);
  gs_draw_points(in.join, count, x, y, status);
  draw_interface(in, status);
}

void rubberband_off() {
  // A status of its own lets the band be removed after a failure too, and leaves the caller's
  // status as it was.
  int32_t s = STATUS_GOOD;
  PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, 0, 0.0f, 0.0f, s);
}

void spyglass_off(Input& in) {
  int32_t s = STATUS_GOOD;
  if (in.glass) GS_SPYGLASS(false, in.image, in.layout.glass_square, s);
}

// Marks the point just stored and joins it to the one before.
void show_point(const Input& in, int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                int32_t& status) {
  // Expects count to be raised already: with count 3 the new point is at index 2 and the edge
  // starts at index 1.
  const std::size_t i = static_cast<std::size_t>(count - 1);
  gs_anchor_rubberband(in.join, in.asked, x[i], y[i], status);
  if (in.join && count >= 2) gs_draw_edge(x[i - 1], y[i - 1], x[i], y[i], status);
  GS_MARK(x[i], y[i], 1.0f, status);
  GS_UPDATE(status);
}

// A point typed in the window; false when nothing was stored (the status
// tells why).
bool typed_point(Input& in, float& px, float& py, int32_t& status) {
  const std::vector<std::string> error{"Enter valid floating point number"};
  GS_INPR(false, 0.0f, 0.0f, false, "X-COMPONENT OF COORDINATE TO DEFINE", in.info_lines, in.info, 1, error, px,
          status);
  if (status != STATUS_GOOD) return false;
  GS_INPR(false, 0.0f, 0.0f, false, "Y-COMPONENT OF COORDINATE TO DEFINE", in.info_lines, in.info, 1, error, py,
          status);
  return status == STATUS_GOOD;
}

// Takes points from the mouse and the buttons; true when the input ended
// with CANCEL.
bool menu_clicked_points(Input& in, int32_t max, int32_t& count, std::vector<float>& x, std::vector<float>& y,
                         int32_t& status) {
  // The caller has checked that asked is not above max and that the arrays hold at least max
  // values, so index count stays in range inside the loop. With a max of 0 the loop is not
  // entered.
  const int32_t target = in.open_count ? max : in.asked;
  GS_REGION dddr{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  draw_interface(in, status);
  const int32_t n = static_cast<int32_t>(in.items.size());
  while (status == STATUS_GOOD && count < target) {
    int32_t type = GS_TYPE_NOTHING;
    std::string command;
    float cx = 0.0f;
    float cy = 0.0f;
    GS_INP_MENUCHOICE(n, n, in.items, GS_WAIT_OFF_BOXES, type, command, cx, cy, status);
    if (status != STATUS_GOOD) return false;
    if (type == GS_TYPE_CHOICE) {
      if (command == "CANCEL") return true;
      if (command == "HELP") {
        // The band and the glass are taken off before the message box appears. The band is then
        // anchored again at the last point, if there is one, and redraw_page brings the glass back
        // through draw_interface.
        rubberband_off();
        spyglass_off(in);
        GS_MESSAGE(in.info_lines, in.info_lines, in.info, status);
        if (count > 0) {
          gs_anchor_rubberband(in.join, in.asked, x[static_cast<std::size_t>(count - 1)],
                               y[static_cast<std::size_t>(count - 1)], status);
        }
        redraw_page(in, count, x, y, status);
        GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
      } else if (command == "KEYBOARD") {
        const std::size_t i = static_cast<std::size_t>(count);
        // Copies are passed to the entry boxes, so a point given up after its x leaves the arrays
        // untouched.
        float px = x[i];
        float py = y[i];
        const bool stored = typed_point(in, px, py, status);
        // An escape typed in the entry box ends the input as CANCEL does.
        if (status == STATUS_USER_ESCAPE) {
          status = STATUS_GOOD;
          return true;
        }
        draw_interface(in, status);
        if (stored) {
          // A typed y is stored as it stands, as a data value; a clicked y has to go through
          // gs_data_y first.
          x[i] = px;
          y[i] = py;
          ++count;
          show_point(in, count, x, y, status);
        }
      } else {
        // Only the switch button is left here, so a further button in items needs a branch of its
        // own above.
        gs_store().two_click = !gs_store().two_click;
        draw_interface(in, status);
      }
      continue;
    }
    if (type == GS_TYPE_REDRAW) {
      redraw_page(in, count, x, y, status);
      // The redraw may have placed the data elsewhere, and the snapping and inside tests below
      // need the current limits.
      GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
      continue;
    }
    if (type != GS_TYPE_OFF_BOXES) continue;

    // Snapping comes before the inside test, so a near miss still counts as a point. On a region
    // from 0 to 100 a click at 101 moves to 100, while one at 103 stays outside.
    gs_snap_to_region(dddr, cx, cy);
    if (!gs_inside(dddr, cx, cy)) {
      // Off the data a click can only finish an open count; with a fixed count it is ignored. The
      // click is in world coordinates and the region in page coordinates, so it is converted
      // before the comparison.
      if (!in.open_count) continue;
      const float px = PG_WC2PC(true, cx, status);
      const float py = PG_WC2PC(false, cy, status);
      const GS_REGION ends{in.region.x_min + in.layout.side, in.region.y_min, in.region.x_max, in.region.y_max};
      if (gs_inside(ends, px, py)) break;
      continue;
    }
    if (gs_store().two_click && in.two_d) {
      GS_INP_TWOCLICK(in.glass, in.image, in.region, in.prompt, in.info_lines, in.info, in.join, cx, cy, max,
                      target, count, x, y, status);
      // A repaint during the second click may have placed the image anew.
      int32_t s = STATUS_GOOD;
      // A separate status keeps the result of the two-click input for the tests that follow.
      GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, s);
      // CANCEL of the second click drops this point only.
      if (status == STATUS_USER_ESCAPE) {
        status = STATUS_GOOD;
        draw_interface(in, status);
        continue;
      }
      if (status != STATUS_GOOD) return false;
      draw_interface(in, status);
    } else {
      x[static_cast<std::size_t>(count)] = cx;
      y[static_cast<std::size_t>(count)] = gs_data_y(cy);
      ++count;
    }
    // Both branches have stored the point and raised count by now.
    const std::size_t i = static_cast<std::size_t>(count - 1);
    IO_WRITE("INFO: Graphical coordinate = " + format_g(x[i], 14, 7) + format_g(y[i], 14, 7), status);
    show_point(in, count, x, y, status);
  }
  // False covers a failure as well as a normal end, so the caller must look at the status too.
  return false;
}

}  // namespace

void GS_INPS_COORDINATES(bool spyglass, IMAGE_RECORD& image, const GS_REGION& region, const std::string& prompt,
                         int32_t info_lines, const std::vector<std::string>& info, bool join, int32_t max,
                         int32_t& count, std::vector<float>& x, std::vector<float>& y, int32_t& status) {
  if (status_bad_on_entry(status, COORDINATE_MENU_POSITION)) return;
  if (info_lines < 1 || static_cast<std::size_t>(info_lines) > info.size()) {
    return status_fail(status, GS_BASE + 17, COORDINATE_MENU_POSITION);
  }
  if (count > max) return status_fail(status, GS_BASE + 5, COORDINATE_MENU_POSITION);
  if (!gs_rectangle_ok(region, COORDINATE_MENU_POSITION, status)) return;
  // The arrays only grow, so they can be longer than the number of points; count tells how many
  // entries are valid.
  const std::size_t room = static_cast<std::size_t>(std::max(max, 0));
  if (x.size() < room) x.resize(room, 0.0f);
  if (y.size() < room) y.resize(room, 0.0f);

  if (gs_coordinates_typed(status)) {
    // The line reader has recorded the typed lines as it read them.
    gs_typed_points(max, count, x, y, status);
    return;
  }

  // Boxes opened during the loop must not record lines of their own, since the finished points are
  // recorded as a whole below.
  const bool recording = gs_pause_recording();
  const bool two_d = image.roi.x_start != image.roi.x_end && image.roi.y_start != image.roi.y_end;
  // Must be built before count is set to 0, as open_count and asked are taken from the requested
  // value.
  Input in{image, region, gs_coordinate_layout(region), {}, prompt, info_lines, info, join, two_d,
           spyglass && two_d, count < 1, count, {"CANCEL", "HELP", "KEYBOARD"}};
  if (two_d) in.items.push_back(switch_item());
  // The right side is kept free for the buttons and the left only for a glass. For a region from 0
  // to 1 and a side of 0.2, the box runs from 0.2 to 0.8 with the glass and from 0 to 0.8 without.
  in.prompt_box = GS_REGION{in.glass ? region.x_min + in.layout.side : region.x_min, region.y_min,
                            region.x_max - in.layout.side, region.y_max};

  count = 0;
  const bool cancelled = menu_clicked_points(in, max, count, x, y, status);
  // Closes the polygon. With two points the closing edge would only retrace the first one.
  if (!cancelled && status == STATUS_GOOD && join && count > 2) {
    gs_draw_edge(x[static_cast<std::size_t>(count - 1)], y[static_cast<std::size_t>(count - 1)], x[0], y[0],
                 status);
    GS_UPDATE(status);
  }
  rubberband_off();
  // Has to come before the gs_record_ calls, which write nothing while the flag is off, and before
  // the return on a bad status, so that a failure does not leave recording off.
  gs_resume_recording(recording);
  spyglass_off(in);
  if (status != STATUS_GOOD) return;

  if (cancelled) {
    // The points taken before CANCEL are not recorded, though count still reports them to the
    // caller.
    gs_record_line("\\\\", status);
  } else {
    gs_record_points(count, x, y, status);
  }
  gs_log_line("", status);
  gs_log_line(prompt, status);
  if (cancelled) {
    gs_log_line("<CANCEL>", status);
    // Set last, so that the log lines above are still written with a good status.
    status = STATUS_USER_ESCAPE;
  } else {
    gs_log_points(count, x, y, status);
  }
}

void GS_INPS_FCOORDINATES(bool spyglass, IMAGE_RECORD& image, const std::string& prompt, int32_t info_lines,
                          const std::vector<std::string>& info, bool join, int32_t max, int32_t& count,
                          std::vector<float>& x, std::vector<float>& y, int32_t& status) {
  static constexpr const char* F_POSITION = "Subroutine GS_INPS_FCOORDINATES ";
  if (status_bad_on_entry(status, F_POSITION)) return;
  // Checked here as well as in GS_INPS_COORDINATES, so that the error carries this routine's
  // position.
  if (info_lines < 1 || static_cast<std::size_t>(info_lines) > info.size()) {
    return status_fail(status, GS_BASE + 17, F_POSITION);
  }
  if (count > max) {
    IO_WRITE("num_coordinates = " + format_i(count, 6), status);
    IO_WRITE("max_coordinates = " + format_i(max, 6), status);
    return status_fail(status, GS_BASE + 5, F_POSITION);
  }
  // Without graphics the points are typed and the region is not used.
  GS_REGION gui{0.0f, 0.0f, 1.0f, 1.0f};
  if (PG_INQ_OPEN(status)) GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_INPS_COORDINATES(spyglass, image, gui, prompt, info_lines, info, join, max, count, x, y, status);
}
