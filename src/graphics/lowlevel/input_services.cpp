/*
 * Finds the slot of a workstation id, turns PostScript devices away where a service needs a
 * window, and calls the window driver for the rest. Both input routines wait through driver_event,
 * which deals with a closed window itself, so their callers do not see that event. Coordinate
 * input also converts the position to world coordinates with the data window and viewport in the
 * workstation table. Driver trouble during input or on setting the update is reported as a warning
 * and leaves status alone, while a failed clear sets it.
 */
#include "graphics/lowlevel/input_services.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/console/messages.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/dispatch.h"
#include "graphics/lowlevel/pg_state.h"
#include "graphics/lowlevel/window/events.h"
#include "graphics/lowlevel/postscript/ps_file.h"
#include "graphics/lowlevel/transformations.h"

using namespace talvo;

namespace {

// The buffer that coordinate input hands to the driver; its contents are not
// used.
constexpr int32_t COORDINATE_BUFFER = 256;
constexpr std::size_t PROMPT_LENGTH = 131;
constexpr std::size_t TITLE_LENGTH = 135;

// The output attributes and transformation in force when a wait began.
struct WaitSettings {
  PG_BOX data_window{};
  PG_BOX viewport{};
  int32_t line_colour = 1, line_type = 1, marker_type = 2, marker_colour = 2, fill_colour = 2, text_font = 1,
          text_colour = 2, text_h_align = 0, text_v_align = 0;
  float line_width = 1.0f, marker_scale = 1.0f, marker_width = 1.0f, text_height = 0.0f, text_angle = 0.0f;
};

// The values are listed by position and must follow the member order of WaitSettings; two integers
// exchanged here would still compile.
WaitSettings settings_now() {
  const PG_WORKSTATION_TABLE& t = pg_table();
  return {t.data_window, t.viewport,       t.line_colour,  t.line_type,    t.marker_type,
          t.marker_colour, t.fill_colour,  t.text_font,    t.text_colour,  t.text_h_align,
          t.text_v_align,  t.line_width,   t.marker_scale, t.marker_width, t.text_height,
          t.text_angle};
}

// Goes through the public setters rather than writing the table directly. The local status keeps
// the outcome away from the wait, which has no part in it.
void apply(const WaitSettings& w) {
  int32_t s = STATUS_GOOD;
  PG_DATAWINDOW(w.data_window.x_min, w.data_window.y_min, w.data_window.x_max, w.data_window.y_max, s);
  PG_VIEWPORT(w.viewport.x_min, w.viewport.y_min, w.viewport.x_max, w.viewport.y_max, s);
  PG_LINECOLOUR(w.line_colour, s);
  PG_LINESTYLE(w.line_type, s);
  PG_LINEWIDTH(w.line_width, s);
  PG_MARKERCOLOUR(w.marker_colour, s);
  PG_MARKERTYPE(w.marker_type, s);
  PG_MARKERSCALE(w.marker_scale, s);
  PG_MARKERWIDTH(w.marker_width, s);
  PG_FILLCOLOUR(w.fill_colour, s);
  PG_TEXTCOLOUR(w.text_colour, s);
  PG_TEXTFONT(w.text_font, s);
  PG_TEXTHEIGHT(w.text_height, s);
  PG_TEXTANGLE(w.text_angle, s);
  PG_TEXTALIGNMENT(w.text_h_align, w.text_v_align, s);
}

// Returns only when a handler is set; otherwise the program ends here, so driver_event needs no
// case for it.
void window_closed() {
  if (pg_state().close_handler) {
    // The handler draws its question on the page; the wait (its text box)
    // and its caller go on with the attributes they had.
    const WaitSettings kept = settings_now();
    // The settings are taken before this call and put back after it, since the handler may change
    // the table while it draws.
    pg_state().close_handler();
    apply(kept);
    return;
  }
  console_write("INFO: The graphics window was closed: ending the program", true);
  std::fflush(stdout);
  std::exit(0);
}

// One wait of the window driver. A close of the window is answered here and
// the wait goes on; a line being typed starts again with what was typed.
void driver_event(int32_t mode, int32_t text_box, std::string_view prompt, int32_t start_with_text,
                  int32_t start_length, float x_min, float y_min, float x_max, float y_max, int32_t& event,
                  int32_t& error, float& x, float& y, std::string& text, int32_t capacity, int32_t& length) {
  for (;;) {
    // Tested on each turn of the loop, so a driver function that has gone after a close ends the
    // wait with an error instead of a call through nothing.
    if (!pg_x11().event) {
      // Without a window driver there is nothing to wait for.
      error = 1;
      return;
    }
    pg_x11().event(mode, text_box, prompt, start_with_text, start_length, x_min, y_min, x_max, y_max, event, error, x,
                   y, text, capacity, length);
    // Only a close reported without an error repeats the wait; any other event or an error goes to
    // the caller.
    if (error != 0 || event != PG_EVENT_CLOSE) return;
    window_closed();
    // The driver has put the typed characters in text and their number in length. After 5
    // characters the next wait therefore starts with those 5, whatever start text the caller asked
    // for.
    if (text_box != 0) {
      start_with_text = 1;
      start_length = length;
    }
  }
}

}  // namespace

namespace talvo {
void pg_set_close_handler(PgCloseHandler handler) { pg_state().close_handler = handler; }
}  // namespace talvo

// The mode decides how long this waits. From 10 upwards it makes one wait and returns whatever
// came; mode 1 goes on until event 0 or 1; other modes below 10 go on until event 0. A driver
// error ends it in every mode. An unknown id or a PostScript device returns before event, x and y
// are touched.
void PG_INP_COORDINATE(int32_t id, int32_t mode, int32_t& event, float& x, float& y, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_INP_COORDINATE V0.9 ")) return;
  const int found = pg_known_slot(id, "PG_INP_COORDINATE");
  if (found < 0) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.slots[found].driver_class == PG_CLASS_POSTSCRIPT) {
    pg_message("WARNING: Coordinate input is not possible from a Postscript device");
    return;
  }
  // The driver gets 1 for zero and negative modes, but the tests below use the caller's mode, so
  // mode 0 refreshes the extent on event 1 and waits again.
  const int32_t driver_mode = mode > 0 ? mode : 1;
  std::string buffer;
  for (;;) {
    int32_t error = 0;
    int32_t length = 0;
    driver_event(driver_mode, 0, " ", 0, 0, 0.0f, 0.0f, 1.0f, 1.0f, event, error, x, y, buffer, COORDINATE_BUFFER,
                 length);
    if (error != 0) {
      pg_message("WARNING: Coordinate not successfully input from workstation");
    } else if (event == 0 || (mode == 100 && event >= -8 && event <= -3)) {
      const PG_BOX& w = t.data_window;
      const PG_BOX& v = t.viewport;
      x = pg_to_world(x, w.x_min, w.x_max, v.x_min, v.x_max);
      y = pg_to_world(y, w.y_min, w.y_max, v.y_min, v.y_max);
    } else if (event == 1) {
      // Event 1 is a resize, the one PG_INP_RESIZE looks for; the slot's extent is brought up to
      // date before the next wait or the return.
      pg_refresh_extent(t.slots[found]);
    } else if (mode == 100) {
      return;
    }
    if (mode >= 10) return;
    if (event == 0 || (mode == 1 && event == 1)) return;
    if (error != 0) return;
  }
}

void PG_INP_EVENT(int32_t id, int32_t mode, int32_t text_box, std::string_view prompt, int32_t start_with_text,
                  float x_min, float y_min, float x_max, float y_max, int32_t& event, int32_t& event_id,
                  std::string& text, int32_t capacity, float& x, float& y, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_INP_EVENT V0.5 ")) return;
  const int found = pg_known_slot(id, "PG_INP_EVENT");
  if (found < 0) return;
  if (pg_table().slots[found].driver_class == PG_CLASS_POSTSCRIPT) {
    pg_message("WARNING: Input is not possible from a Postscript device");
    return;
  }
  // The prompt buffer holds at most 131 characters and the end byte.
  std::string_view cut = trim_blanks(prompt);
  if (cut.size() > PROMPT_LENGTH) cut = cut.substr(0, PROMPT_LENGTH);
  const std::string prompt_buffer(cut);
  // Measured without the blanks around the text, so a start text of blanks alone has length 0.
  const int32_t start_length = static_cast<int32_t>(trim_blanks(text).size());
  int32_t error = 0;
  int32_t length = capacity;
  driver_event(mode, text_box, prompt_buffer, start_with_text, start_length, x_min, y_min, x_max, y_max, event, error,
               x, y, text, capacity, length);
  // Set even when the wait failed; event_id stays untouched only on the early returns above.
  event_id = id;
  if (error != 0) pg_message("WARNING: Event not successfully input from X-11 workstation");
}

void PG_INP_RESIZE(int32_t id, bool& resized, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INP_RESIZE V0.2 ")) return;
  resized = false;
  // An unknown id answers false here, before coordinate input looks it up.
  if (pg_find_slot(id) < 0) return;
  // The starting value of -1 is no resize, so a wait that sets no event answers false.
  int32_t event = -1;
  float x = 0.0f;
  float y = 0.0f;
  // Mode 10 makes a single wait, and event 1 in it has already refreshed the extent on return.
  PG_INP_COORDINATE(id, 10, event, x, y, status);
  if (pg_table().slots[pg_find_slot(id)].driver_class == PG_CLASS_WINDOW) resized = event == 1;
}

void PG_SET_RUBBERBAND(int32_t id, int32_t type, float x, float y, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_SET_RUBBERBAND V0.1 ")) return;
  const int found = pg_known_slot(id, "PG_SET_RUBBERBAND");
  if (found < 0) return;
  if (pg_table().slots[found].driver_class == PG_CLASS_POSTSCRIPT) {
    pg_message("WARNING: Rubber-banding is not possible from a Postscript device");
    return;
  }
  if (pg_x11().set_rubberband) pg_x11().set_rubberband(type, x, y);
}

void PG_SET_UPDATE(int32_t id, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_SET_UPDATE V0.1 ")) return;
  const int found = pg_known_slot(id, "PG_SET_UPDATE");
  if (found < 0) return;
  if (pg_table().slots[found].driver_class == PG_CLASS_POSTSCRIPT) {
    pg_message("WARNING: SET UPDATE is not possible on a Postscript device");
    return;
  }
  // Without a driver function code stays 0 and no warning is written.
  int32_t code = 0;
  if (pg_x11().set_update) pg_x11().set_update(code);
  if (code != 0) pg_message("WARNING: SET UPDATE wasnot successful for X-11 workstation");
}

void PG_UPDATE(int32_t id, int32_t unused, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_UPDATE V0.1 ")) return;
  const int found = pg_known_slot(id, "PG_UPDATE");
  if (found < 0) return;
  if (pg_table().slots[found].driver_class == PG_CLASS_POSTSCRIPT) {
    // The only service by id here that also acts on a PostScript device.
    PG_PS_UPDATE(status);
  } else if (pg_x11().update) {
    pg_x11().update();
  }
}

void PG_CLEAR(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_CLEAR V0.1 ")) return;
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, "Function PG_X11_CLEAR V0.1 ",
      [](int32_t& code) {
        if (pg_x11().clear) pg_x11().clear(code);
      },
      [](int32_t& s) { PG_PS_CLEAR(s); });
}

void PG_WINDOW_TITLE(std::string_view title, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_WINDOW_TITLE V0.1 ")) return;
  std::string_view cut = trim_blanks(title);
  // A blank title leaves the window's present title in place.
  if (cut.empty()) return;
  if (cut.size() > TITLE_LENGTH) cut = cut.substr(0, TITLE_LENGTH);
  int32_t code = 0;
  if (pg_x11().title) pg_x11().title(code, cut);
}
