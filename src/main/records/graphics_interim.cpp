/*
 * Hands the routine's name to TVO_NOT_YET, unless a bad status on entry makes it return first.
 */
#include "main/records/graphics_interim.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"

namespace talvo::interim {

void GS_COLOURS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_COLOURS ")) return;
  TVO_NOT_YET("GS_COLOURS (graphics colour table)");
}

}  // namespace talvo::interim
