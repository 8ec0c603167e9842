/*
 * Collects drawing in a byte raster held in the workstation table and passes the picture on when
 * the mode ends. raster_on sizes the raster from the active slots, has the world-to-raster
 * transform recomputed and sets the flag last, so a failed allocation leaves the mode off.
 * raster_off has PG_BMAXSETREGION look for a background and the rectangle that differs from it,
 * hands both to send_to_window or send_to_postscript for each active slot, then frees the raster.
 * Rows and columns count from 1, and x_max and y_max are inclusive.
 */
#include "graphics/lowlevel/raster/raster_mode.h"

#include <algorithm>
#include <new>

#include "dialogue/element_index.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/postscript/ps_attributes.h"
#include "graphics/lowlevel/postscript/ps_file.h"
#include "graphics/lowlevel/postscript/ps_images.h"
#include "graphics/lowlevel/postscript/ps_primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

constexpr const char* MODE_POSITION = "Function PG_SET_RASTERMODE V0.7 ";
constexpr const char* OUTPUT_POSITION = "Function PG_BYTE_CELLARRAY V0.7 ";
// Raster pixels per page unit of a PostScript page.
constexpr int32_t PS_RASTER_SCALE = 950;
// A raster larger than this many elements is not attempted.
constexpr int64_t RASTER_LIMIT = int64_t{1} << 31;

void raster_on(PG_WORKSTATION_TABLE& t, int32_t& status) {
  for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
    const PG_WORKSTATION_SLOT& slot = t.slots[i];
    if (slot.state != PG_WS_ACTIVE) continue;
    if (slot.driver_class == PG_CLASS_WINDOW) {
      int32_t width = 0;
      int32_t height = 0;
      int32_t code = 0;
      // Without a size from the driver both stay 0: the raster is then empty, the mode still goes
      // on, and raster_off finds nothing to send.
      if (pg_x11().inq_size) pg_x11().inq_size(width, height, code);
      t.raster_origin = true;
      t.raster_nx = width;
      t.raster_ny = height;
      // One page unit spans the longer side: a window of 800 by 600 pixels gets scale 800, and its
      // raster covers page coordinates 0 to 1 by 0 to 0.75.
      t.raster_scale = std::max(width, height);
    } else if (slot.driver_class == PG_CLASS_POSTSCRIPT) {
      t.raster_origin = false;
      t.raster_scale = PS_RASTER_SCALE;
      t.raster_nx = real_to_nearest_int(PS_RASTER_SCALE * static_cast<double>(slot.x_extent));
      t.raster_ny = real_to_nearest_int(PS_RASTER_SCALE * static_cast<double>(slot.y_extent));
    }
  }
  // Has to follow the loop, because the transform is computed from the raster_scale just set.
  pg_raster_transform();

  // A new raster starts as colour index 0 everywhere, so a caller that draws
  // no background of its own never sends undefined bytes.
  const int64_t nx = std::max(t.raster_nx, 0);
  const int64_t ny = std::max(t.raster_ny, 0);
  // The product is formed in 64 bits: 50000 by 50000 is 2500000000, which would overflow 32 bits,
  // and is refused here without trying to allocate.
  bool made = nx * ny <= RASTER_LIMIT;
  if (made) {
    try {
      t.raster.assign(static_cast<std::size_t>(nx * ny), 0);
    } catch (const std::bad_alloc&) {
      made = false;
    }
  }
  if (!made) {
    t.raster.clear();
    IO_STATUS_RESET(status);
    pg_message("WARNING: Dynamic memory allocation has failed. The internal graphics");
    pg_message("         raster cannot be created, so all graphics output will be");
    pg_message("         direct to the output device");
    return;
  }
  // Filled areas take the current fill colour until the caller sets another.
  t.raster_fill_colour = t.fill_colour;
  t.raster_mode = true;
}

// The page outside the changed region is filled with the background colour,
// then the region goes out as one byte image. The drivers are given the unit
// transformation for it and the current one again afterwards; the fill
// colour of the drivers is set back to the library's current one.
void send_to_window(const PG_WORKSTATION_TABLE& t, const PG_WORKSTATION_SLOT& slot, bool background_fill,
                    bool send_image, int32_t background, int32_t x_min, int32_t y_min, int32_t x_max,
                    int32_t y_max, int32_t& status) {
  PG_X11_DRIVER& d = pg_x11();
  int32_t code = 0;
  if (d.transform) d.transform(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, code);
  if (background_fill) {
    // Under the unit transformation world and page coordinates coincide, so the extents are the
    // page's far corner.
    const float x[4] = {0.0f, slot.x_extent, slot.x_extent, 0.0f};
    const float y[4] = {0.0f, 0.0f, slot.y_extent, slot.y_extent};
    if (d.fill_colour) d.fill_colour(background, code);
    if (d.fa) d.fa(4, x, y, code);
    if (d.fill_colour) d.fill_colour(t.fill_colour, code);
  }
  if (send_image && d.bca) {
    // Clears what the transform and fill calls left in code, so that only a failure of the image
    // call reaches status.
    code = 0;
    // The first two arguments count from 0, the region's start from 1: x_min 4 and x_max 9 give
    // offset 3 and 6 columns.
    d.bca(x_min - 1, y_min - 1, t.raster_nx, t.raster_ny, x_min, y_min, x_max - x_min + 1, y_max - y_min + 1,
          t.raster.data(), code);
    if (code != 0) status_fail(status, PG_DRIVER_FAILED, OUTPUT_POSITION);
  }
  const PG_BOX& w = t.data_window;
  const PG_BOX& v = t.viewport;
  if (d.transform) d.transform(w.x_min, w.y_min, w.x_max, w.y_max, v.x_min, v.y_min, v.x_max, v.y_max, code);
}

void send_to_postscript(const PG_WORKSTATION_TABLE& t, const PG_WORKSTATION_SLOT& slot, bool background_fill,
                        bool send_image, int32_t background, int32_t x_min, int32_t y_min, int32_t x_max,
                        int32_t y_max, int32_t& status) {
  const float ex = slot.x_extent;
  const float ey = slot.y_extent;
  PG_PS_TRANSFORM(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, status);
  if (background_fill) {
    const float x[4] = {0.0f, ex, ex, 0.0f};
    const float y[4] = {0.0f, 0.0f, ey, ey};
    // background_fill implies a background of 0 to 255, as it came from a raster byte, so it can
    // serve as an index. The current fill colour has no such bound here and is clamped.
    const PG_COLOUR& b = t.colours[static_cast<std::size_t>(background)];
    PG_PS_FILLCOLOUR(b.red, b.green, b.blue, status);
    PG_PS_FA(4, x, y, status);
    const PG_COLOUR& f = t.colours[static_cast<std::size_t>(std::clamp(t.fill_colour, 0, 255))];
    PG_PS_FILLCOLOUR(f.red, f.green, f.blue, status);
  }
  if (send_image) {
    const float nx = static_cast<float>(t.raster_nx);
    const float ny = static_cast<float>(t.raster_ny);
    // Pixel edges become page coordinates: column x_min begins x_min - 1 pixels in, and column
    // x_max ends x_max pixels in. With 100 columns on an extent of 0.5, columns 21 to 60 run from
    // 0.1 to 0.3.
    PG_PS_BCA(static_cast<float>(x_min - 1) * ex / nx, static_cast<float>(y_min - 1) * ey / ny,
              static_cast<float>(x_max) * ex / nx, static_cast<float>(y_max) * ey / ny, t.raster_nx, t.raster_ny,
              x_min, y_min, x_max - x_min + 1, y_max - y_min + 1, t.raster.data(), status);
  }
  const PG_BOX& w = t.data_window;
  const PG_BOX& v = t.viewport;
  PG_PS_TRANSFORM(w.x_min, w.y_min, w.x_max, w.y_max, v.x_min, v.y_min, v.x_max, v.y_max, status);
}

void raster_off(PG_WORKSTATION_TABLE& t, int32_t& status) {
  const int32_t nx = t.raster_nx;
  const int32_t ny = t.raster_ny;
  // A raster without elements has nothing to send.
  if (nx >= 1 && ny >= 1 && t.raster.size() == static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)) {
    int32_t background = -1;
    int32_t x_min = 1;
    int32_t y_min = 1;
    int32_t x_max = nx;
    int32_t y_max = ny;
    PG_BMAXSETREGION(nx, ny, 1, 1, nx, ny, t.raster.data(), background, x_min, y_min, x_max, y_max, status);
    if (status == STATUS_GOOD) {
      // With no agreed background the region comes back as the full raster, so whole is true and
      // no fill with colour -1 is attempted.
      const bool whole = x_min == 1 && y_min == 1 && x_max == nx && y_max == ny;
      // A raster of nothing but its background has an inverted region: the
      // page gets the background fill alone.
      const bool send_image = x_min <= x_max && y_min <= y_max;
      const bool background_fill = !whole && background >= 0;
      for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
        const PG_WORKSTATION_SLOT& slot = t.slots[i];
        if (slot.state != PG_WS_ACTIVE) continue;
        if (slot.driver_class == PG_CLASS_WINDOW)
          send_to_window(t, slot, background_fill, send_image, background, x_min, y_min, x_max, y_max, status);
        else if (slot.driver_class == PG_CLASS_POSTSCRIPT)
          send_to_postscript(t, slot, background_fill, send_image, background, x_min, y_min, x_max, y_max,
                             status);
      }
    }
  }
  // Reached whatever the status is, so the mode ends and the picture is dropped even when the
  // search or a driver failed. clear alone would keep the capacity, hence the request to shrink.
  t.raster.clear();
  t.raster.shrink_to_fit();
  t.raster_mode = false;
}

}  // namespace

// The result is read from the table and not from the argument, so a caller can tell when switching
// on did not succeed.
bool PG_SET_RASTERMODE(bool on, int32_t& status) {
  PG_WORKSTATION_TABLE& t = pg_table();
  if (status_bad_on_entry(status, MODE_POSITION)) return t.raster_mode;
  if (on == t.raster_mode) {
    pg_message(on ? "WARNING: Raster mode is already enabled" : "WARNING: Raster mode is not enabled");
    return t.raster_mode;
  }
  if (on)
    raster_on(t, status);
  else
    raster_off(t, status);
  return t.raster_mode;
}

void PG_BMAXSETREGION(int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start, int32_t x_end,
                      int32_t y_end, const uint8_t* array, int32_t& background, int32_t& x_min,
                      int32_t& y_min, int32_t& x_max, int32_t& y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_BMAXSETREGION V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (x_dim < 1) return status_fail(status, MA_BASE + 1, POSITION);
  if (y_dim < 1) return status_fail(status, MA_BASE + 2, POSITION);
  if (x_start < 1 || x_end > x_dim || x_start > x_end) return status_fail(status, MA_BASE + 5, POSITION);
  if (y_start < 1 || y_end > y_dim || y_start > y_end) return status_fail(status, MA_BASE + 6, POSITION);
  if (array == nullptr) return status_fail(status, MA_BASE + 1, POSITION);

  auto at = [&](int32_t x, int32_t y) -> int32_t {
    return array[element(x_dim, x, y)];
  };
  const int32_t f1 = at(x_start, y_start);
  const int32_t f2 = at(x_end, y_start);
  const int32_t l1 = at(x_start, y_end);
  const int32_t l2 = at(x_end, y_end);

  // Two corners on one side must agree, and the last row is asked first: with 3 at both ends of
  // the first row and 5 at both ends of the last, the background is 5. Equal corners on a diagonal
  // alone leave -1.
  int32_t b = -1;
  if (l1 == l2)
    b = l1;
  else if (f1 == f2 || f1 == l1)
    b = f1;
  else if (f2 == l2)
    b = f2;
  background = b;
  x_min = x_start;
  y_min = y_start;
  x_max = x_end;
  y_max = y_end;
  if (b < 0) return;

  // First rows: the walk starts just after the corner already compared.
  if (f1 == b && f2 == b) {
    int32_t y = y_start;
    int32_t x = x_start + 1;
    bool found = false;
    for (; y <= y_end && !found; ++y) {
      for (; x <= x_end; ++x)
        if (at(x, y) != b) {
          found = true;
          break;
        }
      if (found) break;
      x = x_start;
    }
    // One background row is kept as a border: a first difference in row 5 gives y_min 4, while one
    // in the first row is held at y_start. With no difference y stops one past y_end, so y_min
    // becomes y_end.
    y_min = std::max(y - 1, y_start);
  }
  // Last rows, downwards.
  if (l1 == b && l2 == b) {
    int32_t y = y_end;
    int32_t x = x_start + 1;
    bool found = false;
    for (; y >= y_start; --y) {
      for (; x <= x_end; ++x)
        if (at(x, y) != b) {
          found = true;
          break;
        }
      if (found) break;
      x = x_start;
    }
    // With no difference y stops at y_start - 1 and y_max becomes y_start: a 4 by 3 raster of one
    // value gets rows 3 to 1, which is the inverted region.
    y_max = std::min(y + 1, y_end);
  }
  // First columns, over the rows found so far.
  if (f1 == b && l1 == b) {
    int32_t x = x_start;
    bool found = false;
    for (; x <= x_end; ++x) {
      // Rows outside y_min to y_max are already known to hold only background, so they are left
      // out. With an inverted range no element is read and x_min ends at x_end.
      for (int32_t y = y_min; y <= y_max && y >= y_start && y <= y_end; ++y)
        if (at(x, y) != b) {
          found = true;
          break;
        }
      if (found) break;
    }
    x_min = std::max(x - 1, x_start);
  }
  // Last columns, leftwards.
  if (f2 == b && l2 == b) {
    int32_t x = x_end;
    bool found = false;
    for (; x >= x_start; --x) {
      for (int32_t y = y_min; y <= y_max && y >= y_start && y <= y_end; ++y)
        if (at(x, y) != b) {
          found = true;
          break;
        }
      if (found) break;
    }
    x_max = std::min(x + 1, x_end);
  }
}
