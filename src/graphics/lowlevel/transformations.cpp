/*
 * Keeps the linear mapping from the data window in world coordinates to the viewport in page
 * coordinates, and converts between the two. The boxes live in the workstation table.
 * PG_DATAWINDOW and PG_VIEWPORT check their limits, store the box, recompute the world-to-raster
 * transform and then send both boxes to the drivers; PG_UNITYTRANSFORM works through these two.
 * Clipping is set in two steps, PG_CLIPWINDOW to store the box and PG_CLIP to apply it. The last
 * three functions adjust the limits of a range so that single precision can hold it.
 */
#include "graphics/lowlevel/transformations.h"

#include <algorithm>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "graphics/lowlevel/dispatch.h"
#include "graphics/lowlevel/postscript/ps_file.h"

using namespace talvo;

namespace {

// The world-to-raster transform follows every change of data window or
// viewport.
void raster_transform(PG_WORKSTATION_TABLE& t) {
  // A raster coordinate is world times scale plus offset. With window 0 to 10, viewport 0.1 to 0.9
  // and r 1000, the scale is 80 and the offset 100, so world 5 lands at 500. The window must not
  // be empty, since its width is the divisor.
  const float r = static_cast<float>(t.raster_scale);
  const PG_BOX& w = t.data_window;
  const PG_BOX& v = t.viewport;
  t.raster_x_scale = (v.x_max - v.x_min) * r / (w.x_max - w.x_min);
  t.raster_x_offset = v.x_min * r - w.x_min * t.raster_x_scale;
  t.raster_y_scale = (v.y_max - v.y_min) * r / (w.y_max - w.y_min);
  t.raster_y_offset = v.y_min * r - w.y_min * t.raster_y_scale;
}

// Every open or active workstation learns the new transformation.
void send_transform(const char* position, int32_t& status) {
  PG_WORKSTATION_TABLE& t = pg_table();
  const PG_BOX w = t.data_window;
  const PG_BOX v = t.viewport;
  pg_dispatch(
      PG_WS_OPEN, status, PG_BAD_VALUE, position,
      [&](int32_t& code) {
        if (pg_x11().transform)
          pg_x11().transform(w.x_min, w.y_min, w.x_max, w.y_max, v.x_min, v.y_min, v.x_max, v.y_max, code);
      },
      [&](int32_t& s) { PG_PS_TRANSFORM(w.x_min, w.y_min, w.x_max, w.y_max, v.x_min, v.y_min, v.x_max, v.y_max, s); });
}

// World 5 in a window of 0 to 10 with viewport 0.1 to 0.9 gives page 0.5. Values outside the
// window are extrapolated, not clamped.
float to_page(float world, float w_min, float w_max, float v_min, float v_max) {
  return v_min + (world - w_min) * (v_max - v_min) / (w_max - w_min);
}

}  // namespace

// For callers that change raster_scale, as switching raster mode on does; the drivers are not
// told, because their transformation does not depend on it.
void talvo::pg_raster_transform() { raster_transform(pg_table()); }

// The inverse of to_page: it divides by the viewport's width, so v_min and v_max must differ.
float talvo::pg_to_world(float page, float w_min, float w_max, float v_min, float v_max) {
  return w_min + (page - v_min) * (w_max - w_min) / (v_max - v_min);
}

void PG_DATAWINDOW(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_DATAWINDOW V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Equal limits are refused as well as reversed ones, because the transforms divide by the
  // difference.
  if (x_min >= x_max) {
    console_write("ERROR: PG_DATAWINDOW:", true);
    console_write("       x_min_wc, x_max_wc = " + format_e(x_min, 12, 5, 1) + format_e(x_max, 12, 5, 1), true);
    status_fail(status, PG_BAD_X_RANGE, POSITION);
    return;
  }
  if (y_min >= y_max) {
    console_write("ERROR: PG_DATAWINDOW:", true);
    console_write("y_min_wc, y_max_wc = " + format_e(y_min, 12, 5, 1) + format_e(y_max, 12, 5, 1), true);
    status_fail(status, PG_BAD_Y_RANGE, POSITION);
    return;
  }
  if (!pg_library_open("PG_DATAWINDOW")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  // Stored first, because both calls below read the boxes from the table.
  t.data_window = {x_min, y_min, x_max, y_max};
  raster_transform(t);
  send_transform(POSITION, status);
}

void PG_VIEWPORT(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_VIEWPORT V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (pg_ranges_bad(x_min, y_min, x_max, y_max, POSITION, status)) return;
  if (!pg_library_open("PG_VIEWPORT")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  t.viewport = {x_min, y_min, x_max, y_max};
  raster_transform(t);
  send_transform(POSITION, status);
}

// On an early return the four outputs keep the values the caller gave them.
void PG_INQ_DATAWINDOW(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INQ_DATAWINDOW V0.1 ")) return;
  if (!pg_library_open("PG_INQ_DATAWINDOW")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  x_min = t.data_window.x_min;
  y_min = t.data_window.y_min;
  x_max = t.data_window.x_max;
  y_max = t.data_window.y_max;
}

void PG_INQ_VIEWPORT(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INQ_VIEWPORT V0.1 ")) return;
  if (!pg_library_open("PG_INQ_VIEWPORT")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  x_min = t.viewport.x_min;
  y_min = t.viewport.y_min;
  x_max = t.viewport.x_max;
  y_max = t.viewport.y_max;
}

// The 0.0 of an early return can also be a real page coordinate, so the value alone does not show
// that the conversion was skipped.
float PG_WC2PC(bool x_axis, float world, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_WC2PC V0.1 ")) return 0.0f;
  if (!pg_library_open("PG_WC2PC")) return 0.0f;
  const PG_WORKSTATION_TABLE& t = pg_table();
  const PG_BOX& w = t.data_window;
  const PG_BOX& v = t.viewport;
  return x_axis ? to_page(world, w.x_min, w.x_max, v.x_min, v.x_max)
                : to_page(world, w.y_min, w.y_max, v.y_min, v.y_max);
}

float PG_PC2WC(bool x_axis, float page, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_PC2WC V0.1 ")) return 0.0f;
  if (!pg_library_open("PG_PC2WC")) return 0.0f;
  const PG_WORKSTATION_TABLE& t = pg_table();
  const PG_BOX& w = t.data_window;
  const PG_BOX& v = t.viewport;
  return x_axis ? pg_to_world(page, w.x_min, w.x_max, v.x_min, v.x_max)
                : pg_to_world(page, w.y_min, w.y_max, v.y_min, v.y_max);
}

void PG_UNITYTRANSFORM(bool unity, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_UNITYTRANSFORM V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!pg_library_open("PG_UNITYTRANSFORM")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (unity) {
    // There is one saved pair and not a stack, so calls with true and false have to alternate.
    t.saved_data_window = t.data_window;
    t.saved_viewport = t.viewport;
    t.unity_saved = true;
    PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
    PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  } else if (t.unity_saved) {
    const PG_BOX w = t.saved_data_window;
    const PG_BOX v = t.saved_viewport;
    // Each of the two calls sends a transformation of its own, so for a moment the drivers have
    // the restored window with the unit viewport.
    PG_DATAWINDOW(w.x_min, w.y_min, w.x_max, w.y_max, status);
    PG_VIEWPORT(v.x_min, v.y_min, v.x_max, v.y_max, status);
    t.unity_saved = false;
  } else {
    status_fail(status, PG_NOTHING_SAVED, POSITION);
  }
}

void PG_INQ_SCALING(float& x_scale, float& y_scale, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_INQ_SCALING V0.1 ")) return;
  if (!pg_library_open("PG_INQ_SCALING")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  // Page units per world unit: a viewport 0.8 wide over a window 10 wide gives 0.08.
  x_scale = (t.viewport.x_max - t.viewport.x_min) / (t.data_window.x_max - t.data_window.x_min);
  y_scale = (t.viewport.y_max - t.viewport.y_min) / (t.data_window.y_max - t.data_window.y_min);
}

void PG_INQ_MAXPC(int32_t id, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_INQ_MAXPC V0.3 ")) return;
  if (!pg_library_open("PG_INQ_MAXPC")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  const int found = pg_find_slot(id);
  if (found < 0) {
    // An unknown id is not an error: the caller gets this fixed page size and an unchanged status.
    x_max = 0.7071f;
    y_max = 1.0f;
    return;
  }
  PG_WORKSTATION_SLOT& slot = t.slots[found];
  // A window slot goes through pg_refresh_extent before its extents are read; those of other
  // classes are returned as stored.
  if (slot.driver_class == PG_CLASS_WINDOW) pg_refresh_extent(slot);
  x_max = slot.x_extent;
  y_max = slot.y_extent;
}

void PG_CLIPWINDOW(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_CLIPWINDOW V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (pg_ranges_bad(x_min, y_min, x_max, y_max, POSITION, status)) return;
  if (!pg_library_open("PG_CLIPWINDOW")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  // Only stored, in world coordinates; no driver hears of it until PG_CLIP is called.
  t.clip_window = {x_min, y_min, x_max, y_max};
}

void PG_CLIP(bool clip, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_CLIP V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  const PG_BOX c = t.clip_window;
  t.clipping = clip;
  // The page coordinates hold for the window and viewport of this moment: PG_DATAWINDOW and
  // PG_VIEWPORT do not recompute them. The drivers below are given the world coordinates instead.
  t.clipped_to = {to_page(c.x_min, t.data_window.x_min, t.data_window.x_max, t.viewport.x_min, t.viewport.x_max),
                  to_page(c.y_min, t.data_window.y_min, t.data_window.y_max, t.viewport.y_min, t.viewport.y_max),
                  to_page(c.x_max, t.data_window.x_min, t.data_window.x_max, t.viewport.x_min, t.viewport.x_max),
                  to_page(c.y_max, t.data_window.y_min, t.data_window.y_max, t.viewport.y_min, t.viewport.y_max)};
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().clip) pg_x11().clip(clip, c.x_min, c.y_min, c.x_max, c.y_max, code);
      },
      [&](int32_t& s) { PG_PS_CLIP(clip, c.x_min, c.y_min, c.x_max, c.y_max, s); });
}

bool talvo::pg_open_narrow_range(float& low, float& high) {
  constexpr float NARROWEST = 1.0e-36f;
  constexpr float OPENED = 2.0e-36f;
  if (high - low >= NARROWEST) return false;
  // Halving each limit before adding keeps the sum of two very large limits from overflowing. An
  // empty range at 0 becomes -1.0e-36 to 1.0e-36.
  const float centre = 0.5f * low + 0.5f * high;
  low = centre - 0.5f * OPENED;
  high = centre + 0.5f * OPENED;
  return true;
}

void talvo::pg_hold_drawable_range(float& low, float& high) {
  constexpr float WIDEST_LIMIT = 0.5f * std::numeric_limits<float>::max();
  // The negated test also catches a width that has overflowed to infinity. For -1e38 to 3e38 the
  // width is too large for a float: low stays, and high comes down to about 1.7e38. Limits within
  // half the largest value cannot differ by more than that value.
  if (!pg_open_narrow_range(low, high) && !(high - low <= std::numeric_limits<float>::max())) {
    low = std::max(low, -WIDEST_LIMIT);
    high = std::min(high, WIDEST_LIMIT);
  }
}

void talvo::pg_hold_page_range(float& low, float& high, double below, double above) {
  constexpr double GREATEST = std::numeric_limits<float>::max();
  // A little short of the largest value, so that the limits rounded to
  // single precision keep the room.
  constexpr double ROOM = 0.99 * GREATEST;
  double lo = low;
  double hi = high;
  // below and above are the room wanted on either side, as fractions of the range. With 0.5 for
  // both, the widest range is one ROOM, so -0.9 to 0.9 ROOM shrinks about its centre to -0.5 to
  // 0.5.
  const double widest = 2.0 * ROOM / (1.0 + below + above);
  if (!(hi - lo <= widest)) {
    const double centre = 0.5 * lo + 0.5 * hi;
    lo = centre - 0.5 * widest;
    hi = centre + 0.5 * widest;
  }
  const double range = hi - lo;
  // A range that fits may still lie too near one end, and is then moved without changing its
  // width. With 0.5 on both sides, 0.2 to 0.9 ROOM would reach 1.25, so it shifts down by 0.25 to
  // -0.05 to 0.65. The width limit above leaves space at the other end.
  const double over = hi + above * range - ROOM;
  const double under = -ROOM - (lo - below * range);
  const double shift = over > 0.0 ? -over : under > 0.0 ? under : 0.0;
  // Float to double is exact, so equality here means that nothing was moved.
  if (lo == low && hi == high && shift == 0.0) return;
  low = static_cast<float>(lo + shift);
  high = static_cast<float>(hi + shift);
}
