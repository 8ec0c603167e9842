#include "graphics/lowlevel/window/window.h"

#include <algorithm>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/x11_library.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

namespace {

// The window with its surface and objects; false (message written) when it
// could not be made.
bool make_window(int w, int h) {
  X11State& st = x11_state();
  if (!x11_create_window(st.window_x, st.window_y, w, h)) {
    if (x11_has_window()) {
      console_write("ERROR: BeginPaint failed", true);
    } else {
      console_write("ERROR: Failed to create the graphics window: Error code = " +
                        std::to_string(st.last_system_error),
                    true);
    }
    return false;
  }
  // A window made again after a resize keeps the title it was given.
  if (!st.window_title.empty()) x11_set_title(st.window_title);
  return true;
}

// Reads the drawing area's size back from the server.
void read_client_size() {
  X11State& st = x11_state();
  int w = st.requested_width, h = st.requested_height;
  x11_client_size(w, h);
  st.client_width = w;
  st.client_height = h;
  x11_take_window_page_scale(st);
}

}  // namespace

void PG_X11_OPEN(int32_t format, int32_t, int32_t, int32_t x, int32_t y, int32_t width,
                 int32_t height, int32_t& code) {
  code = 0;
  X11State& st = x11_state();
  // A window that is still open is closed first, so that no window or
  // graphics context is left behind.
  if (x11_has_window()) PG_X11_CLOSE();
  x11_page_forget();

  st.window_format = format;
  st.window_x = x;
  st.window_y = y;
  st.requested_width = width;
  st.requested_height = height;
  st.line_width_factor = 1.0f;
  st.marker_width_factor = 1.0f;
  st.marker_type = 5;
  st.marker_scale = 1.0f;
  st.data_x1 = st.data_y1 = st.view_x1 = st.view_y1 = 0.0f;
  st.data_x2 = st.data_y2 = st.view_x2 = st.view_y2 = 1.0f;
  st.window_colours[0] = 0xFFFFFFu;
  st.window_colours[1] = 0x000000u;
  st.marker_pixel_width = 0;
  st.marker_colour = 1;
  st.text_height = 0.0166667f;
  st.text_colour = 1;
  st.text_angle = 0.0;
  st.font_choice_needed = true;
  st.fill_colour = 2;
  st.text_horizontal = 1;
  st.text_vertical = 0;
  st.clip_on = false;
  st.window_title.clear();

  if (width < 1 || height < 1) {
    console_write("ERROR: Failed to create the graphics window: Error code = 0", true);
    code = 1;
    return;
  }
  if (!x11_connect()) {
    code = 1;
    return;
  }
  st.class_registered = true;
  if (!make_window(width, height)) {
    code = 1;
    return;
  }
  PG_X11_CREATE_OBJECTS(false);
  st.crosshair_drawn = false;
  st.band_drawn = false;
  read_client_size();
  st.device_first = 1;
  st.device_last = 255;
  st.image_first = 9;
  st.image_last = 255;
  st.band_type = 0;
}

void PG_X11_CREATE_OBJECTS(bool recreated) {
  X11State& st = x11_state();
  // A window made again after a resize keeps the line settings: the resize
  // selects the pen for them.
  if (!recreated) {
    st.pen_style = PEN_SOLID;
    st.line_pixel_width = 1;
    st.line_colour = 1;
    st.line_style = 0;
  }
  x11_select_pen(STOCK_BLACK_PEN);
  st.line_pen = X11Pen{PEN_SOLID, 1, x11_index_colour(1), false};
  st.marker_pen = X11Pen{PEN_SOLID, st.marker_pixel_width, x11_index_colour(st.marker_colour), false};
  st.fill_brush = x11_index_colour(st.fill_colour);
  x11_select_brush(WHITE_BRUSH);
  x11_fonts_create();
  if (recreated) st.font_choice_needed = true;
}

void PG_X11_CLOSE() {
  X11State& st = x11_state();
  x11_destroy_window();
  x11_page_forget();
  // The spy-glass refers to the caller's image array, which may not outlive
  // the window: it is switched off.
  st.spyglass = X11Spyglass{};
}

void PG_X11_UPDATE() {
  X11Surface& s = x11_surface();
  if (!s.window) return;
  x11().XMapRaised(s.display, s.window);
  x11_present_all();
  // Brought up to date means sent: what was drawn shows now, also when a
  // long calculation follows.
  x11_flush();
}

void PG_X11_CLEAR(int32_t& code) {
  X11State& st = x11_state();
  st.crosshair_drawn = false;
  st.band_drawn = false;
  x11_page_cleared();
  code = 0;
}

void PG_X11_SET_UPDATE(int32_t& code) { code = 0; }

void PG_X11_TITLE(int32_t& code, std::string_view title) {
  code = 0;
  std::size_t end = title.find('\0');
  if (end != std::string_view::npos) title = title.substr(0, end);
  x11_state().window_title = std::string(title);
  if (!x11_set_title(title)) {
    X11State& st = x11_state();
    st.last_system_error = BadWindow;
    console_write("ERROR: SetWindowText failed: Error code = " + std::to_string(st.last_system_error),
                  true);
    code = -1;
  }
}

void PG_X11_INQ_SIZE(int32_t& width, int32_t& height, int32_t& code) {
  width = x11_state().client_width;
  height = x11_state().client_height;
  code = 0;
}

void PG_X11_INQ_CLIENTSIZE(int32_t& found, int32_t& width, int32_t& height) {
  // The drawing area as the driver took it up at the window's last repaint:
  // the size the page is drawn at, and so the one it is laid out for. The
  // server's size may already be a later one of a quick drag through
  // several sizes; a page laid out for that but drawn at the size before
  // would stay wrong when the drag ends at the size before, as the repaints
  // then find no new size. Each new size comes with its repaint, which
  // takes it up and has the page drawn again for it.
  if (!x11_has_window()) {
    found = 0;
    return;
  }
  found = 1;
  width = x11_state().client_width;
  height = x11_state().client_height;
}

void PG_X11_INQ_WINDOWRECT(int32_t& found, int32_t& left, int32_t& top, int32_t& right,
                           int32_t& bottom) {
  int l = 0, t = 0, r = 0, b = 0;
  if (!x11_window_rect(l, t, r, b)) {
    found = 0;
    return;
  }
  found = 1;
  left = l;
  top = t;
  right = r;
  bottom = b;
}

void PG_X11_RESIZE(int32_t w, int32_t h) {
  X11State& st = x11_state();
  st.client_width = w;
  st.client_height = h;
  // Portrait and landscape windows keep the proportion of the page.
  const float ratio = 1.414214f;
  if (st.window_format == X11_FORMAT_PORTRAIT && w > 0) {
    float r = static_cast<float>(h) / static_cast<float>(w);
    if (r > ratio)
      h = real_to_int(1.414214 * w + 0.5);
    else if (r < ratio)
      w = real_to_int(h / 1.414214 + 0.5);
  } else if (st.window_format == X11_FORMAT_LANDSCAPE && h > 0) {
    float r = static_cast<float>(w) / static_cast<float>(h);
    if (r > ratio)
      w = real_to_int(1.414214 * h + 0.5);
    else if (r < ratio)
      h = real_to_int(w / 1.414214 + 0.5);
  }
  if (w != st.client_width || h != st.client_height) {
    // The window is replaced by one of the proportioned size, at the place
    // given at opening.
    if (x11_has_window()) {
      x11_destroy_window();
      if (make_window(std::max(w, 1), std::max(h, 1))) PG_X11_CREATE_OBJECTS(true);
    }
    st.crosshair_drawn = false;
    st.band_drawn = false;
    st.client_width = w;
    st.client_height = h;
  } else {
    x11_resize_surface(w, h);
  }
  x11_take_window_page_scale(st);
  // The surface of the new size, or of the window made again, takes the
  // settings in force, as the layer above hands the driver only settings
  // that change.
  x11_follow_page_scale();
}

namespace talvo {

void x11_set_page_painter(x11_page_painter painter) { x11_state().page_painter = painter; }

void x11_draw_page_resized() {
  // The page drawn afresh is laid out for the new shape; the page record
  // only scales the old layout to the new size.
  const x11_page_painter painter = x11_state().page_painter;
  if (painter != nullptr && painter()) return;
  x11_page_redraw();
}

void x11_resized_while_waiting(int32_t w, int32_t h) {
  PG_X11_RESIZE(w, h);
  x11_draw_page_resized();
}

}  // namespace talvo
