// The state record of the window driver: the one graphics window, its
// transformation, colours, drawing attributes, cursor feedback and line
// editor. It lives for the whole run; opening starts from it again.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "graphics/lowlevel/window/device_axis.h"
#include "graphics/lowlevel/window/line_editor.h"

namespace talvo {

// Window formats of PG_X11_OPEN.
inline constexpr int32_t X11_FORMAT_FREE = 0;
inline constexpr int32_t X11_FORMAT_PORTRAIT = 1;
inline constexpr int32_t X11_FORMAT_LANDSCAPE = 2;

// Pen styles.
inline constexpr int32_t PEN_SOLID = 0;
inline constexpr int32_t PEN_DASHED = 1;
inline constexpr int32_t PEN_DOTTED = 2;
inline constexpr int32_t PEN_DASH_DOTTED = 3;

// A pen: what a line is drawn with. A null pen draws nothing (fills without
// outline); width 0 and 1 both draw one pixel wide.
struct X11Pen {
  int32_t style = PEN_SOLID;
  int32_t width = 1;
  uint32_t colour = 0;  // red in the low byte, green next, blue third
  bool null = false;
  bool operator==(const X11Pen&) const = default;
};

// The stock pens and brushes.
inline constexpr X11Pen STOCK_BLACK_PEN{PEN_SOLID, 0, 0x000000u, false};
inline constexpr X11Pen NULL_PEN{PEN_SOLID, 0, 0x000000u, true};
inline constexpr uint32_t WHITE_BRUSH = 0xFFFFFFu;

// The spy-glass settings.
struct X11Spyglass {
  int32_t on = 0;
  const float* data = nullptr;
  int32_t x_dim = 0, y_dim = 0;
  int32_t x_start = 1, y_start = 1, x_end = 1, y_end = 1;
  float page_x_min = 0.0f, page_y_min = 0.0f, page_x_max = 0.0f, page_y_max = 0.0f;
  float glass_x1 = 0.0f, glass_y1 = 0.0f, glass_x2 = 0.0f, glass_y2 = 0.0f;
  int32_t columns = 21, rows = 21;
};

struct X11State {
  // Window and drawing surface.
  bool class_registered = false;
  int32_t window_format = X11_FORMAT_FREE;
  int32_t window_x = 0, window_y = 0;
  int32_t requested_width = 0, requested_height = 0;
  int32_t client_width = 0, client_height = 0;
  int32_t page_scale = 0;
  // The page's origin in pixels from the client area's lower left corner:
  // none but while a page laid out for another shape is drawn again, scaled
  // whole into the window and centred.
  int32_t page_left = 0, page_bottom = 0;
  // While a page laid out at another page scale is drawn again: that scale
  // (none otherwise), so that its texts are scaled with the page.
  int32_t laid_out_page_scale = 0;
  int32_t last_system_error = 0;
  // The title the program gave the window, kept for a window made again.
  std::string window_title;

  // Transformation.
  float data_x1 = 0.0f, data_y1 = 0.0f, data_x2 = 1.0f, data_y2 = 1.0f;
  float view_x1 = 0.0f, view_y1 = 0.0f, view_x2 = 1.0f, view_y2 = 1.0f;
  float scale_x = 0.0f, offset_x = 0.0f, scale_y = 0.0f, offset_y = 0.0f;
  // The same in double precision, pixels counted up from the foot of the
  // client area, used where single precision would misplace the points of
  // the data window.
  PG_DEVICE_AXIS axis_x, axis_y;

  // Colours.
  std::array<uint32_t, 256> window_colours{};
  std::array<std::array<uint8_t, 4>, 256> bitmap_colours{};  // blue, green, red, 0
  int32_t device_first = 1, device_last = 255;
  int32_t image_first = 9, image_last = 255;
  bool image_log = false;

  // Drawing attributes.
  int32_t line_colour = 1;
  int32_t line_style = 0;
  int32_t pen_style = PEN_SOLID;
  float line_width_factor = 1.0f;
  int32_t line_pixel_width = 1;
  X11Pen line_pen{PEN_SOLID, 1, 0x000000u, false};
  int32_t marker_colour = 1;
  int32_t marker_type = 5;
  float marker_scale = 1.0f;
  float marker_width_factor = 1.0f;
  int32_t marker_pixel_width = 0;
  X11Pen marker_pen{PEN_SOLID, 0, 0x000000u, false};
  int32_t fill_colour = 2;
  uint32_t fill_brush = 0xFFFFFFu;  // colour of the custom brush of indices beyond 1 to 8
  int32_t text_colour = 1;
  float text_height = 0.0166667f;
  double text_angle = 0.0;
  int32_t text_horizontal = 1;
  int32_t text_vertical = 0;
  // The clip rectangle in page units (0 to 1 across the longer side, y up),
  // so that it follows the window's size.
  bool clip_on = false;
  float clip_page[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool font_choice_needed = true;

  // What is selected into the surface now.
  X11Pen selected_pen = STOCK_BLACK_PEN;
  uint32_t selected_brush = WHITE_BRUSH;

  // Cursor feedback.
  int32_t band_type = 0;
  float anchor_x = 0.0f, anchor_y = 0.0f;
  bool crosshair_drawn = false, band_drawn = false;
  // Of the running input wait: the last cursor position and the anchor, in
  // client pixels.
  int32_t cursor_x = 0, cursor_y = 0;
  int32_t anchor_px = 0, anchor_py = 0;
  X11Spyglass spyglass;

  // Line editor and history of typed lines.
  LineEditor editor;

  // Draws the page shown afresh after a resize met while the program waits
  // for something else than the window (see x11_set_page_painter).
  bool (*page_painter)() = nullptr;

  // Number of refusal beeps sounded (the beep itself cannot be heard under
  // a virtual display, so it is counted).
  int64_t beeps = 0;
};

// The one state record of the run.
X11State& x11_state();

// The page scale of the window as it is: the page's unit is the drawing
// area's longer side and its origin the area's lower left corner, as for
// every page drawn afresh.
inline void x11_take_window_page_scale(X11State& st) {
  st.page_scale = std::max(st.client_width, st.client_height);
  st.page_left = 0;
  st.page_bottom = 0;
}

// For tests: closes any window and the display connection and puts the
// record back to its state at program start.
void x11_state_reset();

}  // namespace talvo
