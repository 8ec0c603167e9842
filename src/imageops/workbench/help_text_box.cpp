#include "imageops/workbench/help_text_box.h"

#include "dialogue/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/message_boxes.h"

namespace talvo {

void show_help_text(bool gui, const std::vector<std::string>& text, int32_t& status) {
  if (status != STATUS_GOOD) return;
  if (!gui) {
    IO_TEXT(static_cast<int>(text.size()), text, status);
    return;
  }
  // The lines keep their columns in the fixed-pitch font; the font in use
  // is restored afterwards.
  int32_t s = STATUS_GOOD;
  const bool window = PG_INQ_OPEN(s);
  int32_t font = 1;
  if (window) {
    PG_INQ_TEXTFONT(font, status);
    PG_TEXTFONT(2, status);
  }
  GS_MESSAGE(text, status);
  if (window) PG_TEXTFONT(font, s);
}

}  // namespace talvo
