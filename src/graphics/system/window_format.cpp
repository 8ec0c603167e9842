/*
 * Keeps the window format in a single static record that the setter, the inquiry and the two
 * resets share. An inquiry joins it with a page extent, which is looked up at each call and not
 * stored.
 */
#include "graphics/system/window_format.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"

namespace talvo {
namespace {

// The window format kept in the graphics system's store for the run.
struct GsWindowFormat {
  int32_t format = GS_FORMAT_PORTRAIT;
};

// The record is created as portrait on the first call and handed out by reference, so callers
// write straight into it.
GsWindowFormat& window_format() {
  static GsWindowFormat state;
  return state;
}

}  // namespace

void gs_window_format_reset_for_tests() { window_format() = GsWindowFormat{}; }

}  // namespace talvo

using namespace talvo;

void GS_SET_WINDOWFORMAT(int32_t format, float x_extent, float y_extent, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_WINDOWFORMAT ")) return;
  if (format < 0 || format > 4) {
    status_fail(status, GS_BASE + 17, "Subroutine GS_SET_WINDOWFORMAT ");
    return;
  }
  window_format().format = format;
}

void GS_INQ_WINDOWFORMAT(int32_t& format, float& x_extent, float& y_extent, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_WINDOWFORMAT ")) return;
  format = window_format().format;
  if (PG_INQ_OPEN(status)) {
    PG_INQ_MAXPC(1, x_extent, y_extent, status);
  } else {
    // With no workstation to ask, an upright page is reported: 1.0 / 0.7071 is a height of about
    // 1.414 widths.
    x_extent = 0.7071f;
    y_extent = 1.0f;
  }
}

void GS_DEF_WINDOWFORMAT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_WINDOWFORMAT ")) return;
  window_format().format = GS_FORMAT_PORTRAIT;
}
