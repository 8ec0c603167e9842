/*
 * Keeps the table of workstations that pg_table() returns, and opens, activates and closes its
 * entries. PG_OPEN resets the table and has to come first, since PG_OPEN_WK opens nothing while
 * the library is closed. PG_OPEN_WK starts the driver and fills a slot, which PG_ACTIVATE_WK and
 * PG_DEACTIVATE_WK switch between open and active until PG_CLOSE_WK removes it. Slots in use run
 * from 0 without gaps, and the search, open and close steps build on that. Each routine returns at
 * once when the status is bad on entry; a message alone leaves the status unchanged.
 */
#include "graphics/lowlevel/workstations.h"

#include "dialogue/platform.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/default_colours.h"
#include "graphics/lowlevel/postscript/ps_file.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

// Page extent of a workstation from the window rectangle: the longer side
// is 1.0.
void page_extent(const PG_WORKSTATION_TABLE& t, PG_WORKSTATION_SLOT& slot) {
  const float w = static_cast<float>(t.window_width);
  const float h = static_cast<float>(t.window_height);
  // A 500 by 707 window gives 0.707 by 1.0. The tests for zero avoid a division by zero: a 0 by 0
  // window gives 0.0 by 1.0.
  if (h >= w) {
    slot.x_extent = h > 0.0f ? w / h : 0.0f;
    slot.y_extent = 1.0f;
  } else {
    slot.x_extent = 1.0f;
    slot.y_extent = w > 0.0f ? h / w : 0.0f;
  }
}

// The slot of the workstation the caller names, or -1: a bad identifier
// fails the status, an unknown one gets its message.
int named_slot(int32_t id, const char* routine, const char* position, int32_t& status) {
  if (id < 1) {
    status_fail(status, PG_BAD_ARGUMENT, position);
    return -1;
  }
  // The status is not passed on here, so an unknown identifier leaves it as it was, and callers
  // need only test for a negative slot.
  return pg_known_slot(id, routine);
}

}  // namespace

// Clears the open flag without the warning PG_CLOSE gives when the library is already closed.
void PG_SET_CLOSED(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_SET_CLOSED V0.1 ")) return;
  pg_table().open = 0;
}

// False also comes back for a status that is bad on entry, so it does not by itself mean that the
// library is closed.
bool PG_INQ_OPEN(int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INQ_OPEN V0.1 ")) return false;
  return pg_table().open == 1;
}

void PG_OPEN(int32_t argument, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_OPEN V0.10";
  if (status_bad_on_entry(status, POSITION)) return;
  if (argument != 0) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  t.open = 1;
  t.count = 0;
  // Slots are marked free and the counts zeroed together; the other slot fields keep old values
  // until PG_OPEN_WK overwrites them.
  for (auto& slot : t.slots) slot.state = PG_WS_FREE;
  t.window_count = 0;
  t.postscript_count = 0;
  t.window_x = 0;
  t.window_y = 0;
  t.window_width = 500;
  t.window_height = 707;
  t.data_window = {0.0f, 0.0f, 0.7071f, 1.0f};
  t.viewport = {0.0f, 0.0f, 0.7071f, 1.0f};
  t.clip_window = {0.0f, 0.0f, 0.7071f, 1.0f};
  int os_code = 0;
  int machine_code = 0;
  IO_SYSTEM_CODES(os_code, machine_code);
  if (os_code == OS_CODE_WINDOWS) {
    t.device_first = 0;
    t.device_last = 255;
    t.image_first = 8;
    t.image_last = 255;
  } else {
    t.device_first = 41;
    t.device_last = 250;
    t.image_first = 49;
    t.image_last = 250;
  }
  t.lower_colours = 108;
  t.upper_colours = 256;
  PG_DEF_COLOURS(status);
  t.resolution = 600;
  t.raster_mode = false;
  t.raster.clear();
  // Clearing keeps the capacity, so this asks for the raster's memory to be given back as well.
  t.raster.shrink_to_fit();
  t.raster_scale = 707;
  t.raster_x_offset = 0.0f;
  t.raster_y_offset = 0.0f;
  t.raster_x_scale = 707.0f;
  t.raster_y_scale = 707.0f;
  t.line_colour = 1;
  t.line_type = 1;
  t.line_width = 1.0f;
  t.fill_colour = 2;
  t.marker_type = 2;
  t.marker_colour = 2;
  t.marker_scale = 1.0f;
  t.marker_width = 1.0f;
  t.text_font = 1;
  t.text_colour = 2;
  t.text_h_align = 0;
  t.text_v_align = 0;
  t.text_angle = 0.0f;
}

// Only the open flag changes; slots and counts stay as they are until the next PG_OPEN resets
// them.
void PG_CLOSE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_CLOSE V0.1 ")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.open == 1) {
    t.open = 0;
  } else {
    pg_message("WARNING: Plain Graphics system is already closed ! (PG_CLOSE)");
  }
}

// The rectangle is stored for the next window to be opened and does not move one already open.
// Call it after PG_OPEN, which puts back 500 by 707 at 0, 0.
void PG_SET_WINDOW(int32_t x, int32_t y, int32_t width, int32_t height, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_SET_WINDOW V0.1 ")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  t.window_x = x;
  t.window_y = y;
  t.window_width = width;
  t.window_height = height;
}

void PG_OPEN_WK(int32_t id, int32_t connection, int32_t device_type, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_OPEN_WK V0.8 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (id < 1) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.open != 1) {
    pg_message("WARNING: Plain Graphics system is not open (PG_OPEN_WK)");
    return;
  }
  for (int i = 0; i < t.count; ++i) {
    if (t.slots[i].state > PG_WS_FREE && t.slots[i].id == id) {
      pg_message("WARNING: Workstation already open (PG_OPEN_WK)");
      return;
    }
  }
  // This only writes the message; with all slots taken, the search below finds none and fails the
  // status.
  if (t.count >= PG_MAX_WORKSTATIONS) {
    pg_message("WARNING: Maximum number of workstations are already open (PG_OPEN_WK)");
  }
  // As used slots have no gaps, the first free one has index t.count: with two open in slots 0 and
  // 1, the new one gets slot 2.
  int free_slot = -1;
  for (int i = 0; i < PG_MAX_WORKSTATIONS; ++i) {
    if (t.slots[i].state == PG_WS_FREE) {
      free_slot = i;
      break;
    }
  }
  if (free_slot < 0) {
    status_fail(status, PG_NO_FREE_SLOT, POSITION);
    return;
  }

  int32_t driver_class = 0;
  if (device_type >= PG_DEVICE_WINDOW_PLACED && device_type <= PG_DEVICE_WINDOW_LANDSCAPE) {
    driver_class = PG_CLASS_WINDOW;
    // A further window workstation opens no second window. It still takes a slot and raises
    // window_count, so it shares the window, which stays until the count is back at 0.
    if (t.window_count > 0) {
      pg_message("WARNING: Maximum number of X-11 workstations are already open (PG_OPEN_WK)");
    } else {
      // Format 0 keeps the size from PG_SET_WINDOW; portrait and landscape replace width and
      // height but keep the position.
      int32_t format = 0;
      if (device_type == PG_DEVICE_WINDOW_PORTRAIT) {
        t.window_width = 500;
        t.window_height = 707;
        format = 1;
      } else if (device_type == PG_DEVICE_WINDOW_LANDSCAPE) {
        t.window_width = 707;
        t.window_height = 500;
        format = 2;
      }
      PG_X11_DRIVER& x11 = pg_x11();
      // Starts as a failure, so a driver without an open function ends in the error branch below.
      int32_t code = 1;
      if (x11.open) {
        x11.open(format, t.lower_colours, t.upper_colours, t.window_x, t.window_y, t.window_width,
                 t.window_height, code);
      }
      // Returning here leaves the slot free and the counts unchanged.
      if (code != 0) {
        pg_message("WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)");
        status_fail(status, PG_WINDOW_NOT_OPENED, "Subroutine PG_X11_OPEN V0.8 ");
        return;
      }
      // Has to precede the two colour steps below, because the same four range fields are handed
      // to the driver's colours call.
      if (x11.inq_colours) x11.inq_colours(t.device_first, t.device_last, t.image_first, t.image_last);
      PG_DEF_COLOURS(status);
      // Receives the codes of the remaining driver calls, which are not looked at: once the window
      // is open, they cannot stop the opening.
      int32_t ignored = 0;
      if (x11.colours) {
        x11.colours(t.device_last, t.device_first, t.device_last, &t.colours[0].red, t.image_first,
                    t.image_last, ignored);
      }
      if (x11.transform) {
        x11.transform(t.data_window.x_min, t.data_window.y_min, t.data_window.x_max,
                      t.data_window.y_max, t.viewport.x_min, t.viewport.y_min, t.viewport.x_max,
                      t.viewport.y_max, ignored);
      }
      // The library hands the driver only changed attributes, so a new
      // window starts with the colours and styles the library holds.
      if (x11.line_colour) x11.line_colour(t.line_colour, ignored);
      if (x11.fill_colour) x11.fill_colour(t.fill_colour, ignored);
      if (x11.marker_colour) x11.marker_colour(t.marker_colour, ignored);
      if (x11.text_colour) x11.text_colour(t.text_colour, ignored);
      if (x11.line_style) x11.line_style(t.line_type, ignored);
      if (x11.line_width) x11.line_width(t.line_width, ignored);
      if (x11.marker_type) x11.marker_type(t.marker_type, ignored);
      if (x11.text_font) x11.text_font(t.text_font, ignored);
    }
  } else if (device_type >= PG_DEVICE_PS_COLOUR_PORTRAIT && device_type <= PG_DEVICE_PS_GREY_LANDSCAPE) {
    driver_class = PG_CLASS_POSTSCRIPT;
    // As with windows, a second PostScript workstation opens no new output but still takes a slot
    // and is counted.
    if (t.postscript_count > 0) {
      pg_message("WARNING: Maximum number of PostScript workstations are already open (PG_OPEN_WK)");
    } else {
      // 1 stands for landscape and 0 for portrait, in colour and grey alike.
      const int32_t orientation =
          (device_type == PG_DEVICE_PS_COLOUR_LANDSCAPE || device_type == PG_DEVICE_PS_GREY_LANDSCAPE) ? 1 : 0;
      const bool colour =
          device_type == PG_DEVICE_PS_COLOUR_PORTRAIT || device_type == PG_DEVICE_PS_COLOUR_LANDSCAPE;
      PG_PS_OPEN(connection, 0, orientation, colour, status);
      PG_PS_TRANSFORM(t.data_window.x_min, t.data_window.y_min, t.data_window.x_max, t.data_window.y_max,
                      t.viewport.x_min, t.viewport.y_min, t.viewport.x_max, t.viewport.y_max, status);
    }
  } else {
    pg_message("WARNING: Unknown graphics device type (PG_OPEN_WK)");
    return;
  }

  // The slot is filled only after the driver steps, so that the early returns above leave no
  // half-made entry.
  PG_WORKSTATION_SLOT& slot = t.slots[free_slot];
  slot.id = id;
  slot.connection = connection;
  slot.device_type = device_type;
  slot.driver_class = driver_class;
  slot.state = PG_WS_OPEN;
  t.count += 1;
  // Unknown device types have already returned, so whatever is not a window is PostScript here.
  if (driver_class == PG_CLASS_WINDOW)
    t.window_count += 1;
  else
    t.postscript_count += 1;
  // Uses the table's window size for PostScript workstations too; for a window it must follow the
  // portrait or landscape size set above.
  page_extent(t, slot);
}

// Lowers the count of the driver class first, while the slot still holds it, then closes the gap
// in the table.
void PG_CLOSE_WK(int32_t id, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_CLOSE_WK V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  const int found = named_slot(id, "PG_CLOSE_WK", POSITION, status);
  if (found < 0) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.slots[found].driver_class == PG_CLASS_WINDOW) {
    t.window_count -= 1;
    // The window goes with the last workstation that shares it.
    if (t.window_count == 0 && pg_x11().close) pg_x11().close();
  } else {
    t.postscript_count -= 1;
  }
  // Moves later slots down by one to keep the used ones contiguous. With three open and slot 0
  // closing, slots 1 and 2 move to 0 and 1, slot 2 becomes free and the count drops to 2. A slot
  // index kept from before the call may then mean another workstation.
  for (int i = found; i + 1 < t.count; ++i) t.slots[i] = t.slots[i + 1];
  // Needs the old count to reach the last used slot, so it comes before the decrement.
  t.slots[t.count - 1].state = PG_WS_FREE;
  t.count -= 1;
}

// Only an open, inactive workstation changes state; the other cases give a message and keep the
// status.
void PG_ACTIVATE_WK(int32_t id, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_ACTIVATE_WK V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  const int found = named_slot(id, "PG_ACTIVATE_WK", POSITION, status);
  if (found < 0) return;
  PG_WORKSTATION_SLOT& slot = pg_table().slots[found];
  if (slot.state == PG_WS_FREE) {
    pg_message("ERROR: Workstation is not open (PG_ACTIVATE_WK)");
  } else if (slot.state == PG_WS_ACTIVE) {
    pg_message("WARNING: Workstation is already active (PG_ACTIVATE_WK)");
  } else {
    slot.state = PG_WS_ACTIVE;
  }
}

// The reverse of PG_ACTIVATE_WK: the workstation goes back to open, keeping its slot and its
// driver.
void PG_DEACTIVATE_WK(int32_t id, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_DEACTIVATE_WK V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  const int found = named_slot(id, "PG_DEACTIVATE_WK", POSITION, status);
  if (found < 0) return;
  PG_WORKSTATION_SLOT& slot = pg_table().slots[found];
  if (slot.state == PG_WS_FREE) {
    pg_message("ERROR: Workstation is not open (PG_DEACTIVATE_WK)");
  } else if (slot.state == PG_WS_OPEN) {
    pg_message("WARNING: Workstation is not active (PG_DEACTIVATE_WK)");
  } else {
    slot.state = PG_WS_OPEN;
  }
}
