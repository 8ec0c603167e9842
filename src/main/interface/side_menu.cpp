#include "main/interface/side_menu.h"

#include "dialogue/status.h"
#include "dialogue/stdin_reader.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/plot_data.h"

namespace talvo {

void show_data_or_welcome(const IMAGE_RECORD& data, const std::vector<std::string>& welcome, int32_t& status) {
  if (data.defined)
    GS_MPLOT(data, status);
  else
    macro_graphics().GS_PPROMPT(welcome, status);
}

void draw_side_menu(const std::vector<std::string>& title, const std::vector<std::string>& items,
                    int32_t title_chars, int32_t item_chars, int32_t& status) {
  int32_t format = 0;
  float width = 1.0f;
  float height = 1.0f;
  macro_graphics().GS_INQ_WINDOWFORMAT(format, width, height, status);
  if (height > 0.0f && width / height <= 1.2f)
    macro_graphics().GS_SET_MENULAYOUT(0, 2, title_chars, item_chars, status);
  else
    macro_graphics().GS_SET_MENULAYOUT(1, 1, title_chars, item_chars, status);
  macro_graphics().GS_FMENU(title, items, status);
}

bool side_menu_continues(int32_t& status) {
  if (status == STATUS_USER_ESCAPE || (status == STATUS_NO_RESPONSE && stdin_at_end())) {
    const bool input_ended = stdin_at_end();
    IO_STATUS_RESET(status);
    return !input_ended;
  }
  return status == STATUS_GOOD;
}

}  // namespace talvo
