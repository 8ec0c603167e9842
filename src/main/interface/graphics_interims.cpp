#include "main/interface/graphics_interims.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"

namespace talvo::interim {

void TVO_DRAW_BANNER(std::string_view, bool, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DRAW_BANNER ")) return;
  TVO_NOT_YET("The banner page (TVO_DRAW_BANNER, image display)");
}

}  // namespace talvo::interim
