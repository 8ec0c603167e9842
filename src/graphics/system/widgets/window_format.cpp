/*
 * Keeps the window format in gs_store(), the store shared across the graphics system, so setting,
 * inquiring and resetting act on one value. The page extent is not stored beside it: an inquiry
 * fetches it afresh through pg_window_page_extent.
 */
#include "graphics/system/widgets/window_format.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

void gs_window_format_reset_for_tests() { gs_store().window_format = GS_FORMAT_PORTRAIT; }

}  // namespace talvo

using namespace talvo;

void GS_SET_WINDOWFORMAT(int32_t format, float x_extent, float y_extent, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_WINDOWFORMAT ")) return;
  // A refused format leaves the stored one as it was.
  if (format < 0 || format > 4) {
    status_fail(status, GS_BASE + 17, "Subroutine GS_SET_WINDOWFORMAT ");
    return;
  }
  gs_store().window_format = format;
}

void GS_INQ_WINDOWFORMAT(int32_t& format, float& x_extent, float& y_extent, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_WINDOWFORMAT ")) return;
  format = gs_store().window_format;
  pg_window_page_extent(x_extent, y_extent, status);
}

void GS_DEF_WINDOWFORMAT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_WINDOWFORMAT ")) return;
  gs_store().window_format = GS_FORMAT_PORTRAIT;
}
