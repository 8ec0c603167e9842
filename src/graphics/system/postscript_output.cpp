/*
 * Reports through TVO_NOT_YET that ending a PostScript file is an interim, and only when one is
 * open.
 */
#include "graphics/system/postscript_output.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"
#include "graphics/system/attribute_store.h"

using namespace talvo;

void GS_CLOSE_PS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_CLOSE_PS ")) return;
  if (!gs_store().postscript_file_open) return;
  TVO_NOT_YET("Ending the PostScript file (GS_CLOSE_PS, graphics system)");
}
