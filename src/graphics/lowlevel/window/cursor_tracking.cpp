/*
 * Gives the graphics window its cursor feedback: a crosshair, a rubber band from an anchor point,
 * and a spyglass showing an enlarged block of image data with a read-out. Crosshair and band are
 * drawn by inverting pixels, so inverting the same strips again restores the picture; flags in
 * X11State tell whether they are on the window. The band and spyglass settings are stored first,
 * x11_tracking_start then prepares a session, x11_tracking_move runs for each position and
 * x11_tracking_end takes the marks off. During a move PG_X11_TRACK paints the glass from the block
 * that x11_spyglass_view works out.
 */
#include "graphics/lowlevel/window/cursor_tracking.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

namespace {

// Held at the 16-bit limits because a plain cast would wrap: 40000 would become -25536, on the
// opposite side of the window.
int16_t to_16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Inverts the strip from pixel p to pixel q: the quadrilateral p, q,
// q + (1, 1), p + (1, 1); with a limit, only inside it.
void invert_strip(int32_t px, int32_t py, int32_t qx, int32_t qy, const int* limit = nullptr) {
  // The diagonal shift gives horizontal and vertical strips alike a width of one pixel: from (10,
  // 0) to (10, 50) the far side runs from (11, 51) back to (11, 1).
  X11Point quad[4] = {{to_16(px), to_16(py)},
                      {to_16(qx), to_16(qy)},
                      {to_16(qx + 1), to_16(qy + 1)},
                      {to_16(px + 1), to_16(py + 1)}};
  x11_invert_polygon(quad, 4, limit);
}

void invert_crosshair() {
  const X11State& st = x11_state();
  // The position comes from the state, so the crosshair can be taken off only while cursor_x and
  // cursor_y still hold the place it was drawn at. The same goes for the band.
  invert_strip(st.cursor_x, 0, st.cursor_x, st.client_height);
  invert_strip(0, st.cursor_y, st.client_width, st.cursor_y);
}

void invert_band() {
  const X11State& st = x11_state();
  if (st.band_type == 1) {
    invert_strip(st.anchor_px, st.anchor_py, st.cursor_x, st.cursor_y);
  } else if (st.band_type == 2) {
    // Type 2 draws just the two sides that meet at the anchor, one level and one upright, each
    // reaching as far as the cursor.
    invert_strip(st.anchor_px, st.anchor_py, st.cursor_x, st.anchor_py);
    invert_strip(st.anchor_px, st.anchor_py, st.anchor_px, st.cursor_y);
  }
}

// Element under a page position along one axis, kept inside the region.
int32_t element_at(float p, float p_min, float p_max, int32_t start, int32_t end) {
  // Each element gets an equal share of the width. For elements 11 to 20 a fraction of 0.25 gives
  // 2.5, cut to 2, hence element 13; a fraction of 1 gives 21, held to 20.
  float fraction = (p - p_min) / (p_max - p_min);
  int64_t e = static_cast<int64_t>(real_to_int(fraction * static_cast<float>(end - start + 1))) + start;
  return static_cast<int32_t>(std::clamp<int64_t>(e, start, end));
}

}  // namespace

namespace talvo {

bool x11_spyglass_view(const X11Spyglass& g, int32_t cx, int32_t cy, SpyglassView& v) {
  const X11State& st = x11_state();
  // A page scale of 0 is raised to 1 to keep the divisions below defined.
  float scale = static_cast<float>(std::max(st.page_scale, 1));
  float px = static_cast<float>(cx) / scale;
  // Window rows count down from the top and page positions up from the bottom, hence the flip.
  float py = static_cast<float>(st.client_height - cy) / scale;
  if (!g.data || px < g.page_x_min || px > g.page_x_max || py < g.page_y_min || py > g.page_y_max)
    return false;
  // The cursor on the image's far edge would give the element after the
  // region: positions are kept inside it.
  v.ix = element_at(px, g.page_x_min, g.page_x_max, g.x_start, g.x_end);
  v.iy = element_at(py, g.page_y_min, g.page_y_max, g.y_start, g.y_end);

  // Cuts a block round the centre to the region. The sign of the shortfall tells the side: in a
  // region 1 to 100, centre 2 with half 3 gives 1 to 5 and -2, centre 99 gives 96 to 100 and +2.
  auto cut = [](int32_t centre, int32_t half, int32_t start, int32_t end, int32_t& lo,
                int32_t& hi, int32_t& shortfall) {
    lo = centre - half;
    hi = centre + half;
    shortfall = 0;
    if (hi > end) {
      shortfall = hi - end;
      hi = end;
    } else if (lo < start) {
      shortfall = lo - start;
    }
    lo = std::max(lo, start);
    hi = std::min(hi, end);
  };
  cut(v.ix, g.columns / 2, g.x_start, g.x_end, v.col_lo, v.col_hi, v.col_short);
  cut(v.iy, g.rows / 2, g.y_start, g.y_end, v.row_lo, v.row_hi, v.row_short);

  // Columns and rows count from 1 and a row is x_dim long, whatever the region: with x_dim 10,
  // column 3 of row 2 is data[12]. The index is formed in 64 bits so that large arrays do not
  // overflow it.
  auto element = [&](int32_t c, int32_t r) {
    return g.data[static_cast<std::size_t>((static_cast<int64_t>(r) - 1) * g.x_dim + c - 1)];
  };
  // Searched from the infinities, as a region's extremes are, so that a
  // block of values all beyond 1.7E38 shows its own contrast.
  float minimum = std::numeric_limits<float>::infinity();
  float maximum = -std::numeric_limits<float>::infinity();
  for (int32_t r = v.row_lo; r <= v.row_hi; ++r)
    for (int32_t c = v.col_lo; c <= v.col_hi; ++c) {
      // The running extreme has to be the first argument: std::min and std::max return it when the
      // comparison with a NaN fails, so NaN elements are passed over.
      minimum = std::min(minimum, element(c, r));
      maximum = std::max(maximum, element(c, r));
    }
  // A block of no value (all NaN) keeps the limits it has always had.
  if (minimum == std::numeric_limits<float>::infinity()) minimum = 1.7e38f;
  if (maximum == -std::numeric_limits<float>::infinity()) maximum = -1.7e38f;
  // A flat block would leave no range to scale over, so it is given one of 1: all values 5 become
  // 5 to 6.
  float top = maximum - minimum < 0.000001f ? minimum + 1.0f : maximum;
  // A logarithm needs positive limits: a block of -3 to 0 is scaled from 1e-10 to 2e-10. The value
  // in the read-out stays the element's own.
  if (st.image_log && minimum <= 0.0f) {
    minimum = 1.0e-10f;
    if (top <= 1.0e-10f) top = 2.0e-10f;
  }
  v.minimum = minimum;
  v.top = top;
  v.value = element(v.ix, v.iy);
  char text[80];
  std::snprintf(text, sizeof text, "X=%5i, Y=%5i, I=%g", v.ix, v.iy, static_cast<double>(v.value));
  v.readout = text;
  return true;
}

void x11_tracking_start() {
  X11State& st = x11_state();
  st.crosshair_drawn = false;
  st.band_drawn = false;
  if (st.band_type == 1 || st.band_type == 2) {
    // The anchor is turned into pixels once per session, so drawing and removing the band use the
    // same point. PG_X11_SET_RUBBERBAND therefore has to come before the start.
    st.anchor_px = x11_line_px(st.anchor_x);
    st.anchor_py = x11_line_py(st.anchor_y);
  }
}

void x11_tracking_move(int32_t cx, int32_t cy) {
  X11State& st = x11_state();
  // The old marks go first, while the state still holds the old position; storing the new one
  // earlier would invert the wrong pixels and leave the old marks behind.
  if (st.crosshair_drawn) invert_crosshair();
  if (st.band_drawn) invert_band();
  st.cursor_x = cx;
  st.cursor_y = cy;
  // Painted while no marks are on the window. Painting over inverted pixels would make their next
  // inversion leave a trace.
  if (st.spyglass.on > 0) PG_X11_TRACK(cx, cy);
  invert_crosshair();
  st.crosshair_drawn = true;
  if (st.band_type == 1 || st.band_type == 2) {
    invert_band();
    st.band_drawn = true;
  }
}

void x11_tracking_end() {
  X11State& st = x11_state();
  // The flags make a second call, or one without any move before it, do nothing.
  if (st.crosshair_drawn) invert_crosshair();
  if (st.band_drawn) invert_band();
  st.crosshair_drawn = false;
  st.band_drawn = false;
}

}  // namespace talvo

void PG_X11_SET_RUBBERBAND(int32_t type, float x, float y) {
  X11State& st = x11_state();
  st.band_type = type;
  st.anchor_x = x;
  st.anchor_y = y;
  // Cleared without inverting anything, so this is meant for a moment when no band is on the
  // window.
  st.band_drawn = false;
}

void PG_X11_SPYGLASS(int32_t on, int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start,
                     int32_t x_end, int32_t y_end, const float* data, const float page[4],
                     const float glass[4], int32_t columns, int32_t rows, int32_t& code) {
  code = 0;
  X11Spyglass& g = x11_state().spyglass;
  // The region is inclusive and counts from 1. The checks apply only when switching on, so a call
  // that switches off may pass null pointers.
  if (on > 0 && (!data || !page || !glass || x_dim < 1 || y_dim < 1 || x_start < 1 ||
                 x_start > x_end || x_end > x_dim || y_start < 1 || y_start > y_end ||
                 y_end > y_dim || columns < 1 || rows < 1)) {
    // A refused call also drops the former settings, leaving no mixture of old and new ones.
    g = X11Spyglass{};
    code = 1;
    return;
  }
  g.on = on;
  g.x_dim = x_dim;
  g.y_dim = y_dim;
  g.x_start = x_start;
  g.y_start = y_start;
  g.x_end = x_end;
  g.y_end = y_end;
  // Only the pointer is kept: the caller's array has to stay in place, unmoved, for as long as the
  // spyglass may read it.
  g.data = data;
  if (page) {
    g.page_x_min = page[0];
    g.page_y_min = page[1];
    g.page_x_max = page[2];
    g.page_y_max = page[3];
  }
  if (glass) {
    g.glass_x1 = glass[0];
    g.glass_y1 = glass[1];
    g.glass_x2 = glass[2];
    g.glass_y2 = glass[3];
  }
  g.columns = columns;
  g.rows = rows;
}

void PG_X11_TRACK(int32_t cx, int32_t cy) {
  X11State& st = x11_state();
  const X11Spyglass& g = st.spyglass;
  SpyglassView v;
  if (!x11_spyglass_view(g, cx, cy, v)) return;
  int32_t ncols = v.col_hi - v.col_lo + 1, nrows = v.row_hi - v.row_lo + 1;

  // The glass area, shrunk to the part the data fill when the block was cut
  // at the region's edge (after the whole area is drawn in the fill colour).
  float x1 = g.glass_x1, y1 = g.glass_y1, x2 = g.glass_x2, y2 = g.glass_y2;
  if (ncols < g.columns || nrows < g.rows) {
    float h = static_cast<float>(st.client_height) - st.offset_y;
    x11_rectangle(real_to_int(x1 * st.scale_x + st.offset_x), real_to_int(h - y2 * st.scale_y),
                  real_to_int(x2 * st.scale_x + st.offset_x) + 1, real_to_int(h - y1 * st.scale_y) + 1);
    float width = g.glass_x2 - g.glass_x1, height = g.glass_y2 - g.glass_y1;
    // A block cut at its start moves the near edge in: with a glass from 0 to 10, 5 columns and a
    // shortfall of -2, x1 becomes 2 * 10 / 5 = 4. One cut at its end draws x2 back in the same
    // way.
    if (v.col_short < 0)
      x1 = g.glass_x1 + static_cast<float>(-v.col_short) * width / static_cast<float>(g.columns);
    else if (ncols < g.columns)
      x2 = g.glass_x1 + static_cast<float>(g.columns - v.col_short) * width / static_cast<float>(g.columns);
    if (v.row_short < 0)
      y1 = g.glass_y1 + static_cast<float>(-v.row_short) * height / static_cast<float>(g.rows);
    else if (nrows < g.rows)
      y2 = g.glass_y1 + static_cast<float>(g.rows - v.row_short) * height / static_cast<float>(g.rows);
  }

  IndexScaling scaling;
  PixelRect rect = x11_image_rect(x1, y1, x2, y2);
  rect.width = std::max<int64_t>(rect.width, 1);
  rect.height = std::max<int64_t>(rect.height, 1);
  // When the scaling is refused only the image is left out; the centre mark and the read-out still
  // follow.
  if (!scaling.set(st.image_log, v.minimum, v.top, st.image_first, st.image_last)) {
    console_write("ERROR: Log scaling range unacceptable", true);
  } else {
    x11_draw_real_image(rect, g.x_dim, v.col_lo, v.row_lo, ncols, nrows, g.data, nullptr, 0, scaling);
  }

  // Centre mark of the full glass area. It is inverted only on the glass
  // image, which every move paints afresh: inverted pixels beside it would
  // flip at each move and stay on the picture.
  int32_t xa = x11_line_px(g.glass_x1), xb = x11_line_px(g.glass_x2);
  int32_t ya = x11_line_py(g.glass_y2), yb = x11_line_py(g.glass_y1);
  // Taken from the full glass, not the shrunk part, so the mark stays on the element under the
  // cursor when the block is cut.
  int32_t xm = (xa + xb) / 2, ym = (ya + yb) / 2;
  auto clamp_int = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -32768, 32767)); };
  int limit[4] = {clamp_int(rect.left), clamp_int(rect.top), clamp_int(rect.width), clamp_int(rect.height)};
  invert_strip(xm, yb, xm, ya, limit);
  invert_strip(xa, ym, xb, ym, limit);

  // The read-out in the top-left corner on a box of the fill colour.
  int w = 0, h = 0;
  // Measured on a fixed long sample, so the box keeps its size from move to move and covers the
  // previous reading.
  x11_text_extent("X=99999, Y=99999, I=-9.999999e-99", w, h);
  // Without a pen the box gets no outline; the pen rule afterwards brings the line pen back.
  x11_select_pen(NULL_PEN);
  x11_rectangle(0, 0, w + 3, h + 3);
  x11_apply_line_pen_rule();
  X11Surface& s = x11_surface();
  // The alignment belongs to the surface and serves other texts too, so it is put back after the
  // read-out.
  TextAlignH keep_h = s.align_h;
  TextAlignV keep_v = s.align_v;
  s.align_h = TextAlignH::left;
  s.align_v = TextAlignV::top;
  x11_draw_text(1, 1, v.readout, false);
  s.align_h = keep_h;
  s.align_v = keep_v;
}
