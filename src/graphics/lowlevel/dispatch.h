// The walk over the workstation table that hands a call to the driver of
// every workstation concerned, in slot order.
#pragma once

#include <cstdint>

#include "dialogue/status.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"

namespace talvo {

// Calls window(code) for every window workstation and postscript(status) for
// every PostScript workstation whose state is at least min_state. A window
// driver that answers a non-zero code sets fail_code with fail_position; the
// walk goes on, and later drivers meet the bad status.
template <typename Window, typename PostScript>
void pg_dispatch(int32_t min_state, int32_t& status, int32_t fail_code, const char* fail_position,
                 Window&& window, PostScript&& postscript) {
  PG_WORKSTATION_TABLE& t = pg_table();
  for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
    const PG_WORKSTATION_SLOT& slot = t.slots[i];
    if (slot.state < min_state) continue;
    if (slot.driver_class == PG_CLASS_WINDOW) {
      int32_t code = 0;
      window(code);
      if (code != 0) status_fail(status, fail_code, fail_position);
    } else if (slot.driver_class == PG_CLASS_POSTSCRIPT) {
      postscript(status);
    }
  }
}

// Whether a window and whether a PostScript workstation are active.
struct PG_ACTIVE_KINDS {
  bool window = false;
  bool postscript = false;
};
inline PG_ACTIVE_KINDS pg_active_kinds() {
  const PG_WORKSTATION_TABLE& t = pg_table();
  PG_ACTIVE_KINDS kinds;
  for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
    const PG_WORKSTATION_SLOT& slot = t.slots[i];
    if (slot.state != PG_WS_ACTIVE) continue;
    kinds.window = kinds.window || slot.driver_class == PG_CLASS_WINDOW;
    kinds.postscript = kinds.postscript || slot.driver_class == PG_CLASS_POSTSCRIPT;
  }
  return kinds;
}

// The common case: every active workstation.
template <typename Window, typename PostScript>
void pg_dispatch_active(int32_t& status, int32_t fail_code, const char* fail_position, Window&& window,
                        PostScript&& postscript) {
  pg_dispatch(PG_WS_ACTIVE, status, fail_code, fail_position, window, postscript);
}

}  // namespace talvo
