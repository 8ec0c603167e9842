/*
 * Passes saving and restoring of the page to the active windows and turns the driver's answer, 0
 * for done, into a flag. The flag is cleared before the status check, so a bad status also reads
 * as false.
 */
#include "graphics/lowlevel/page_saving.h"

#include "graphics/lowlevel/dispatch.h"

using namespace talvo;

void PG_SAVE_PAGE(bool& saved, int32_t& status) {
  saved = false;
  if (status_bad_on_entry(status, "Subroutine PG_SAVE_PAGE V0.1 ")) return;
  // A window without a surface keeps nothing, which is no failure.
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, "Subroutine PG_SAVE_PAGE V0.1 ",
      [&saved](int32_t& code) {
        // Starts as not done, so a missing driver function gives false.
        int32_t kept = 1;
        if (pg_x11().save_page) pg_x11().save_page(kept);
        saved = kept == 0;
        code = 0;
      },
      [](int32_t&) {});
}

void PG_RESTORE_PAGE(bool& restored, int32_t& status) {
  restored = false;
  if (status_bad_on_entry(status, "Subroutine PG_RESTORE_PAGE V0.1 ")) return;
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, "Subroutine PG_RESTORE_PAGE V0.1 ",
      [&restored](int32_t& code) {
        int32_t put_back = 1;
        if (pg_x11().restore_page) pg_x11().restore_page(put_back);
        restored = put_back == 0;
        // Keeps the walk from setting a bad status.
        code = 0;
      },
      [](int32_t&) {});
}
