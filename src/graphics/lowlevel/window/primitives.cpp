/*
 * Places lines, markers, polygons and text given in world coordinates on the window's pixels and
 * draws them on the surface. The rectangles of the transformation go into the shared window state,
 * and later drawing calls read the scales and offsets, or the exact axes, worked out from them.
 * Drawing calls first turn away bad input, then hand the page record what it needs to repeat them,
 * then convert and draw. Clipping is kept in page units, so it can be set again when the window
 * has another size.
 */
#include "graphics/lowlevel/window/primitives.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

namespace talvo {

namespace {
// Limits instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536 and put the
// point on the opposite side.
int16_t clamp_to_16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// clamp_to_16(real_to_int(v)) without branches: limited first, then cut
// towards zero; not a number gives 0.
inline int16_t pixel_of(float v) {
  // Only a NaN differs from itself. It would pass through the max and min below unchanged, and
  // casting it to an integer is undefined.
  const float number = v == v ? v : 0.0f;
  return static_cast<int16_t>(static_cast<int32_t>(std::min(std::max(number, -32768.0f), 32767.0f)));
}
}  // namespace

// On a data window that single precision cannot place, every position
// below is the double-precision one, cut as the single-precision one is.

int16_t x11_line_px(float x) {
  const X11State& st = x11_state();
  if (st.axis_x.exact) return clamp_to_16(real_to_int(st.axis_x.at(x)));
  return clamp_to_16(real_to_int(x * st.scale_x + st.offset_x));
}

int16_t x11_line_py(float y) {
  const X11State& st = x11_state();
  // World y grows upwards but pixel rows count from the top, so the position is taken from the
  // height: 150 up in a window 600 high is row 450.
  if (st.axis_y.exact) return clamp_to_16(real_to_int(static_cast<double>(st.client_height) - st.axis_y.at(y)));
  // The grouping matches `top` in x11_place_line_points. Another order of the subtractions could
  // round differently in single precision and shift a point by a pixel between the two ways.
  return clamp_to_16(real_to_int((static_cast<float>(st.client_height) - st.offset_y) - y * st.scale_y));
}

namespace {

// n points of a line placed as x11_line_px and x11_line_py place them,
// with the transformation read once.
void x11_place_line_points(int32_t n, const float* x, const float* y, X11Point* out) {
  const X11State& st = x11_state();
  // One exact axis is enough to leave the fast loop; the point functions then choose the precision
  // for each axis separately.
  if (st.axis_x.exact || st.axis_y.exact) {
    for (int32_t i = 0; i < n; ++i) out[i] = X11Point{x11_line_px(x[i]), x11_line_py(y[i])};
    return;
  }
  const float scale_x = st.scale_x;
  const float offset_x = st.offset_x;
  const float scale_y = st.scale_y;
  const float top = static_cast<float>(st.client_height) - st.offset_y;
  for (int32_t i = 0; i < n; ++i)
    out[i] = X11Point{pixel_of(x[i] * scale_x + offset_x), pixel_of(top - y[i] * scale_y)};
}

}  // namespace

int32_t x11_text_px(float x) {
  const X11State& st = x11_state();
  if (st.axis_x.exact) return real_to_int(st.axis_x.at(x));
  return real_to_int(x * st.scale_x + st.offset_x);
}

int32_t x11_text_py(float y) {
  const X11State& st = x11_state();
  // Here the height above the bottom is cut before it is subtracted, unlike x11_line_py. With
  // height 600 and 150.5 up, text gets row 450 and a line row 449.
  const int32_t up = st.axis_y.exact ? real_to_int(st.axis_y.at(y)) : real_to_int(y * st.scale_y + st.offset_y);
  // Subtracted in 64 bits, since a far negative `up` would overflow 32 bits before the limit below
  // could act.
  int64_t v = static_cast<int64_t>(st.client_height) - up;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace talvo

void PG_X11_TRANSFORM(float wx1, float wy1, float wx2, float wy2, float vx1, float vy1, float vx2,
                      float vy2, int32_t& code) {
  // The values are captured by copy because the repeat may run after this call has returned; it
  // has its own `c`, as the reference `code` may be gone by then.
  x11_page_setting(X11Setting::transform, [=] {
    int32_t c = 0;
    PG_X11_TRANSFORM(wx1, wy1, wx2, wy2, vx1, vy1, vx2, vy2, c);
  });
  X11State& st = x11_state();
  st.data_x1 = wx1;
  st.data_y1 = wy1;
  st.data_x2 = wx2;
  st.data_y2 = wy2;
  st.view_x1 = vx1;
  st.view_y1 = vy1;
  st.view_x2 = vx2;
  st.view_y2 = vy2;
  // Has to follow the assignments above, as it takes the rectangles from the state.
  x11_compute_transform();
  code = 0;
}

void PG_X11_CLIP(bool on, float x1, float y1, float x2, float y2, int32_t& code) {
  code = 0;
  X11State& st = x11_state();
  st.clip_on = on;
  if (on) {
    // Kept in page units: the world corners as the transformation in force
    // places them, whatever transformation comes later.
    const float scale = static_cast<float>(std::max(st.page_scale, 1));
    // A page position is the pixel less the page's edge, divided by the scale: pixel 250 with edge
    // 50 and scale 400 gives 0.5. The scale is held at 1 or more to avoid dividing by zero.
    const auto left = static_cast<float>(st.page_left);
    const auto bottom = static_cast<float>(st.page_bottom);
    const auto page_x = [&](float x) {
      return st.axis_x.exact ? static_cast<float>((st.axis_x.at(x) - left) / scale)
                             : (x * st.scale_x + st.offset_x - left) / scale;
    };
    // Measured upwards from the bottom, without the flip to rows; that is made when the clip is
    // set.
    const auto page_y = [&](float y) {
      return st.axis_y.exact ? static_cast<float>((st.axis_y.at(y) - bottom) / scale)
                             : (y * st.scale_y + st.offset_y - bottom) / scale;
    };
    st.clip_page[0] = page_x(x1);
    st.clip_page[1] = page_y(y1);
    st.clip_page[2] = page_x(x2);
    st.clip_page[3] = page_y(y2);
    auto clampi = [](int32_t v) { return std::clamp<int32_t>(v, -32768, 32767); };
    // The y corners change places because of the flip: with height 600, y1 at 100 and y2 at 500
    // give top row 100 and bottom row 500.
    x11_set_clip(true, clampi(x11_text_px(x1)), clampi(x11_text_py(y2)), clampi(x11_text_px(x2)),
                 clampi(x11_text_py(y1)));
  } else {
    x11_set_clip(false, 0, 0, 0, 0);
  }
  // The repeat puts back the page corners, not the world ones, so it does not depend on the
  // transformation then in force. With clipping off the copied corners are stale, but
  // x11_apply_clip does not read them.
  x11_page_setting(X11Setting::clip, [on, page = std::to_array(st.clip_page)] {
    X11State& kept = x11_state();
    kept.clip_on = on;
    std::copy(page.begin(), page.end(), kept.clip_page);
    x11_apply_clip();
  });
}

namespace talvo {

void x11_apply_clip() {
  const X11State& st = x11_state();
  if (!st.clip_on) {
    x11_set_clip(false, 0, 0, 0, 0);
    return;
  }
  const float scale = static_cast<float>(st.page_scale);
  auto clampi = [](int32_t v) { return std::clamp<int32_t>(v, -32768, 32767); };
  // The reverse of `page_x` in PG_X11_CLIP, at the present scale: 0.5 with scale 400 and left edge
  // 50 is pixel 250 again.
  const auto px = [&](float page_x) { return clampi(st.page_left + real_to_int(page_x * scale)); };
  const auto py = [&](float page_y) {
    return clampi(static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(st.client_height) - st.page_bottom - real_to_int(page_y * scale),
                            INT32_MIN, INT32_MAX)));
  };
  // The corners are kept as x1, y1, x2, y2; index 3 comes before index 1 because the upper y is
  // the top row.
  x11_set_clip(true, px(st.clip_page[0]), py(st.clip_page[3]), px(st.clip_page[2]), py(st.clip_page[1]));
}

}  // namespace talvo

void PG_X11_PL(int32_t n, const float* x, const float* y, int32_t& code) {
  code = 0;
  if (n < 2 || !x || !y) {
    code = 2;
    return;
  }
  // Recorded once as a whole line, before it is split for drawing.
  x11_page_points(PG_X11_PL, n, x, y);
  // Pieces of at most 200 points; each further piece starts at the last
  // point of the one before, so the line has no gaps.
  X11Point buffer[200];
  int32_t first = 0;
  // For 450 points the pieces start at 0, 199 and 398, the last with 52 points. Stopping at n - 1
  // matters: a piece of one point would advance `first` by 0 and loop forever.
  while (first < n - 1) {
    int32_t count = std::min<int32_t>(200, n - first);
    x11_place_line_points(count, x + first, y + first, buffer);
    x11_polyline(buffer, count);
    first += count - 1;
  }
}

void PG_X11_PL_PIECES(int32_t n, const float* x, const float* y, int32_t& code) {
  code = 0;
  if (n < 1 || !x || !y) {
    code = 2;
    return;
  }
  // The record gets each line as a PG_X11_PL call of two points; the test spares the loop when
  // points are not kept.
  if (x11_page_keeps_points())
    for (int32_t i = 0; i < n; ++i) x11_page_points(PG_X11_PL, 2, x + 2 * i, y + 2 * i);
  // Pieces of at most 256 lines, placed, then drawn.
  X11Point buffer[512];
  // Lines share no points, so the pieces do not overlap: 600 lines go as 256, 256 and 88. Point
  // indexes are twice the line indexes.
  for (int32_t first = 0; first < n; first += 256) {
    const int32_t count = std::min<int32_t>(256, n - first);
    x11_place_line_points(2 * count, x + 2 * first, y + 2 * first, buffer);
    x11_line_pieces(buffer, count);
  }
}

void PG_X11_PIECES_MADE_BY(std::function<void()> again, std::size_t bytes) {
  x11_page_drawn_by(std::move(again), bytes);
}

void PG_X11_PM(int32_t n, const float* x, const float* y, int32_t& code) {
  code = 0;
  if (n < 1 || !x || !y) {
    code = 2;
    return;
  }
  x11_page_points(PG_X11_PM, n, x, y);
  X11State& st = x11_state();
  x11_select_pen(st.marker_pen);
  // The arm length in pixels follows the page scale: scale 600 with marker scale 1 gives 4.
  int32_t s = real_to_int(static_cast<float>(st.page_scale) * st.marker_scale / 150.0f);
  // Keeps the circle's diameter, 2 * s, within 16 bits.
  s = std::clamp(s, -16000, 16000);
  // 0.707 is about 1/√2, so the slanted arms of the cross are about as long as the straight ones
  // of the plus.
  double d = 0.707 * s;
  for (int32_t i = 0; i < n; ++i) {
    int px = x11_line_px(x[i]), py = x11_line_py(y[i]);
    auto cross = [&] {
      x11_line(real_to_int(px - d), real_to_int(py - d), real_to_int(px + d), real_to_int(py + d));
      x11_line(real_to_int(px - d), real_to_int(py + d), real_to_int(px + d), real_to_int(py - d));
    };
    auto plus = [&] {
      x11_line(px - s, py, px + s, py);
      x11_line(px, py - s, px, py + s);
    };
    // Type 1 is a single pixel whatever the marker size, type 3 lays a plus over a cross, and an
    // unknown type draws nothing.
    switch (st.marker_type) {
      case 1: x11_set_pixel(px, py, x11_index_colour(st.marker_colour)); break;
      case 2: plus(); break;
      case 3:
        cross();
        plus();
        break;
      // The arc takes the corner of its box and the diameter: centre 100 with s = 4 starts at 96
      // and is 8 wide.
      case 4: x11_arc(px - s, py - s, 2 * s); break;
      case 5: cross(); break;
      default: break;
    }
  }
  // Takes the marker pen out of use again, so that following lines are drawn with their own
  // settings.
  x11_apply_line_pen_rule();
}

void PG_X11_FA(int32_t n, const float* x, const float* y, int32_t& code) {
  code = 0;
  // Tested before the pointers, so 201 points give code 1 even with null arrays. It also keeps n
  // within the buffer, as a polygon cannot be split like a line.
  if (n > 200) {
    code = 1;
    return;
  }
  if (n < 2 || !x || !y) {
    code = 2;
    return;
  }
  x11_page_points(PG_X11_FA, n, x, y);
  X11Point buffer[200];
  for (int32_t i = 0; i < n; ++i) buffer[i] = X11Point{x11_line_px(x[i]), x11_line_py(y[i])};
  // The null pen leaves out the outline, so just the inside is painted; the line pen rule is
  // applied again afterwards.
  x11_select_pen(NULL_PEN);
  x11_polygon(buffer, n);
  x11_apply_line_pen_rule();
}

void PG_X11_TEXT(float x, float y, std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_X11_TEXT V0.4")) return;
  // The text ends at a zero byte; trailing blanks and control padding go.
  std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n' ||
                   text[n - 1] == '\r'))
    --n;
  // A text of nothing but blanks is neither recorded nor drawn, and `status` stays as it was.
  if (n == 0) return;
  // The record needs its own string, since the view may refer to memory that is gone by the
  // repeat. Texts under 16 characters count as no extra bytes, as short strings commonly fit
  // inside the string object.
  x11_page_drawing([x, y, kept = std::string(text.substr(0, n))] {
    int32_t s = STATUS_GOOD;
    PG_X11_TEXT(x, y, kept, s);
  }, n < 16 ? 0 : x11_allocation_bytes(n + 1));
  int32_t code = 0;
  PG_X11_DRAWTEXT(x, y, code, text.substr(0, std::min<std::size_t>(n, 512)));
}

void PG_X11_DRAWTEXT(float x, float y, int32_t& code, std::string_view text) {
  code = 0;
  X11State& st = x11_state();
  // The font comes first because the extents measured below depend on it.
  x11_choose_font();
  int px = x11_text_px(x), py = x11_text_py(y);
  int w = 0, h = 0;
  // The shift up is half the height of a fixed sample, not of the text itself: a sample 21 pixels
  // high moves it by 10.
  if (st.text_vertical == 3) {
    x11_text_extent("Xg", w, h);
    py -= h / 2;
  } else if (st.text_vertical == 6) {
    x11_text_extent("X", w, h);
    py -= h / 2;
  }
  x11_draw_text(std::clamp(px, -32000, 32000), std::clamp(py, -32000, 32000), text, false);
}

void PG_X11_INQ_TEXTROOM(float page_height, std::string_view text, float& width, float& cell) {
  x11_text_room(page_height, text, width, cell);
}

void PG_X11_INQ_TEXTWIDTH(int32_t n, float& width, std::string_view text) {
  X11State& st = x11_state();
  x11_choose_font();
  // Limits n to the text: -3 counts as 0, and 50 for a text of 12 characters as 12.
  std::size_t count = static_cast<std::size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(text.size())));
  int w = 0, h = 0;
  x11_text_extent(text.substr(0, count), w, h);
  // Pixels to page units: 120 pixels at scale 600 are 0.2. Without a positive scale the width is
  // 0.
  width = st.page_scale > 0 ? static_cast<float>(w) / static_cast<float>(st.page_scale) : 0.0f;
}
