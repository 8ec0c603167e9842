/*
 * Looks up workstations, reports the library's errors and answers questions about the page extent
 * from the shared table. The table lives inside pg_state(), beside the windowless flag that
 * silences some messages. Window questions go through pg_x11(), whose entries are tested for null
 * before each call.
 */
#include "graphics/lowlevel/workstation_table.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/pg_state.h"
#include "graphics/lowlevel/window_driver.h"

namespace talvo {

PG_WORKSTATION_TABLE& pg_table() { return pg_state().table; }

// Replaces only the table; the windowless flag and the driver entries keep their values.
void pg_table_reset_for_tests() { pg_state().table = PG_WORKSTATION_TABLE{}; }

int pg_find_slot(int32_t id) {
  const PG_WORKSTATION_TABLE& t = pg_table();
  // The second bound keeps the search inside the array even if count exceeds it.
  for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
    if (t.slots[i].id == id) return i;
  }
  return -1;
}

int pg_known_slot(int32_t id, const char* routine) {
  const int found = pg_find_slot(id);
  if (found < 0 && !pg_state().windowless)
    pg_message(std::string("ERROR: Workstation ID is unknown (") + routine + ")");
  return found;
}

void pg_set_windowless(bool windowless) { pg_state().windowless = windowless; }

void pg_refresh_extent(PG_WORKSTATION_SLOT& slot) {
  if (!pg_x11().inq_clientsize) return;
  int32_t found = 0;
  int32_t w = 0;
  int32_t h = 0;
  pg_x11().inq_clientsize(found, w, h);
  // Only the lowest bit of found counts. Sizes below 1 are refused before the division, leaving
  // the old extent.
  if ((found & 1) == 0 || w < 1 || h < 1) return;
  // A 500 by 707 window gives 500/707, about 0.707, by 1.0; a square one gives 1.0 by 1.0.
  if (h <= w) {
    slot.x_extent = 1.0f;
    slot.y_extent = static_cast<float>(h) / static_cast<float>(w);
  } else {
    slot.x_extent = static_cast<float>(w) / static_cast<float>(h);
    slot.y_extent = 1.0f;
  }
}

bool pg_ranges_bad(float x_min, float y_min, float x_max, float y_max, const char* position, int32_t& status) {
  // Equal limits fail too. With both axes bad, only the x error is reported.
  if (x_min >= x_max) {
    status_fail(status, PG_BAD_X_RANGE, position);
    return true;
  }
  if (y_min >= y_max) {
    status_fail(status, PG_BAD_Y_RANGE, position);
    return true;
  }
  return false;
}

void pg_message(std::string_view text) {
  // A local status, so a failed write is dropped here.
  int32_t status = STATUS_GOOD;
  IO_WRITE(text, status);
}

void pg_not_open_message(const char* routine) {
  pg_message(std::string("ERROR: Plain Graphics system is not open (") + routine + ")");
}

bool pg_library_open(const char* routine) {
  if (pg_table().open == 1) return true;
  if (!pg_state().windowless) pg_not_open_message(routine);
  return false;
}

namespace {

void page_extent_of_window(bool refresh, float& x_extent, float& y_extent, int32_t& status) {
  // Set before any check, so each early return still leaves a usable A4 portrait extent.
  x_extent = 0.7071f;
  y_extent = 1.0f;
  if (status_bad_on_entry(status, "Function PG_INQ_OPEN V0.1 ") || pg_table().open != 1) return;
  const int found = pg_find_slot(1);
  if (found < 0) return;
  // A reference: a refreshed extent is stored in the table, where pg_kept_page_extent later finds
  // it.
  PG_WORKSTATION_SLOT& slot = pg_table().slots[found];
  if (refresh && slot.driver_class == PG_CLASS_WINDOW) pg_refresh_extent(slot);
  x_extent = slot.x_extent;
  y_extent = slot.y_extent;
}

}  // namespace

void pg_window_page_extent(float& x_extent, float& y_extent, int32_t& status) {
  page_extent_of_window(true, x_extent, y_extent, status);
}

void pg_kept_page_extent(float& x_extent, float& y_extent, int32_t& status) {
  page_extent_of_window(false, x_extent, y_extent, status);
}

bool pg_window_surface_size(int32_t& width, int32_t& height) {
  // Use the sizes only on true; this early return leaves them untouched.
  if (pg_table().open != 1 || pg_find_slot(1) < 0 || !pg_x11().inq_size) return false;
  int32_t code = 0;
  pg_x11().inq_size(width, height, code);
  return code == 0;
}

void pg_set_page_painter(bool (*painter)()) {
  if (pg_x11().set_page_painter) pg_x11().set_page_painter(painter);
}

std::optional<std::size_t> pg_page_drawings() {
  // No value means the count is unknown, which differs from a count of zero.
  if (!pg_x11().page_drawings) return std::nullopt;
  return pg_x11().page_drawings();
}

}  // namespace talvo
